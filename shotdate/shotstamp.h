/* shotstamp: reads the shot date recorded in a JPEG file's EXIF data or a TIFF file. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Status values of GetExifDate. */
enum { SHOTSTAMP_OK = 0, SHOTSTAMP_CANNOT_OPEN = -1, SHOTSTAMP_NOT_EXIF = -2, SHOTSTAMP_BAD_BYTE_ORDER = -3 };

/*
 * Reads the shot date of the file at `path` (a NUL-terminated path in the
 * system's multibyte encoding) and, on status 0, copies it NUL-terminated into
 * `destination`, which must hold at least 20 bytes. The text is exactly as the
 * file stores it (normally "YYYY:MM:DD HH:MM:SS"), or empty when the file
 * records no date. On any other status `destination` is left untouched.
 * Diagnostic lines about the IFDs met go to standard output.
 */
__attribute__((visibility("default"))) int32_t GetExifDate(char* destination, const char* path);

#ifdef __cplusplus
}
#endif
