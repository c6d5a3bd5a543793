#pragma once

#include <QString>

class QWidget;

namespace pictorn {

class FolderListing;

// F9: writes the folder's catalogue page and opens it in the browser.
void ShowFolderCatalogue(const FolderListing& listing, QWidget* parent);

// Writes the page for one picture and opens it in the browser.
void ShowImagePage(const QString& path);

} // namespace pictorn
