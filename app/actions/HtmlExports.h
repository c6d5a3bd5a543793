#pragma once

namespace pictorn {

class MAINFORM;

// F9: writes the folder's catalogue page and opens it in the browser.
void ShowFolderCatalogue(MAINFORM& form);

} // namespace pictorn
