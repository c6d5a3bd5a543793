#pragma once

#include <QString>

namespace pictorn {

class MAINFORM;

// F9: writes the folder's catalogue page and opens it in the browser.
void ShowFolderCatalogue(MAINFORM& form);

// Writes the page for one picture and opens it in the browser.
void ShowImagePage(const QString& path);

} // namespace pictorn
