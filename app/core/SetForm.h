#pragma once

namespace pictorn {

class MAINFORM;

// Shows the settings dialog: modeless from the 設定 button and F8 (one
// instance; a further request while it is open does nothing), modal when an
// action needs a setting first.
void OpenSetForm(MAINFORM& form, bool modal);

} // namespace pictorn
