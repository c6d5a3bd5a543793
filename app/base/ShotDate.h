#pragma once

#include <QString>

namespace pictorn {

// The shot date ("撮影日時") a photo's EXIF data records, exactly as stored
// ("2003:05:17 14:22:05"), or empty text when there is none, when the path
// names no regular file (a FIFO there is never waited on) or when the
// shot-date library cannot be loaded.
QString GetShotDate(const QString& path);

} // namespace pictorn
