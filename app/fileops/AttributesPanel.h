#pragma once

// The attributes panel (Frame1): three boxes for read-only, hidden and
// archive of one file, written back with Ok.

#include <cstdint>

#include <QString>

namespace pictorn {

class MAINFORM;

// Shows the panel for the file, with the caption above the boxes (the
// file's name when caption is empty). Called by right-click action 6.
void ShowAttrPanel(MAINFORM& form, const QString& path, const QString& caption = {});

// Ok: gives the file exactly the ticked attributes, then hides the panel.
void ApplyAttrPanel(MAINFORM& form);
// Cancel: hides the panel.
void HideAttrPanel(MAINFORM& form);

struct AttributeBoxes {
    bool readOnly = false;
    bool hidden = false;
    bool archive = false;
};

// The boxes ticked for an attribute word: a box is ticked when its bit is set
// and the word holds no bit outside read-only, hidden, system, directory and archive.
AttributeBoxes BoxesForWord(std::uint32_t word);

// The word that Ok writes: read-only 1, hidden 2, archive 32; nothing else.
std::uint32_t WordForBoxes(const AttributeBoxes& boxes);

} // namespace pictorn
