#pragma once

// The file commands that the right-click actions borrow from the file
// operations: renaming through the shell and the attributes panel. Held as
// replaceable functions so the actions can be tried with stand-ins.

#include <functional>

#include <QString>

class QWidget;

namespace pictorn {

class BrowserContext;

struct ImageActionServices {
    // owner, source path, new full path, shell flags -> result code (0 = done)
    std::function<int(QWidget*, const QString&, const QString&, int)> ShellRename;
    // the browser, full path, caption
    std::function<void(BrowserContext&, const QString&, const QString&)> ShowAttrPanel;
};

// The services the actions use, the file operations by default; an empty
// member is a step that is skipped.
ImageActionServices& CurrentImageActionServices();

// Replaces the services (tests) and returns the previous ones.
ImageActionServices SetImageActionServices(ImageActionServices services);

} // namespace pictorn
