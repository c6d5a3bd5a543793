#include "base/ExtraSettings.h"

#include <QFile>
#include <QSaveFile>

#include "base/TextFile.h"

namespace pictorn {
namespace {

const QString ShowExtraKey = QStringLiteral("ShowExtraTypes");

// The key of a "key=value" line, or an empty text for any other line.
QString KeyOf(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

} // namespace

void ReadExtraSettings(const QString& path, AppSettings& settings)
{
    const std::optional<QStringList> lines = ReadTextLines(path);
    if (!lines)
        return;
    for (const QString& line : *lines) {
        if (KeyOf(line) != ShowExtraKey)
            continue;
        const QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
        if (value == u"0" || value == u"1")
            settings.ShowExtra = value == u"1";
    }
}

bool WriteExtraSettings(const QString& path, const AppSettings& settings)
{
    const QByteArray ownLine = (ShowExtraKey + u'=' + (settings.ShowExtra ? u'1' : u'0')).toUtf8();

    // Comments and keys that a user or a later version wrote stay byte for
    // byte as they were (line ends and encoding included); only the lines of
    // the key written here change.
    QByteArray old;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        old = existing.readAll();
        if (existing.error() != QFileDevice::NoError)
            return false;
    } else if (existing.exists()) {
        return false;
    }
    QList<QByteArray> lines = old.split('\n');
    const bool endedWithNewLine = old.isEmpty() || old.endsWith('\n');
    if (endedWithNewLine)
        lines.removeLast(); // the end of the last line, not an extra empty line
    bool written = false;
    for (QByteArray& line : lines) {
        const bool crlf = line.endsWith('\r');
        if (KeyOf(DecodeText(crlf ? line.chopped(1) : line)) != ShowExtraKey)
            continue;
        line = crlf ? ownLine + '\r' : ownLine;
        written = true;
    }
    if (!written) {
        // A last line that had no end gets one before the new line.
        if (!endedWithNewLine && !lines.last().endsWith('\r'))
            lines.last() += '\r';
        lines.append(ownLine + '\r');
    }

    QByteArray bytes = lines.join('\n');
    if (endedWithNewLine || !written)
        bytes += '\n';
    if (bytes == old)
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Flushed before the commit, so a full disk keeps the old file (see TextFile.cpp).
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace pictorn
