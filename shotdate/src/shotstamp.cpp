#include "shotstamp.h"

#include "exif_date.h"

extern "C" int32_t GetExifDate(char* destination, const char* path)
{
    // Nothing may unwind into a C caller; the only thing that can throw here is
    // running out of memory while looking at the path.
    try {
        return shotstamp::ReadExifDate(destination, path, nullptr);
    } catch (...) {
        return SHOTSTAMP_CANNOT_OPEN;
    }
}
