#include "base/ExtraSettings.h"

#include "base/TextFile.h"

namespace pictorn {
namespace {

const QString ShowExtraKey = QStringLiteral("ShowExtraTypes");

} // namespace

void ReadExtraSettings(const QString& path, AppSettings& settings)
{
    const std::optional<QStringList> lines = ReadTextLines(path);
    if (!lines)
        return;
    for (const QString& line : *lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == ShowExtraKey && (value == u"0" || value == u"1"))
            settings.ShowExtra = value == u"1";
    }
}

bool WriteExtraSettings(const QString& path, const AppSettings& settings)
{
    return WriteTextLines(path, { ShowExtraKey + u'=' + (settings.ShowExtra ? u'1' : u'0') });
}

} // namespace pictorn
