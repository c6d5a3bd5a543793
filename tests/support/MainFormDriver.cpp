#include "MainFormDriver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTest>

#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"
#include "core/SettingsFile.h"

namespace pictorn::testing {
namespace {

constexpr int TimeLimitMs = 20000;

} // namespace

bool StartMainForm(MAINFORM& form)
{
    form.show();
    QDeadlineTimer deadline(TimeLimitMs);
    while (!form.startTag().isEmpty() && !deadline.hasExpired())
        QTest::qWait(5);
    return form.startTag().isEmpty();
}

bool WaitForPage(MAINFORM& form)
{
    QDeadlineTimer deadline(TimeLimitMs);
    while (form.painting() && !deadline.hasExpired())
        QTest::qWait(2);
    return !form.painting();
}

std::unique_ptr<MAINFORM> OpenMainFormOn(const QString& programFolder, const QString& folder, QSize area)
{
    AppSettings settings;
    settings.StartFolder = folder;
    WriteSettings(QDir(programFolder).filePath(QStringLiteral("pictorn.ini")), settings,
        StoredWindowState::Maximised, false, {});
    auto form = std::make_unique<MAINFORM>();
    StartMainForm(*form);
    WaitForPage(*form);
    form->controls().Picture1->resize(area);
    form->PaintPage();
    WaitForPage(*form);
    return form;
}

} // namespace pictorn::testing
