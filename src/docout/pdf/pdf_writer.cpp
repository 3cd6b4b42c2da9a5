#include "docout/pdf/pdf_writer.h"

#include "docout/deflate.h"
#include "docout/pdf/pdf_document.h"
#include "docout/pdf/pdf_images.h"
#include "docout/pdf/pdf_text_layer.h"

namespace yelm {
namespace {

String FormatColor(const uint8_t* pixel, int channels = 3) {
  const auto share = [&](int channel) { return pixel[channels > 1 ? channel : 0] / 255.0; };
  return Format("%4.2f %4.2f %4.2f", share(kRed), share(kGreen), share(kBlue));
}

// Collects the images of a page and the operators that draw them. They are written last, but their numbers and names
// are needed first.
class PageBody {
 public:
  PageBody(const CompressionProfile& profile, const PdfPage& page, PdfOutput& output)
      : profile_(profile),
        band_(profile.BandOf(page.image.resolution())),
        page_(page),
        output_(output),
        scale_{kPointsPerInch / page.image.x_dpi(), kPointsPerInch / page.image.y_dpi()} {}

  Point size_in_points() const { return {page_.size.width * scale_.x, page_.size.height * scale_.y}; }

  Status Compose() {
    YELM_TRY(page_.layered ? DrawLayered(*page_.layered) : DrawSingleImage());
    if (!page_.text.empty()) content_ += DrawTextLayer(page_.text, page_.size.height, page_.image.resolution());
    return kOk;
  }

  void WritePageResources(int number, std::optional<int> font) const {
    String text = font ? Format("<<\n/ProcSet [ /PDF /ImageC /Text ]\n/Font << /MyFont %d 0 R >>\n", *font)
                       : "<<\n/ProcSet [ /PDF /ImageC ]\n";
    text += "/XObject <<";
    for (int i = 0; i < Count(images_); ++i) text += Format(" /ImZ%d %d 0 R", i, images_[i].number);
    output_.WriteObject(number, text + " >>\n>>");
  }

  Status WritePageDrawing(int number) const {
    YELM_ASSIGN(const Bytes data, Deflate(AsBytes(content_)));
    output_.WriteStreamObject(number, Format("<<\n/Length %zu\n/Filter /FlateDecode\n>>", data.size()), data);
    return kOk;
  }

  void WritePageImages() const {
    for (const auto& [image, number, after_null] : images_) {
      if (after_null) output_.WriteNullObject(number - 1);
      output_.WriteStreamObject(number, image.dictionary, image.data);
    }
  }

 private:
  struct NumberedImage {
    PdfImage image;
    int number;
    bool after_null;
  };

  Status AddJpeg(Result<PdfImage> encoded) {
    YELM_TRY(encoded.status());
    images_.push_back({*std::move(encoded), output_.ReserveObjects(), false});
    return kOk;
  }

  Status AddCcitt(ImageView bitonal, std::optional<MaskMode> as_mask = std::nullopt) {
    YELM_ASSIGN(PdfImage image, EncodeCcittImage(bitonal, as_mask));
    images_.push_back({std::move(image), output_.ReserveObjects(2) + 1, true});
    return kOk;
  }

  Status AddPicture(ImageView picture, ByteSpan encoded = {}) {
    if (profile_.jpeg2000) return kUnsupported;
    if (encoded.empty()) return AddJpeg(EncodeJpegImage(picture, band_.bandQuality));
    return AddJpeg(DescribeJpegImage(picture, {encoded.begin(), encoded.end()}));
  }

  void DrawLastImage(Point size, Point corner, const String& fill = {}) {
    content_ += Format("q\n%1.5f 0 0 %1.5f %1.5f %1.5f cm\n%s/ImZ%d Do\nQ\n", size.x, size.y, corner.x, corner.y,
                       fill.c_str(), Count(images_) - 1);
  }

  void DrawLastImage(const Rect& box, const String& fill = {}) {
    DrawLastImage({box.width() * scale_.x, box.height() * scale_.y},
                  {box.left * scale_.x, (page_.size.height - box.bottom - 1) * scale_.y}, fill);
  }

  Status DrawSingleImage() {
    YELM_TRY(page_.image.is_bitonal() ? AddCcitt(page_.image) : AddPicture(page_.image, page_.encoded_jpeg));
    DrawLastImage(page_.image.bounds());
    return kOk;
  }

