#pragma once

// The settings dialog 設定: edits the settings record and, on confirm, stores
// it and applies it to the main window.

#include <array>

#include <QColor>
#include <QDialog>

#include "base/SetFormLogic.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pictorn {

class BrowserContext;

// Shows the settings dialog: modeless from the 設定 button and F8 (one
// instance among parent's children; a further request while it is open
// does nothing), modal when an action needs a setting first.
void OpenSetForm(BrowserContext& context, QWidget* parent, bool modal);

// The dialog's controls by the names the rest of the dialog uses.
struct SetFormControls {
    // 0-4 browse for the application of a type, 5 start folder, 6 current
    // folder, 8 confirm, 9 cancel; 7 does not exist.
    std::array<QPushButton*, 10> Command1 {};
    std::array<QLabel*, 6> Label1 {};
    std::array<QRadioButton*, 2> Option1 {}; // はい, いいえ
    std::array<QLineEdit*, 6> Text1 {};      // 0-4 applications, 5 start folder
    QGroupBox* Frame1 = nullptr;
    std::array<QCheckBox*, FileTypeCount> types {}; // bmp, ico, wmf, jpg, gif
    QCheckBox* extraTypes = nullptr;                // PNG, WebP, TIFF, .jpeg and .jpe
    QLabel* maincolor = nullptr;
    QLabel* bkColor = nullptr;
    std::array<QPushButton*, 2> Command2 {}; // colour of maincolor, bkColor
    std::array<QLabel*, FileTypeCount> Label2 {};
};

class SetForm : public QDialog {
    Q_OBJECT
public:
    // Loading the dialog fills it from the settings record.
    SetForm(BrowserContext& context, QWidget* parent);

    SetFormControls& controls() { return c_; }

    // Confirm: store, write pictorn.ini, apply to the browser, close.
    void ConfirmSettings();

    // Every way of closing ends here: the current folder is put back.
    void done(int result) override;

private:
    void buildControls();
    void placeControls();
    void connectControls();
    void load();

    void chooseColour(int index);
    void BrowseApp(int index);
    void browseStartFolder();
    SetFormValues values() const;

    BrowserContext& context_;
    SetFormControls c_;
    QColor lastChosenColour_ = Qt::black; // the colour dialog starts on it
};

} // namespace pictorn
