#pragma once

// The print dialog "印刷": printer, range, margins, spacings, cell size,
// captions and quality, with the layout recalculated after every change.
// It only wires its controls to the print session, which does the work.

#include <array>
#include <map>
#include <memory>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pictorn {

class FolderListing;
class PrintSession;

// The dialog's controls, by the names the rest of the program uses.
struct PrnFormControls {
    QComboBox* Combo1 = nullptr;             // printers
    std::array<QPushButton*, 6> Command1 {}; // 印刷, 中止, プロパティ, 自動, 読込, 保存
    std::array<QLabel*, 2> Picture1 {};      // hidden work surfaces
    QCheckBox* SelectFile = nullptr;
    std::array<QLineEdit*, 2> hani {};
    QFrame* Frame2 = nullptr;         // the page in portrait
    QFrame* Frame1 = nullptr;         // the page in landscape
    std::array<QLabel*, 2> Label2 {}; // (0) in Frame2, (1) in Frame1
    QLineEdit* t_mg = nullptr;
    QLineEdit* b_mg = nullptr;
    QLineEdit* l_mg = nullptr;
    QLineEdit* r_mg = nullptr;
    QLineEdit* x_kankaku = nullptr;
    QLineEdit* y_kankaku = nullptr;
    std::array<QCheckBox*, 2> Check2 {}; // centre 水平, 垂直
    std::array<QLineEdit*, 2> SIZE {};
    QLabel* PrintW = nullptr;
    QLabel* PrintH = nullptr;
    QFrame* Frame4 = nullptr;
    std::array<QRadioButton*, 3> Option1 {}; // (1) 縦, (2) 横; index 0 is not used
    QComboBox* Combo2 = nullptr;             // ratio
    QFrame* Frame3 = nullptr;
    QLabel* FileCount = nullptr;
    QLabel* YOKO = nullptr;
    QLabel* TATE = nullptr;
    QLabel* Page = nullptr;
    std::array<QCheckBox*, 3> Check1 {}; // header, file name, shot date
    QFrame* Frame5 = nullptr;
    std::array<QRadioButton*, 4> pmode {};
};

class PrnForm : public QDialog {
    Q_OBJECT
public:
    // Opening the dialog runs its start-up: the listing's range, half the
    // thumbnail size as the cell, the program's printer, then pictorn.prn.
    // stretchCapable is the main window's display capability.
    PrnForm(const FolderListing& listing, int thumbnailSize, bool stretchCapable, QWidget* owner);
    ~PrnForm() override;

    PrnFormControls& controls() { return c_; }
    PrintSession& session() { return *session_; }

    // "印刷" after the question: the whole print run with the dialog disabled.
    void PrintImages();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class FieldKind { Margin, Spacing, Size, Range };
    struct Field {
        Field(FieldKind k, int i)
            : kind(k)
            , index(i)
        {
        }
        FieldKind kind;
        int index;        // which margin, axis or range end
        QString previous; // the text when the field last got the focus
        bool remembered = false;
    };

    void buildControls();
    void placeControls();
    void connectControls();
    void showSettings();
    void takeText(QLineEdit* edit);
    void leaveField(QLineEdit* edit, Field& field);
    void confirmPrint();

    PrnFormControls c_;
    std::unique_ptr<PrintSession> session_;
    std::map<QLineEdit*, Field> fields_;
    bool stretchCapable_ = false;
    bool printing_ = false;
};

} // namespace pictorn
