#pragma once

// The attributes panel (Frame1): three boxes for read-only, hidden and
// archive of one file, written back with Ok.

#include <array>
#include <cstdint>

#include <QFrame>
#include <QString>

class QCheckBox;
class QPushButton;

namespace pictorn {

class AttributesPanel final : public QFrame {
    Q_OBJECT
public:
    // The panel's controls, by the names the window's layout table uses.
    struct Controls {
        std::array<QCheckBox*, 3> Attr {};        // read-only, hidden, archive
        std::array<QPushButton*, 2> Command10 {}; // Ok, Cancel
    };

    // Hidden at first; Ok and Cancel are wired.
    explicit AttributesPanel(QWidget* parent);

    const Controls& controls() const { return c_; }

    // Shows the panel for the file, with the caption above the boxes (the
    // file's name when caption is empty). Right-click action 6.
    void showFor(const QString& path, const QString& caption = {});
    // Ok: gives the file exactly the ticked attributes, then hides the panel.
    void apply();

private:
    Controls c_;
};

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
