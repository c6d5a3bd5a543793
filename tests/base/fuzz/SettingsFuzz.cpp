// libFuzzer over the pictorn.ini reader: any bytes read to a record that keeps
// its rules, and writing that record then reading it back gives it again.

#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "TempFolder.h"
#include "base/SettingsFile.h"

using namespace pictorn;

namespace {

QString Scratch()
{
    static const pictorn::testing::TempFolder folder("settings-fuzz");
    return QString::fromStdString(folder.Path().string());
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = QDir(Scratch()).filePath(QStringLiteral("pictorn.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    AppSettings settings;
    WindowSettings window;
    ReadSettings(path, settings, window, InitialMainBackColor);
    Require(settings.BrowserBackColor.size() == 7);
    Require(settings.FileNameMode == 0 || settings.FileNameMode == 1);
    Require(settings.CaptionHeight == CaptionHeightFor(settings.FileNameMode));

    // Lines cannot hold line ends, so only records without them round-trip.
    const auto plain = [](const QString& text) { return !text.contains(u'\r') && !text.contains(u'\n'); };
    bool roundTrips = plain(settings.BrowserBackColor) && plain(settings.StartFolder);
    for (const QString& app : settings.AppPaths)
        roundTrips = roundTrips && plain(app);
    if (roundTrips) {
        const QString copy = QDir(Scratch()).filePath(QStringLiteral("copy.ini"));
        Require(WriteSettings(copy, settings, StoredWindowState::Maximised, window.autoSize, {}));
        AppSettings again;
        WindowSettings againWindow;
        ReadSettings(copy, again, againWindow, InitialMainBackColor);
        Require(again == settings);
        Require(againWindow.autoSize == window.autoSize);
    }
    return 0;
}
