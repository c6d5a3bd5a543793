#pragma once

// Driving a real main window in tests: start it, wait for pages, with time
// limits generous enough for a loaded machine.

#include <memory>

#include <QSize>
#include <QString>
#include <Qt>

namespace pictorn {

class MAINFORM;
struct MainFormControls;

namespace testing {

// The window's controls, which only the window and its tests reach.
struct MainFormAccess {
    static MainFormControls& controls(MAINFORM& form);
};
MainFormControls& ControlsOf(MAINFORM& form);

// Shows the window and lets the paint-driven start-up run to its end.
bool StartMainForm(MAINFORM& form);

// Waits until the page being painted is finished; false on time-out.
bool WaitForPage(MAINFORM& form);

// Writes pictorn.ini in the program folder naming the start folder, opens the
// window on it, gives the thumbnail area the size and paints the first page.
std::unique_ptr<MAINFORM> OpenMainFormOn(const QString& programFolder, const QString& folder,
    QSize area = { 500, 400 });

enum class KeyStroke { Click, Press, Release };

// Types a key as the user does: into the window's system window, which hands
// it to the control that has the focus (File1 when none of the window's has).
void TypeKey(MAINFORM& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
    KeyStroke stroke = KeyStroke::Click);

} // namespace testing
} // namespace pictorn
