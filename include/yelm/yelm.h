/* libyelm: page-image processing for document capture.
 *
 * Call YELM_Init once, then use the library from one thread at a time. Every call is synchronous.
 *
 * A function that returns int answers 0 on success and a negative YELM_ERROR_ code on failure. Any of them can answer
 * YELM_ERROR_OUT_OF_MEMORY, YELM_ERROR_NULL_POINTER for a pointer that it needs, and YELM_ERROR_NOT_INITIALISED unless
 * its description says that it works before YELM_Init. Texts are zero-terminated, and a capacity counts the
 * terminator. Coordinates are pixels from the top-left pixel, with y growing downwards.
 */
#ifndef YELM_YELM_H_
#define YELM_YELM_H_

#include <stdint.h>

#ifdef _WIN32
#define YELM_CALL __stdcall
#define YELM_API
#else
#define YELM_CALL
#define YELM_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. */
enum {
  YELM_OK = 0,
  YELM_ERROR_OUT_OF_MEMORY = -1,
  YELM_ERROR_CANNOT_OPEN = -2,      /* a file cannot be opened or created */
  YELM_ERROR_BAD_RESOLUTION = -3,   /* outside the accepted range, or front and back differ */
  YELM_ERROR_BAD_SIZE = -4,         /* a side under 24 or over 32767 pixels, or front and back differ too much */
  YELM_ERROR_STRIDE_TOO_SMALL = -5, /* a row cannot hold the image's width */
  YELM_ERROR_PIXEL_FORMAT = -6,     /* unsupported bits per pixel or channels */
  YELM_ERROR_BUFFER_TOO_SMALL = -7, /* a text does not fit its buffer */
  YELM_ERROR_BAD_FILE = -8,         /* a file cannot be read or decoded */
  YELM_ERROR_INVALID_PARAMETER = -9,
  YELM_ERROR_DEGENERATE = -10,   /* degenerate geometry, nothing found, or a module's own failure */
  YELM_ERROR_WRITE_FAILED = -11, /* also: the output does not fit its memory buffer */
  YELM_ERROR_UNSUPPORTED = -12,  /* file type or operation */
  YELM_ERROR_NO_SUCH_PAGE = -13,
  YELM_ERROR_MALFORMED = -14,       /* a PNM file or a BRAQ document lacks a value that it needs */
  YELM_ERROR_CANNOT_APPEND = -16,   /* this kind of image file takes no further page */
  YELM_ERROR_BAD_DOCUMENT = -17,    /* the PDF to append to is damaged or unsuitable */
  YELM_ERROR_ENCRYPTED = -18,       /* the PDF to append to is encrypted */
  YELM_ERROR_BAD_NETWORK = -21,     /* a user's orientation network is malformed */
  YELM_ERROR_BAD_METADATA = -22,    /* a metadata text does not convert into tags */
  YELM_ERROR_LABEL_NOT_FOUND = -88, /* a report or a list of corners lacks a label or a number, or describes no page */
  YELM_ERROR_NULL_POINTER = -102,
  YELM_ERROR_NOT_INITIALISED = -1000,
  YELM_ERROR_ABORTED = -1005,
  YELM_ERROR_BAD_TEXT = -1006,      /* a text argument is missing, malformed or too long */
  YELM_ERROR_BAD_OPERATION = -1007, /* an invalid value in the operations string */
  YELM_ERROR_PAGE_REJECTED = -1008, /* no page was found in a photo, and the caller asked to be told */
  YELM_ERROR_BAD_INI = -1010,       /* a malformed line of a settings or token file */
  YELM_ERROR_BAD_XML = -1011,
  YELM_ERROR_BAD_JSON = -1012
};

/* File types. */
enum {
  YELM_FILE_BMP = 1,
  YELM_FILE_JPEG = 2,
  YELM_FILE_TIFF = 3,
  YELM_FILE_PNM = 4,
  YELM_FILE_PNG = 5,
  YELM_FILE_PDF = 6,
  YELM_FILE_XPS = 7
};

/* Where YELM_ScaleImage puts an image that does not fill its target. */
enum { YELM_PLACE_START = 0, YELM_PLACE_CENTRE = 1, YELM_PLACE_END = 2 };

/* An image. Pixels are reached through `rows` alone, so a caller can describe pixels of its own by setting `rows` and
 * the geometry and leaving `block` and `row_copy` null; releasing such a record frees nothing.
 *
 *   bits  channels  layout
 *    1       1      eight pixels a byte, leftmost in the highest bit; a set bit is white
 *    8       1      grey, 0 is black
 *   24       3      blue, green, red
 *   24       4      blue, green, red and a spare byte (alpha, red, green, blue at the YELM_convert functions)
 */
