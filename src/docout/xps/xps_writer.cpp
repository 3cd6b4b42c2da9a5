/*
 * Adds one page to an XPS package, which is a ZIP archive of markup, relationship and image parts,
 * or starts a new package with that page. WriteXpsDocument opens the target, has ReadXpsPackage or
 * StartXpsPackage bring the archive to a state where parts can be appended, and then lets
 * PageParts encode the page and write its parts. The list of pages is kept as the last entry, so
 * it can be cut off and written anew while earlier pages stay where they are. Compose must run
 * before the two Write methods, which use the names, data and markup it has gathered.
 */
#include "docout/xps/xps_writer.h"

#include "docout/calendar.h"
#include "docout/xps/png_encoder.h"
#include "docout/xps/xps_markup.h"
#include "docout/xps/zip_archive.h"
#include "imagefiles/image_file.h"

namespace yelm {
namespace {

// The markup and the image parts of one page.
class PageParts {
 public:
  PageParts(const CompressionProfile& profile, const XpsPage& page, int number)
      : profile_(profile),
        band_(profile.BandOf(page.image.resolution())),
        page_(page),
        number_(number),
        markup_(page.image.size(), page.image.resolution()) {}

  Status Compose() {
    YELM_TRY(page_.layered ? DrawLayered(*page_.layered)
                           : DrawPicture(page_.image, page_.image.bounds(), ImageFileType::kJpeg));
    for (const TextLayerItem& item : page_.text) markup_.AddGlyphs(item);
    return kOk;
  }

  Status WriteXpsPageParts(ZipArchive& package) const {
    // The mask has no place in picture_names_, whose count numbers the pictures, so its name joins
    // the list only here. The page's relationships have to name it along with the pictures.
    Vector<String> required = picture_names_;
    if (page_.layered) required.push_back(MaskName());
    const String relationships = PageRelationships(required, !page_.text.empty());
    YELM_TRY(package.AddZipLocalFile(Format("Documents/1/Pages/_rels/%d.fpage.rels", number_), AsBytes(relationships)));
    YELM_TRY(package.AddZipLocalFile(Format("Documents/1/Pages/%d.fpage", number_), AsBytes(markup_.Finish())));
    // One font part serves the whole package. The first page with text adds it, and a second
    // attempt under the same name would fail with kBadFile.
    if (page_.text.empty() || package.Find(kXpsFontPart) != nullptr) return kOk;
    YELM_ASSIGN(const Bytes font, ReadMonospaceFont());
    return package.AddZipLocalFile(kXpsFontPart, font);
  }

  Status WriteXpsPageImages(ZipArchive& package) const {
    for (const auto& [name, data] : images_) YELM_TRY(package.AddZipLocalFile(name, data));
    return kOk;
  }

 private:
  String MaskName() const { return Format("Resources/Images/%08d/CImg00.png", number_); }

  Result<XpsBrush> AddImage(ImageView image, ImageFileType type, int quality) {
    YELM_ASSIGN(Bytes data, EncodeImage(type, image, {.quality = quality}));
    const char* extension = type == ImageFileType::kTiff ? "tif" : "jpg";
    // The count is taken before the name is added, so numbering starts at 0: the first JPEG of
    // page 2 is Resources/Images/00000002/PImg00.jpg. The page number in the folder keeps the
    // names of different pages apart.
    const String name = Format("Resources/Images/%08d/PImg%02d.%s", number_, Count(picture_names_), extension);
    picture_names_.push_back(name);
    images_.emplace_back(name, std::move(data));
    return XpsBrush{name, image.size(), image.resolution()};
  }

  // A bitonal picture becomes a TIFF whatever jpeg_type says. The box is in pixels of the page's
  // image, while the brush carries the size of the picture itself, so the two may differ.
  Status DrawPicture(ImageView picture, const Rect& box, ImageFileType jpeg_type) {
    const ImageFileType type = picture.is_bitonal() ? ImageFileType::kTiff : jpeg_type;
    YELM_ASSIGN(const XpsBrush brush, AddImage(picture, type, band_.bandQuality));
    markup_.FillBox(box, brush);
    return kOk;
  }

