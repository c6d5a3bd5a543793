#pragma once

// Dragging the attributes panel (Frame1) to another place on the main window.

#include <optional>

#include <QPointF>

class QAbstractScrollArea;
class QWidget;

namespace pictorn {

class AttributesPanel;

// Where a drop can land the panel; anything else leaves it where it was.
enum class DropPlace { Window, FolderList, FileList, ThumbnailArea, Panel };

// The panel's new top-left corner in twips when it is dropped at drop (in the
// units of the control dropped on: pixels for the thumbnail area, else twips)
// on a control whose top-left corner is controlOrigin (twips, the window's
// own origin for the window), having been grabbed at grab (twips within the
// panel). Single precision, not clamped to the window.
QPointF PanelDropPosition(DropPlace place, QPointF controlOrigin, QPointF drop, QPointF grab, double twipsPerPixel);

// The controls of the main window that take a drop of the panel.
struct PanelDropTargets {
    QWidget* window = nullptr;
    QAbstractScrollArea* folderList = nullptr;
    QAbstractScrollArea* fileList = nullptr;
    QWidget* thumbnailArea = nullptr;
};

// Lets the left mouse button drag the panel, and the window, the folder
// list, the file list, the thumbnail area and the panel take the drop.
void InstallPanelDrag(AttributesPanel& panel, const PanelDropTargets& targets);

} // namespace pictorn
