#pragma once

// Driving a real main window in tests: start it, wait for pages, with time
// limits generous enough for a loaded machine.

#include <memory>

#include <QSize>
#include <QString>

namespace pictorn {

class MAINFORM;

namespace testing {

// Shows the window and lets the paint-driven start-up run to its end.
bool StartMainForm(MAINFORM& form);

// Waits until the page being painted is finished; false on time-out.
bool WaitForPage(MAINFORM& form);

// Writes pictorn.ini in the program folder naming the start folder, opens the
// window on it, gives the thumbnail area the size and paints the first page.
std::unique_ptr<MAINFORM> OpenMainFormOn(const QString& programFolder, const QString& folder,
    QSize area = { 500, 400 });

} // namespace testing
} // namespace pictorn