typedef struct ImageRecord {
  uint8_t* block;      /* the library's: the allocation that holds all rows, or null */
  uint8_t** row_copy;  /* the library's: the rows to release when they were allocated one by one, or null */
  uint8_t** rows;      /* `height` row addresses, top row first; null in an empty record */
  int32_t single_rows; /* the library's: entries of `row_copy` */
  int32_t height;
  int32_t width;
  int32_t stride; /* bytes of a row; a multiple of 4 in the library's images */
  int32_t channels;
  int32_t bits;
  int32_t x_dpi;
  int32_t y_dpi;
} ImageRecord;

typedef struct YelmPoint {
  double x;
  double y;
} YelmPoint;

/* A four-cornered outline. */
typedef struct Tetragon {
  YelmPoint top_left;
  YelmPoint top_right;
  YelmPoint bottom_left;
  YelmPoint bottom_right;
} Tetragon;

/* A rectangle that includes all four of its edges. */
typedef struct YelmRegion {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} YelmRegion;

/* The first argument of YELM_Init, which is not read. */
typedef struct YelmInitBlock {
  uint8_t unread[128];
} YelmInitBlock;

typedef struct YelmResolutionLimits {
  int32_t lowest_dpi;
  int32_t highest_dpi;
  int32_t default_dpi; /* not read by the test */
  int32_t enforce;     /* 1: refuse an image with both resolutions outside the limits */
} YelmResolutionLimits;

/* One line of a machine-readable zone. */
typedef struct MrzLineResult {
  YelmPoint FirstPoint; /* the ends of the line; input for the first line when LineGiven is 1 */
  YelmPoint SecondPoint;
  int32_t BandFound;
  Tetragon Corners;     /* of the characters read */
  char Text[256];       /* A to Z, 0 to 9 and '<'; a blank for an empty cell and '-' for a flat mark */
  char SecondText[256]; /* the second choice for each character */
  char Confidence[256]; /* '0' to '9' for each character */
} MrzLineResult;

/* Request and result of YELM_GetMRZInfo. Zero it, then set the flags that are wanted to 1. */
typedef struct MrzResult {
  int32_t DetectOrientation; /* in: decide the reading direction, instead of taking it from Orientation */
  int32_t reserved;
  int32_t FitLineBands;   /* in: find the edges of each line */
  int32_t ReadCharacters; /* in: read the lines; needs FitLineBands */
  int32_t LineGiven;      /* in: search only around the two points of Lines[0] */
  uint8_t Thresholds[5];  /* in, with LineGiven: grey levels to try */
  int32_t LineCount;      /* out: 0 to 3 */
  MrzLineResult Lines[3];
  int32_t Orientation;  /* in and out: the reading direction */
  int32_t EstimatedDpi; /* out: from the size of the characters */
  int32_t Done;         /* out: set to 1 when lines were found, else left alone */
} MrzResult;

/* Request and result of YELM_GetCheckInfo. Zero it, then set the flags that are wanted to 1. */
typedef struct ChequeResult {
  int32_t DetectOrientation;    /* in: decide the reading direction */
  int32_t SearchBothDirections; /* in: search along the shorter side of the image too */
  int32_t FitLineBands;         /* in: find the edges of the line */
  int32_t ReadCharacters;       /* in: read the line; implies DetectOrientation and FitLineBands */
  int32_t MeasureOutline;       /* in: measure the cheque, which needs a colour image; implies ReadCharacters */
  int32_t EdgeLevelChoice;      /* in and out: 1 measures with the edge level for a cheque whose line was found */
  int32_t LineFound;            /* in: search only around LineStart and LineEnd; out: a line was found */
  YelmPoint LineStart;
  YelmPoint LineEnd;
  uint8_t LineThresholds[7]; /* in and out: grey levels tried, the most successful first */
  int32_t LineOrientation;   /* out: the reading direction, 0 when undecided */
  int32_t BandFound;
  int32_t MicrLineValid; /* out: the transit field checks and the amount field is well formed */
  int32_t EstimatedDpi;
  Tetragon LineCorners;
  Tetragon ChequeCorners;
  double ChequeHeightInches; /* in: a hint, or 0; out: the size class */
  double ChequeWidthInches;
  char MicrText[80];         /* digits, blanks, 'C' transit, 'P' on-us, '-' dash, '/' amount */
  char MicrSecondChoice[80]; /* '.' where the first choice is clear */
  char MicrConfidence[80];   /* '0' to '9' for each character */
} ChequeResult;

