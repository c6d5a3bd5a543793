/*
 * Runs a real main window by spinning the event loop until the window reports that start-up or
 * painting is over. OpenMainFormOn chains these waits: settings file, window, start-up, first
 * page, then a repaint at the size asked for. TypeKey needs a window that has been shown, since it
 * sends keys to the system window.
 */
#include "MainFormDriver.h"

#include <QApplication>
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
    // qWaitFor keeps processing events, which the start-up needs to advance; false after 20
    // seconds.
    return QTest::qWaitFor([&] { return form.startupPhase() == StartupPhase::Done; }, TimeLimitMs);
}

bool WaitForPage(MAINFORM& form)
{
    return QTest::qWaitFor([&] { return !form.painting(); }, TimeLimitMs);
}

std::unique_ptr<MAINFORM> OpenMainFormOn(const QString& programFolder, const QString& folder, QSize area)
{
    AppSettings settings;
    settings.StartFolder = folder;
    // Written before the window is made, so the start folder is in place when start-up begins.
    WriteSettings(QDir(programFolder).filePath(QStringLiteral("pictorn.ini")), settings, StoredWindowState::Maximised,
        false, {});
    auto form = std::make_unique<MAINFORM>();
    StartMainForm(*form);
    WaitForPage(*form);
    // Resized only after the first page is finished, then painted again so that the page matches
    // the new area.
    ControlsOf(*form).Picture1->resize(area);
    form->PaintPage();
    WaitForPage(*form);
    return form;
}

void TypeKey(MAINFORM& form, Qt::Key key, Qt::KeyboardModifiers modifiers, KeyStroke stroke)
{
    QApplication::setActiveWindow(&form);
    // Focus inside the form is left as it is, so a test can choose the control that receives the
    // key.
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != &form)
        ControlsOf(form).File1->setFocus();
    QWindow* window = form.windowHandle();
    switch (stroke) {
    case KeyStroke::Click: QTest::keyClick(window, key, modifiers); break;
    case KeyStroke::Press: QTest::keyPress(window, key, modifiers); break;
    case KeyStroke::Release: QTest::keyRelease(window, key, modifiers); break;
    }
}

} // namespace pictorn::testing
