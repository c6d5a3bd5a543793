#include "MainFormDriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTest>

#include "base/SettingsFile.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"

namespace pictorn::testing {
namespace {

constexpr int TimeLimitMs = 20000;

} // namespace

MainFormControls& MainFormAccess::controls(MAINFORM& form)
{
    return form.controls();
}

MainFormControls& ControlsOf(MAINFORM& form)
{
    return MainFormAccess::controls(form);
}

bool StartMainForm(MAINFORM& form)
{
    form.show();
    QDeadlineTimer deadline(TimeLimitMs);
    while (form.startupPhase() != StartupPhase::Done && !deadline.hasExpired())
        QTest::qWait(5);
    return form.startupPhase() == StartupPhase::Done;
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
    ControlsOf(*form).Picture1->resize(area);
    form->PaintPage();
    WaitForPage(*form);
    return form;
}

void TypeKey(MAINFORM& form, Qt::Key key, Qt::KeyboardModifiers modifiers, KeyStroke stroke)
{
    QApplication::setActiveWindow(&form);
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != &form)
        ControlsOf(form).File1->setFocus();
    QWindow* window = form.windowHandle();
    switch (stroke) {
    case KeyStroke::Click:
        QTest::keyClick(window, key, modifiers);
        break;
    case KeyStroke::Press:
        QTest::keyPress(window, key, modifiers);
        break;
    case KeyStroke::Release:
        QTest::keyRelease(window, key, modifiers);
        break;
    }
}

} // namespace pictorn::testing