  // Paints from back to front: the background, the foreground through the mask, then the pictures
  // over both. Background and foreground take the numbers 00 and 01, so cut-out pictures start at
  // 02.
  Status DrawLayered(const XpsLayers& layers) {
    constexpr ImageFileType kType = ImageFileType::kJpegFullChroma;
    YELM_ASSIGN(const XpsBrush background, AddImage(layers.background, kType, profile_.layerJpegQuality));
    YELM_ASSIGN(const XpsBrush foreground, AddImage(layers.foreground, kType, profile_.layerJpegQuality));
    YELM_ASSIGN(Bytes png, EncodePng(layers.mask, PngUse::kMask));
    images_.emplace_back(MaskName(), std::move(png));
    const XpsBrush mask{MaskName(), layers.mask.size(), layers.mask.resolution()};
    markup_.FillPage(background);
    markup_.FillPage(foreground, &mask);
    for (const Rect& box : PictureBoxes(layers.regions, page_.image)) {
      YELM_TRY(DrawPicture(CutOutPicture(page_.image, box, band_.bandReduction), box, kType));
    }
    return kOk;
  }

  // The profile and the page are held by reference and must outlive this object.
  const CompressionProfile& profile_;
  const PictureCompression& band_;
  const XpsPage& page_;
  int number_;
  XpsPageMarkup markup_;
  Vector<String> picture_names_;
  Vector<std::pair<String, Bytes>> images_;
};

// Takes the list of pages off the end of a package, to be written anew, and gives their number.
Result<int> ReadXpsPackage(ZipArchive& package) {
  YELM_TRY(package.ReadZipCentralDirectory());
  const ZipEntry* document = package.Find(kFixedDocumentPart);
  // Only the last entry of an archive can be cut off, so a list of pages at any other place is
  // refused.
  if (document == nullptr || document != &package.entries().back()) return kBadFile;
  // The list is read before DropLastEntry, which removes the very entry that `document` points to.
  YELM_ASSIGN(const Bytes markup, package.ReadZipLocalFile(*document));
  const std::optional<int> page_count = CountListedPages(AsText(markup));
  if (!page_count) return kBadFile;
  YELM_TRY(package.DropLastEntry());
  return *page_count;
}

Result<int> StartXpsPackage(ZipArchive& package) {
  for (const XpsTextPart& part : PackageParts()) YELM_TRY(package.AddZipLocalFile(part.name, AsBytes(part.text)));
  return 0;
}

}  // namespace

Status WriteXpsDocument(const CompressionProfile& profile, const XpsPage& page, const DocumentTarget& target) {
  if (page.image.x_dpi() < 1 || page.image.y_dpi() < 1) return kBadResolution;
  YELM_ASSIGN(ByteStream stream, OpenDocumentTarget(target, ZipLengthInBuffer));
  ZipArchive package(stream, DosStamp(CurrentUtcTime()));
  // A stream with a file behind it, or with bytes in it, is read as an existing package. Otherwise
  // the shared parts are written first and the page becomes number 1.
  const bool existing = stream.has_file() || stream.size() > 0;
  YELM_ASSIGN(const int old_pages, existing ? ReadXpsPackage(package) : StartXpsPackage(package));

  PageParts parts(profile, page, old_pages + 1);
  // Encoding comes first, so that a failure in it returns before any part of the new page is
  // added.
  YELM_TRY(parts.Compose());
  YELM_TRY(parts.WriteXpsPageParts(package));
  YELM_TRY(parts.WriteXpsPageImages(package));
  // Written after all other parts, because ReadXpsPackage expects the list at the end when the
  // next page comes. With two old pages it now lists three.
  YELM_TRY(package.AddZipLocalFile(kFixedDocumentPart, AsBytes(FixedDocumentMarkup(old_pages + 1))));
  YELM_TRY(package.WriteZipCentralDirectory());
  return FinishDocumentTarget(target, stream);
}

}  // namespace yelm
