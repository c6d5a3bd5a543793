#pragma once

// The file command that the right-click actions borrow from the file
// operations: renaming through the shell. Held as a replaceable function so
// the actions can be tried with a stand-in.

#include <functional>

#include <QString>

class QWidget;

namespace pictorn {

struct ImageActionServices {
    // owner, source path, new full path, shell flags -> result code (0 = done)
    std::function<int(QWidget*, const QString&, const QString&, int)> ShellRename;
};

// The services the actions use, the file operations by default; an empty
// member is a step that is skipped.
ImageActionServices& CurrentImageActionServices();

// Replaces the services (tests) and returns the previous ones.
ImageActionServices SetImageActionServices(ImageActionServices services);

} // namespace pictorn