  Status DrawLayer(const LayerRecord& layer) {
    std::optional<PdfMaskReference> mask;
    if (layer.foreground) {
      // A colour can be painted through a stencil, but not through a soft mask.
      const bool needs_stencil = layer.is_solid() && profile_.maskMode == MaskMode::kSoft;
      YELM_TRY(AddCcitt(layer.maskImage, needs_stencil ? MaskMode::kStencil : profile_.maskMode));
      mask = PdfMaskReference{images_.back().number, profile_.maskMode};
    }
    if (layer.foreground && layer.is_solid()) {
      DrawLastImage(layer.page_box(), FormatColor(layer.colorImage.row(0), layer.colorImage.channels()) + " rg\n");
      return kOk;
    }
    YELM_TRY(AddJpeg(EncodeJpegImage(layer.colorImage, profile_.layerJpegQuality, mask)));
    DrawLastImage(layer.page_box());
    return kOk;
  }

  Status DrawLayered(const PdfLayers& layered) {
    const Vector<Rect> pictures = PictureBoxes(layered.regions, page_.image);
    const int reduction = profile_.jpeg2000 ? band_.bandRateReduction : band_.bandReduction;
    // Gives programs that extract the first image of a page its true size and resolution.
    if (profile_.fullPageBackground || reduction > 1 || pictures.empty()) {
      YELM_TRY(AddCcitt(Image(page_.size, PixelFormat::kBitonal, page_.image.resolution(), kWhite)));
      DrawLastImage(size_in_points() + Point{1, 1}, {0, 0});
    }
    const String color = FormatColor(layered.background.data());
    content_ += Format("q\n%s RG\n%s rg\n0 0 %1.5f %1.5f re\nB\nQ\n", color.c_str(), color.c_str(), size_in_points().x,
                       size_in_points().y);
    for (const bool foreground : {false, true}) {
      for (const LayerRecord& layer : layered.layers) {
        if (layer.foreground == foreground) YELM_TRY(DrawLayer(layer));
      }
    }
    for (const Rect& box : pictures) {
      YELM_TRY(AddPicture(CutOutPicture(page_.image, box, reduction)));
      DrawLastImage(box);
    }
    return kOk;
  }

  const CompressionProfile& profile_;
  const PictureCompression& band_;
  const PdfPage& page_;
  PdfOutput& output_;
  Point scale_;  // points per pixel
  Vector<NumberedImage> images_;
  String content_;
};

String PageDictionary(const PdfDocument& document, Point size, int resources, int content) {
  const String box = Format("[0 0 %1.3f %1.3f]\n", size.x, size.y);
  String text = "<<\n/Type /Page\n/Parent " + document.PageTreeReference() + "\n/MediaBox " + box;
  if (document.PagesInherit("/CropBox")) text += "/CropBox " + box;
  if (document.PagesInherit("/Rotate")) text += "/Rotate 0\n";
  return text + Format("/Resources %d 0 R\n/Contents %d 0 R\n>>", resources, content);
}

Status WritePageBody(PdfDocument& document, const CompressionProfile& profile, const PdfPage& page) {
  PdfOutput& output = document.output();
  const int number = output.ReserveObjects();
  const int resources = output.ReserveObjects();
  const int content = output.ReserveObjects();
  PageBody body(profile, page, output);
  YELM_TRY(body.Compose());

  output.WriteObject(number, PageDictionary(document, body.size_in_points(), resources, content));
  body.WritePageResources(resources, page.text.empty() ? std::nullopt : std::optional(document.FontObject()));
  YELM_TRY(body.WritePageDrawing(content));
  body.WritePageImages();
  document.AddPages({FormatReference(number)}, 1);
  return kOk;
}

}  // namespace

Status WritePdfDocument(const CompressionProfile& profile, const PdfPage& page, const DocumentTarget& target) {
  if (page.image.x_dpi() < 1 || page.image.y_dpi() < 1) return kBadResolution;
  YELM_ASSIGN(ByteStream stream, OpenDocumentTarget(target, PdfLengthInBuffer));
  const PdfDocument::Flavor flavor{profile.pdfA, profile.jpeg2000 || profile.fixedLayerReduction};
  YELM_ASSIGN(PdfDocument document, PdfDocument::Open(stream, flavor));
  YELM_TRY(WritePageBody(document, profile, page));
  YELM_TRY(document.Finish());
  return FinishDocumentTarget(target, stream);
}

}  // namespace yelm
