#pragma once

#include <QString>

class QWidget;

namespace pictorn {

class BrowserContext;

// F9: writes the folder's catalogue page and opens it in the browser.
void ShowFolderCatalogue(const BrowserContext& context, QWidget* parent);

// Writes the page for one picture and opens it in the browser.
void ShowImagePage(const BrowserContext& context, const QString& path);

} // namespace pictorn
