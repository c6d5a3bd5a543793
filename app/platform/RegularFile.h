#pragma once

// Opening a file the user chose without ever waiting on what is not a file:
// a FIFO, a socket or a device found at a picture's name (put there before
// the listing or swapped in after it) is refused at once.

#include <memory>

#include <QString>

class QFile;

namespace pictorn {

// The regular file at path (symlinks followed, any size), open for reading;
// null when nothing readable is there or fstat says it is no regular file.
// The open itself does not block, so a FIFO is never waited on.
std::unique_ptr<QFile> OpenRegularFile(const QString& path);

// The open descriptor fd as a file for reading, which then owns it; null
// (and fd closed) when Qt cannot take it.
std::unique_ptr<QFile> AdoptForReading(int fd);

// A name that reaches exactly the file open in file, for a library that only
// takes a path: it stays that file even when its own name is given to another.
QString NameOfOpenFile(const QFile& file);

} // namespace pictorn
