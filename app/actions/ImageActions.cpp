#include "actions/ImageActions.h"

#include "browser/MAINFORM.h"

namespace pictorn {

void RunImageAction(MAINFORM&, int, const QString&)
{
    // The actions themselves arrive with the viewer and the exports.
}

} // namespace pictorn
