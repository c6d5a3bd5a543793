#pragma once

namespace pictorn {

class MAINFORM;

// Wires the main window's file commands: copy and move (F1, F2) with the
// destination panel, recycling (Del), the folder buttons, the attributes
// panel and the network folder button.
void ConnectFileCommands(MAINFORM& form);

} // namespace pictorn
