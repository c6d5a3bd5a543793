#include "actions/HtmlExports.h"

#include "browser/MAINFORM.h"

namespace pictorn {

void ShowFolderCatalogue(MAINFORM&)
{
}

} // namespace pictorn