/* Called on the caller's thread as a page is processed. Its result is ignored. */
typedef int(YELM_CALL* ProgressCallback)(int percent, intptr_t user_data);

/* Makes the library ready. With a `pool`, the library takes its memory from those `pool_size` bytes instead of the
 * heap; they must stay valid for as long as it is used. A pool that still holds allocations is not replaced by a later
 * call. YELM_ERROR_INVALID_PARAMETER: the pool is too small to hold anything. */
YELM_API int YELM_CALL YELM_Init(YelmInitBlock unread, int pool_size, void* pool);

/* Unloads the recognition networks. Whatever needs them then answers YELM_ERROR_NOT_INITIALISED until the next
 * YELM_Init. Images that the caller holds stay valid. */
YELM_API void YELM_CALL YELM_Shutdown(void);

/* Copies as much of the version text as fits. Works before YELM_Init. */
YELM_API void YELM_CALL YELM_GetVersion(char* buffer, int capacity);

/* Creates an image, which the caller releases; what `image` held is overwritten, not released. Pixels start as 0
 * whatever `zero_fill` says. YELM_ERROR_INVALID_PARAMETER: bits or size; YELM_ERROR_PIXEL_FORMAT: channels. */
YELM_API int YELM_CALL YELM_CreateImage(ImageRecord* image, int bits, int channels, int width, int height, int x_dpi,
                                        int y_dpi, int zero_fill);

/* Marks a record as empty without releasing anything, and returns it. Works before YELM_Init. */
YELM_API ImageRecord* YELM_CALL YELM_InitImage(ImageRecord* image);

/* Releases an image that the library made. Harmless on a null, empty or released record. Works before YELM_Init. */
YELM_API void YELM_CALL YELM_ReleaseImage(ImageRecord* image);

/* Reads page `page` (from 0) of a BMP, JPEG, TIFF, PNM or PNG file into an empty record, which the caller releases.
 * Colour comes with three bytes a pixel when `image->channels` is 3 on entry, else with four. `metadata` may be null;
 * it receives the file's EXIF, GPS and TIFF tags, one a line. YELM_ERROR_CANNOT_OPEN, YELM_ERROR_BAD_FILE,
 * YELM_ERROR_MALFORMED, YELM_ERROR_UNSUPPORTED, YELM_ERROR_NO_SUCH_PAGE. */
YELM_API int YELM_CALL YELM_ReadImageFromFile(const char* path, ImageRecord* image, char* metadata,
                                              int metadata_capacity, int page, int* page_count);

/* As YELM_ReadImageFromFile, for the bytes of a file. */
YELM_API int YELM_CALL YELM_ReadImageFromBuffer(const void* bytes, int length, ImageRecord* image, char* metadata,
                                                int metadata_capacity, int page, int* page_count);

/* Counts the pages of an image file. */
YELM_API int YELM_CALL YELM_GetNumImages(const char* path, int* count);

/* Writes an image as one of the YELM_FILE_ types. `quality` (1 to 100) applies where the type uses JPEG: JPEG, and
 * grey or colour TIFF, PDF and XPS. `metadata` is null or a text as the read functions give it.
 * YELM_ERROR_CANNOT_OPEN, YELM_ERROR_WRITE_FAILED, YELM_ERROR_UNSUPPORTED, YELM_ERROR_BAD_METADATA; for PDF and
 * XPS, which ignore `metadata`, YELM_ERROR_BAD_RESOLUTION. An XPS page measures one unit of 1/96 inch for each pixel.
 */
YELM_API int YELM_CALL YELM_WriteImageToFile(const char* path, int file_type, int quality, const char* metadata,
                                             ImageRecord image);

/* As YELM_WriteImageToFile, into memory. `*length` is the capacity on entry and the full length of the file on return,
 * also when the answer is YELM_ERROR_WRITE_FAILED because it did not fit; so a null `buffer` measures. */
YELM_API int YELM_CALL YELM_WriteImageToBuffer(void* buffer, int* length, int file_type, int quality,
                                               const char* metadata, ImageRecord image);

/* Adds a page to a TIFF, PDF or XPS file, which is created if it is missing. A failure leaves the file as it was.
 * YELM_ERROR_BAD_DOCUMENT and YELM_ERROR_ENCRYPTED for a PDF; YELM_ERROR_BAD_FILE for a package that is not laid out as
 * this library writes them. */
YELM_API int YELM_CALL YELM_AppendImageToFile(const char* path, int file_type, int quality, const char* metadata,
                                              ImageRecord image);

/* Appends tokens for the camera's make, model and focal length, as far as `metadata` names them, to an operations
 * string, which needs 256 spare bytes. YELM_ERROR_BAD_TEXT: a text is null. */
