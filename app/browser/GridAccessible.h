#pragma once

// The thumbnail grid as assistive technology sees it: a list whose items are
// the cells of the page shown, each named by its picture's file name and
// marked selected or not; the keyboard cursor's cell has the focus.

namespace pictorn {

class PictureCanvas;

// Lets Qt find the grid's interface; runs once, however often it is called.
void InstallGridAccessibility();

// Tells assistive technology that the cursor, and so the focus, is on the cell.
void AnnounceCursorCell(PictureCanvas& grid, int cell);

// Tells assistive technology that the cell's selected state changed (-1: every cell's).
void AnnounceCellSelection(PictureCanvas& grid, int cell);

} // namespace pictorn
