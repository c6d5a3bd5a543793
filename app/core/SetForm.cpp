/*
 * Takes the form and the flag and returns without using either.
 */
#include "core/SetForm.h"

#include "browser/MAINFORM.h"

namespace pictorn {

void OpenSetForm(MAINFORM&, bool)
{
}

} // namespace pictorn
