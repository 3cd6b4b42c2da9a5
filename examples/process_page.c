/* Turns the scan of a page into a clean bitonal page and prints what the library found.
 *
 *   process_page INPUT OUTPUT.png [OPERATIONS]
 */
#include <stdio.h>
#include <yelm/yelm.h>

static const char kDefaultOperations[] =
    "_DoSkewCorrectionPage_ _DoCropCorrection_ _DoHoleFill_ _DoScannerBkgFill_ _DoBinarization_ _Do90DegreeRotation_4 "
    "_DoDespeck_2 _DoBlankPageDetection_ _DoRecognizeTextMP_";

/* Static storage starts out zeroed, so this prints as an empty string when a step fails before the
   page call. */
static char report[1 << 20];

/* Only negative statuses count as failures; zero and positive ones let the chain in main go on. */
static int Failed(const char* what, int status) {
  if (status < 0) fprintf(stderr, "Could not %s: status %d (see yelm.h)\n", what, status);
  return status < 0;
}

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    fprintf(stderr, "usage: %s INPUT OUTPUT.png [OPERATIONS]\n", argv[0]);
    return 2;
  }
  const char* operations = argc == 4 ? argv[3] : kDefaultOperations;
  const YelmInitBlock unread = {{0}};
  ImageRecord scan = {.channels = 3};
  ImageRecord page = {0};
  int page_count = 0;

  /* The || chain stops at the first failure, so no step runs on the output of one that failed. It
     yields 0 or 1, which becomes the exit code; 2 is kept for wrong usage. */
  const int failed = Failed("start the library", YELM_Init(unread, 0, NULL)) ||
                     Failed("read the input", YELM_ReadImageFromFile(argv[1], &scan, NULL, 0, 0, &page_count)) ||
                     Failed("process the page", YELM_ProcessPage(operations, report, sizeof report, &scan, &page, NULL,
                                                                 NULL, NULL, NULL, NULL, 0)) ||
                     Failed("write the output", YELM_WriteImageToFile(argv[2], YELM_FILE_PNG, 0, NULL, page));
  fputs(report, stdout);

  /* Reached after a failure too, when the page may still be the zeroed record from above. */
  YELM_ReleaseImage(&page);
  YELM_ReleaseImage(&scan);
  YELM_Shutdown();
  return failed;
}
