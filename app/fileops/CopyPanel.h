#pragma once

// The copy panel (Frame2): copies or moves the selected files into a folder
// chosen from the destination history in Combo2.

#include <QStringList>

namespace pictorn {

class MAINFORM;

enum class CopyMode { Copy = 0, Move = 1 };

// F1 / F2: opens the panel in the mode, or says that nothing is selected.
void OpenCopyPanel(MAINFORM& form, CopyMode mode);

// 参照: asks for a destination folder and selects it in the history.
void BrowseCopyDestination(MAINFORM& form);

// 実行: starts copying or moving the selected files, one per event-loop turn;
// the panel closes when all are done. A second request meanwhile is ignored.
void ExecuteCopyPanel(MAINFORM& form);

// ｷｬﾝｾﾙ, and the end of every execution.
void CloseCopyPanel(MAINFORM& form);

// Whether a copy or move started from the panel is still running.
bool CopyPanelBusy(const MAINFORM& form);

// The history after an operation into destination from entry selected: the
// entries before it move one place down over it, destination goes first.
QStringList PromoteDestination(QStringList history, int selected, const QString& destination);

} // namespace pictorn
