/*
 * Turns the settings record and some window state into a list of text lines and back, where a
 * value's position is its only name. Reading sets defaults first, walks the lines once with a
 * cursor, then checks the values that need a certain form. Writing lays the lines down in the same
 * order, so a change to the order on one side needs the same change on the other.
 */
#include "base/SettingsFile.h"

#include <limits>
#include <optional>

#include <QFileInfo>

#include "base/Numbers.h"
#include "base/Paths.h"
#include "base/TextFile.h"

namespace pictorn {
namespace {

const QString Unused = QStringLiteral("未使用");

// Quotation marks inside the text are not escaped: UnquoteLine cuts at the outermost pair, so a"b
// is written as "a"b" and comes back whole.
QString Quote(const QString& text)
{
    return u'"' + text + u'"';
}

// Reads the file's lines one at a time; std::nullopt past the last line.
class LineCursor {
public:
    explicit LineCursor(QStringList lines)
        : lines_(std::move(lines))
    {
    }

    std::optional<QString> next()
    {
        if (position_ >= lines_.size())
            return std::nullopt;
        return UnquoteLine(lines_[position_++]);
    }

    void readText(QString& field)
    {
        if (auto value = next())
            field = *value;
    }

    template <typename Int>
    void readNumber(Int& field)
    {
        // The line is used up even when it holds no usable number, so a bad line costs its own
        // field alone and the later fields stay in step.
        const auto value = next();
        if (!value)
            return;
        if (auto number = WholeNumber(*value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()))
            field = static_cast<Int>(*number);
    }

    bool atEnd() const { return position_ >= lines_.size(); }

private:
    QStringList lines_;
    qsizetype position_ = 0;
};

} // namespace

QString UnquoteLine(const QString& line)
{
    const qsizetype first = line.indexOf(u'"');
    if (first < 0)
        return line.trimmed();
    const qsizetype last = line.lastIndexOf(u'"');
    // A lone mark counts as an opening one: "abc gives abc.
    if (last == first)
        return line.mid(first + 1);
    return line.mid(first + 1, last - first - 1);
}

void ReadSettings(const QString& path, AppSettings& settings, WindowSettings& window, std::int32_t currentBackColor)
{
    for (QString& app : settings.AppPaths)
        app.clear();
    settings.ShowBmp = settings.ShowIco = settings.ShowWmf = settings.ShowJpg = settings.ShowGif = 1;
    settings.FileNameMode = 0;
    // Kept apart from the record until its range is checked below, so a stored 7 leaves
    // FileNameMode at 0.
    std::int16_t mode = 0;
    QString colourText;

    if (FileExists(path)) {
        if (auto lines = ReadTextLines(path)) {
            LineCursor cursor(std::move(*lines));
            for (QString& app : settings.AppPaths)
                cursor.readText(app);
            cursor.readText(settings.BrowserBackColor);
            for (std::int16_t* flag :
                { &settings.ShowBmp, &settings.ShowIco, &settings.ShowWmf, &settings.ShowJpg, &settings.ShowGif })
                cursor.readNumber(*flag);
            cursor.readText(settings.StartFolder);
            cursor.readText(colourText);
            cursor.readNumber(mode);

            // A window state that is missing counts as "not maximised".
            const QString state = cursor.next().value_or(QString());
            if (NumericValue(state) != 2)
                window.restoreWindow = true;
            if (auto autoSize = cursor.next(); autoSize && NumericValue(*autoSize) == 1)
                window.autoSize = true;
            for (int unused = 0; unused < 3; ++unused)
                cursor.next();

            // A blank line arrives as an empty string, not std::nullopt, so it is skipped without
            // ending the list. Entries are appended to whatever the caller's list already holds.
            while (auto destination = cursor.next()) {
                if (!destination->isEmpty() && QFileInfo::exists(*destination))
                    window.destinations.append(*destination);
            }
        }
    }

    // The length alone is checked, seven characters as in #FFFFFF; the digits are not.
    if (settings.BrowserBackColor.size() != 7)
        settings.BrowserBackColor = QStringLiteral("#FFFFFF");
    if (mode == 0 || mode == 1)
        settings.FileNameMode = mode;
    // Worked out from the mode, so it has to come after the mode is settled.
    settings.CaptionHeight = CaptionHeightFor(settings.FileNameMode);

    settings.MainBackColor = currentBackColor;
    if (!colourText.isEmpty()) {
        if (auto colour = WholeNumber(colourText, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()))
            settings.MainBackColor = static_cast<std::int32_t>(*colour);
    }
}

bool WriteSettings(const QString& path, const AppSettings& settings, StoredWindowState windowState, bool autoSize,
    const QStringList& destinations)
{
    QStringList lines;
    for (const QString& app : settings.AppPaths)
        lines << Quote(app);
    lines << Quote(settings.BrowserBackColor);
    for (std::int16_t flag :
        { settings.ShowBmp, settings.ShowIco, settings.ShowWmf, settings.ShowJpg, settings.ShowGif })
        lines << QString::number(flag);
    lines << Quote(settings.StartFolder) << QString::number(settings.MainBackColor)
          << QString::number(settings.FileNameMode) << QString::number(static_cast<int>(windowState))
          << QString::number(autoSize ? 1 : 0) << Quote(Unused) << Quote(Unused) << Quote(Unused);
    for (const QString& destination : destinations.mid(0, MaxDestinations))
        lines << Quote(destination);
    return WriteTextLines(path, lines);
}

} // namespace pictorn
