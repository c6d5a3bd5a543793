#pragma once

namespace pictorn {

class MAINFORM;

// Del: after one question, puts the selected files into the Trash and
// refreshes the view.
void TrashSelectedFiles(MAINFORM& form);

} // namespace pictorn
