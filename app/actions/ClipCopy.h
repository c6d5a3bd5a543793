#pragma once

class QWidget;

namespace pictorn {

// Puts a text box's selected text, or a picture box's picture, on the
// clipboard and waits until the clipboard reports holding it. False when the
// control holds nothing that can be copied.
bool CopyToClipboard(QWidget* control);

} // namespace pictorn
