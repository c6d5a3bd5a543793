/*
 * Moves settings between the stored record and the form the dialog edits, and decides what
 * confirming must redo. ValuesFromSettings fills the controls, StoreValues writes them back, and
 * EffectsOfConfirm then compares the updated record with the state before the edit, so it has to
 * run after StoreValues.
 */
#include "base/SetFormLogic.h"

#include <algorithm>

namespace pictorn {
namespace {

// The order must match the flags list in ValuesFromSettings, or a tick would be saved under
// another type. The pointers lead into the caller's record.
std::array<std::int16_t*, FileTypeCount> ShowFlags(AppSettings& settings)
{
    return { &settings.ShowBmp, &settings.ShowIco, &settings.ShowWmf, &settings.ShowJpg, &settings.ShowGif };
}

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

SetFormValues ValuesFromSettings(const AppSettings& settings)
{
    SetFormValues values;
    values.appPaths = settings.AppPaths;
    values.startFolder = settings.StartFolder;
    const std::array<std::int16_t, FileTypeCount> flags { settings.ShowBmp, settings.ShowIco, settings.ShowWmf,
        settings.ShowJpg, settings.ShowGif };
    // Only exactly 1 counts as shown; another value such as 2 reads as unticked and is stored back
    // as 0.
    for (int i = 0; i < FileTypeCount; ++i)
        values.shown[i] = flags[i] == 1;
    values.extraShown = settings.ShowExtra;
    values.mainBackColor = ColorFromNumber(settings.MainBackColor);
    values.browserBackColor = ColorFromHtmlText(settings.BrowserBackColor);
    values.fileNameMode = settings.FileNameMode == 0 ? 0 : 1;
    return values;
}

void StoreValues(const SetFormValues& values, AppSettings& settings)
{
    settings.BrowserBackColor = HtmlColorText(values.browserBackColor);
    settings.MainBackColor = NumberFromColor(values.mainBackColor);
    settings.AppPaths = values.appPaths;
    const auto flags = ShowFlags(settings);
    for (int i = 0; i < FileTypeCount; ++i)
        *flags[i] = values.shown[i] ? 1 : 0;
    settings.ShowExtra = values.extraShown;
    settings.StartFolder = values.startFolder;
    settings.FileNameMode = values.fileNameMode == 0 ? 0 : 1;
    // Derived from the mode just stored, so it must come after that line.
    settings.CaptionHeight = CaptionHeightFor(settings.FileNameMode);
}

QString HtmlColorText(const QColor& colour)
{
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QChar(u'0'))
        .arg(colour.green(), 2, 16, QChar(u'0'))
        .arg(colour.blue(), 2, 16, QChar(u'0'))
        .toUpper();
}

QColor ColorFromHtmlText(const QString& text)
{
    // The length test comes first because front() must not be called on an empty string.
    const bool wellFormed = text.size() == 7 && text.front() == u'#'
        && std::all_of(text.begin() + 1, text.end(), IsHexDigit);
    if (!wellFormed)
        return Qt::white;
    // For "#FF8000" the pairs start at 1, 3 and 5 and give 255, 128 and 0.
    const auto channel = [&](int index) { return text.mid(1 + 2 * index, 2).toInt(nullptr, 16); };
    return QColor(channel(0), channel(1), channel(2));
}

ConfirmEffects EffectsOfConfirm(const AppSettings& stored, const QString& listPattern, std::int16_t fileNameModeAtLoad)
{
    ConfirmEffects effects;
    effects.pattern = BuildFilePattern(stored);
    // Either change is enough; a colour change alone does not set this.
    effects.repaint = effects.pattern != listPattern || stored.FileNameMode != fileNameModeAtLoad;
    return effects;
}

} // namespace pictorn