YELM_API int YELM_CALL YELM_LoadRelevantMetadata(const char* metadata, char* operations);

/* Processes one page as `operations` asks (docs/operations.md) and appends the report (docs/report.md), or an error
 * message, to the text that `report` already holds.
 *
 * Every image argument may be null: inputs can be named in `operations` as files, and so can outputs. Inputs are never
 * changed. Outputs are overwritten without being released, and the caller releases what they receive, also after a
 * failure. `index_output` shows in colour which pixels were taken for barcodes, lines, pictures and specks; `unused`
 * is only emptied. When `*abort_flag` becomes non-zero the call ends with YELM_ERROR_ABORTED. */
YELM_API int YELM_CALL YELM_ProcessPageEx(const char* operations, char* report, int report_capacity,
                                          const ImageRecord* front_input, ImageRecord* front_output,
                                          ImageRecord* index_output, const ImageRecord* back_input,
                                          ImageRecord* back_output, ImageRecord* unused, ProgressCallback progress,
                                          intptr_t progress_data, const volatile int* abort_flag);

/* YELM_ProcessPageEx without an abort flag. */
YELM_API int YELM_CALL YELM_ProcessPage(const char* operations, char* report, int report_capacity,
                                        const ImageRecord* front_input, ImageRecord* front_output,
                                        ImageRecord* index_output, const ImageRecord* back_input,
                                        ImageRecord* back_output, ImageRecord* unused, ProgressCallback progress,
                                        intptr_t progress_data);

/* Finds the page in a camera frame, reduced first when `reduction` is 2, 3 or 4. `corners` receives the outline in
 * the frame's pixels. `outline` may be null; it receives a copy of the frame with the outline drawn, which the caller
 * releases. Prints its timings to standard output. Works before YELM_Init. */
YELM_API int YELM_CALL YELM_FastCameraPreview(YelmResolutionLimits limits, ImageRecord frame, int reduction,
                                              ImageRecord* outline, Tetragon* corners);

/* Appends `prefix` and the eight corner coordinates that follow `section_key` in a text report to `output`, which
 * needs 256 spare bytes beside the prefix. An absent key appends nothing and answers 0. YELM_ERROR_LABEL_NOT_FOUND. */
YELM_API int YELM_CALL YELM_CopyFoundCornersData(const char* report, const char* section_key, const char* prefix,
                                                 char* output);

/* As YELM_CopyFoundCornersData, for a report in the named format, JSON included. */
YELM_API int YELM_CALL YELM_CopyFoundCornersDataEx(const char* format, const char* report, const char* section_key,
                                                   const char* prefix, char* output);

/* As YELM_CopyFoundCornersData, for the sixteen side coefficients of a preview's report; needs 512 spare bytes. */
YELM_API int YELM_CALL YELM_CopyFoundTetragonSidesData(const char* report, const char* section_key, const char* prefix,
                                                       char* output);

/* As YELM_CopyFoundTetragonSidesData, for a report in the named format, JSON included. */
YELM_API int YELM_CALL YELM_CopyFoundTetragonSidesDataEx(const char* format, const char* report,
                                                         const char* section_key, const char* prefix, char* output);

/* Reads the machine-readable zone of a passport or identity card. Without one it answers 0 and no lines. */
YELM_API int YELM_CALL YELM_GetMRZInfo(ImageRecord image, MrzResult* result);

/* Reads the MICR line of a cheque and measures its outline. Without a line it answers 0 and LineFound 0. The outline
 * is measured in colour only: with MeasureOutline, a grey or bitonal image answers YELM_ERROR_PIXEL_FORMAT after the
 * line and its text are filled in; ChequeCorners then stay zero and the two sizes keep the hints given. */
YELM_API int YELM_CALL YELM_GetCheckInfo(ImageRecord image, ChequeResult* result);

/* Searches an image for fields. Only the status is returned. */
YELM_API int YELM_CALL YELM_IntelligentFieldDetection(ImageRecord image);

/* Aligns two texts, by least cost (mode 0) or by longest common subsequence (mode 1). `edits` needs room for both
 * texts and a terminator; it receives '.' for equal characters, 'S' for differing ones, 'I' for one only in `first`
 * and 'D' for one only in `second`. The three counters are added to. In mode 0, texts whose lengths differ by five or
 * more are not aligned: two counters are set from the lengths and `edits` is left alone. */
YELM_API int YELM_CALL YELM_MatchStrings(int mode, const char* first, const char* second, char* edits, int* insertions,
                                         int* deletions, int* substitutions);

