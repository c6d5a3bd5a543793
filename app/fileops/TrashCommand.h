#pragma once

class QWidget;

namespace pictorn {

class BrowserContext;

// Del: after one question, puts the selected files into the Trash and lists
// the folder again. The questions belong to parent.
void TrashSelectedFiles(BrowserContext& context, QWidget* parent);

} // namespace pictorn