/* Writes the "Text Lines" of a JSON report as a BRAQ document: into `buffer` (of capacity `*size`) when that is given,
 * else to `path`, else beside the image as a ".braq" file. The last two arguments choose which lines take part.
 * YELM_ERROR_BUFFER_TOO_SMALL, YELM_ERROR_CANNOT_OPEN, YELM_ERROR_WRITE_FAILED, YELM_ERROR_BAD_TEXT. */
YELM_API int YELM_CALL YELM_CreateBRAQ(char* buffer, int* size, const char* path, const char* image_name,
                                       ImageRecord image, const char* text_lines, int unread, int machine_print,
                                       int hand_print);

/* Learns where the fields of a kind of card lie (docs/zones.md). `documents` holds labelled BRAQ documents, each after
 * "#BRAQ_DATA_", and `image_names` their image files, each after "#BRAQ_IMAGE_". `report` may hold
 * "BAIL_AFTER_ANALYSIS" or "BAIL_ON_WARNINGS" on entry and receives a consistency report. The two operations strings
 * are written into buffers whose sizes are capacities on entry and lengths on return. */
YELM_API int YELM_CALL YELM_CreateXMLZoneDescription(char* report, int report_capacity, const char* documents,
                                                     const char* image_names, char* find_text_operations,
                                                     int* find_text_size, char* zone_operations, int* zone_size,
                                                     int unread);

/* Scales an image by `factor`, or to fit the target size, padded with `background` (red, green, blue; null takes
 * the colour of the image's border) and placed by the two YELM_PLACE_ values. What `result` held is released; the
 * caller releases what it receives. A factor of 0 or below asks for the targets to set the size; with neither a factor
 * nor both targets the answer is 0 and `result` is empty. YELM_ERROR_INVALID_PARAMETER: `factor` is no number, or too
 * large for single precision. YELM_ERROR_BAD_SIZE: `factor` makes the image more than a pixel larger than the
 * target. */
YELM_API int YELM_CALL YELM_ScaleImage(ImageRecord image, double factor, int target_width, int target_height,
                                       const uint8_t* background, int horizontal_placement, int vertical_placement,
                                       ImageRecord* result);

/* Converts alpha, red, green, blue pixels into an empty record, which the caller releases. */
YELM_API int YELM_CALL YELM_convert_ARGB_to_BGR(ImageRecord image, ImageRecord* result);

/* Converts to alpha, red, green, blue pixels in an empty record, which the caller releases. With `set_alpha` every
 * pixel gets `alpha`. */
YELM_API int YELM_CALL YELM_convert_BGR_to_ARGB(ImageRecord image, ImageRecord* result, int set_alpha, uint8_t alpha);

/* YELM_convert_ARGB_to_BGR with a reduction by 1, 2, 3 or 4. */
YELM_API int YELM_CALL YELM_convert_and_scale_ARGB_to_BGR(ImageRecord image, ImageRecord* result, int reduction);

/* Stretches each channel in place so that its darkest and brightest `percentage` of the pixels in the regions (the
 * whole image when `regions` is null) reach the two targets, and reports the gains. YELM_ERROR_INVALID_PARAMETER:
 * `region_count` is under 1; YELM_ERROR_DEGENERATE: the targets are less than 128 apart. */
YELM_API int YELM_CALL YELM_normalize_color_channels(int region_count, const YelmRegion* regions, int low_target,
                                                     int high_target, int percentage, double gain_limit,
                                                     double* smallest_gain, double* largest_gain, ImageRecord* image);

/* Timers 0 to 99 for the caller's own use; any other number is YELM_ERROR_INVALID_PARAMETER. */
YELM_API int YELM_CALL YELM_StartTimer(int timer);
YELM_API int YELM_CALL YELM_StopTimer(int timer);
YELM_API int YELM_CALL YELM_ResetTimer(int timer);

/* Prints a timer's statistics, in milliseconds, to standard output and appends them to `path` unless that is null.
 * A file that cannot be opened is passed over; YELM_ERROR_WRITE_FAILED when it takes no line, as on a full disk. */
YELM_API int YELM_CALL YELM_PrintTimer(int timer, const char* path);

/* Always answers YELM_ERROR_UNSUPPORTED. Use YELM_WriteImageToBuffer with YELM_FILE_PDF. */
YELM_API int YELM_CALL YELM_ConvertImageStreamToCompressedPdfStream(int32_t, int32_t, int32_t, int32_t, int32_t,
                                                                    int32_t, int32_t, int32_t, int32_t, int32_t,
                                                                    int32_t, int32_t, int32_t, int32_t, int32_t,
                                                                    int32_t, int32_t);

#ifdef __cplusplus
}
#endif

#endif /* YELM_YELM_H_ */
