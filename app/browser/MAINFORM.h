#pragma once

// The main window: drive, folder and file lists on the left, the thumbnail
// area on the right, commands along the top and bottom.

#include <array>
#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include "base/BrowserModel.h"
#include "base/ImageActionTable.h"
#include "base/SettingsFile.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QKeyEvent;
class QPushButton;
class QToolButton;

namespace pictorn {

class AttributesPanel;
class BrowserContext;
class CopyPanel;
class DriveList;
class FileList;
class FolderList;
class GridCursor;
class MainFormContext;
class PictureCanvas;

namespace testing {
struct MainFormAccess;
}

// The main window's controls, by the names its layout table uses. Only the
// window and its tests see them; commands work on the BrowserContext. The
// page, size and painting state they show lives in the BrowserModel.
struct MainFormControls {
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    std::array<QPushButton*, 3> Command7 {}; // folder create, delete, rename
    FileList* File1 = nullptr;
    QToolButton* Command8 = nullptr;         // network folder
    QToolButton* parentFolder = nullptr;     // 上
    std::array<QToolButton*, 2> Command1 {}; // previous and next page
    QLabel* Label5 = nullptr;
    std::array<QLineEdit*, 2> StartNo {}; // first and last number on the page
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label1 = nullptr;                // file count
    std::array<QPushButton*, 2> Command6 {}; // smaller, larger
    QCheckBox* Check2 = nullptr;             // 高速
    QCheckBox* Check1 = nullptr;             // 自動
    QLabel* Label3 = nullptr;
    QLineEdit* WSIZE = nullptr;
    PictureCanvas* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    std::array<QLabel*, 2> maxsize {};
    QLabel* Label4 = nullptr;
    QComboBox* Combo1 = nullptr;             // right-click action
    std::array<QPushButton*, 2> Command2 {}; // copy, move
    QToolButton* Command3 = nullptr;         // recycle
    QPushButton* Command4 = nullptr;         // browser catalogue
    std::array<QPushButton*, 2> Command5 {}; // select all, clear
    QPushButton* RePaintCmd = nullptr;
    QPushButton* printButton = nullptr; // 印刷
    QPushButton* DownLoad = nullptr;
    QPushButton* settingsButton = nullptr; // 設定
    QPushButton* exitButton = nullptr;     // 終了

    CopyPanel* Frame2 = nullptr; // copy destination panel, and its controls:
    QComboBox* Combo2 = nullptr;
    QPushButton* Command9 = nullptr;
    QLabel* msg_filename = nullptr;
    std::array<QPushButton*, 2> Command11 {};

    AttributesPanel* Frame1 = nullptr; // attributes panel, and its controls:
    std::array<QCheckBox*, 3> Attr {};
    std::array<QPushButton*, 2> Command10 {};

    QMenu* popmenu = nullptr;
    std::array<QAction*, IndexOf(ImageAction::Menu)> menu {}; // every action but the menu itself
    QAction* menu_cancel = nullptr;
};

class MAINFORM : public QWidget {
    Q_OBJECT
public:
    // Creating the window is its load: settings read, lists on the start folder.
    explicit MAINFORM(QWidget* parent = nullptr);
    ~MAINFORM() override;

    // What the commands work on: the browser model, the settings, the window's requests.
    BrowserContext& context();
    // The folder, its listing and selection, the page, the size and the painting.
    BrowserModel& model() { return model_; }
    const BrowserModel& model() const { return model_; }

    StartupPhase startupPhase() const { return model_.startupPhase(); }
    // Starts on this folder instead of the stored one and, when files are
    // named, selects them and shows the first one's page once the folder is
    // listed. A file of a type the settings hide is offered to be shown: Yes
    // ticks the type as the settings dialog would. Called before the window
    // is shown.
    void startOn(const QString& folder, const QStringList& files = {});
    bool stretchCapable() const { return model_.stretchCapable(); }
    bool listClickArmed() const { return model_.listClickArmed(); }
    bool shiftHeld() const { return model_.shiftHeld(); }

    // Asks before ending the program; on Yes saves the settings and ends it.
    void ConfirmExit();

    // The folder list's path has changed: re-read the files, first page, paint.
    void FolderChanged();
    // Click on 上: the folder list moves to the parent folder.
    void GoParentFolder();

    // Paints the current page of thumbnails (cells appear one per event-loop turn).
    void PaintPage();
    // Draws one entry's frame in the colour of its selected flag, and its caption.
    void DrawCellFrame(int index);
    // Cells that fit the picture area at the current size.
    int CountCells() const;
    // Chooses the thumbnail size from the number of files.
    void FitSizeToCount();
    // Whether a page is being painted (the refresh button is disabled meanwhile).
    bool painting() const { return model_.painting(); }

    // The page buttons (0 previous, 1 next) and size buttons (0 smaller, 1 bigger).
    void PageCommand(int index);
    void SizeCommand(int index);
    // F5: re-read drive, folder and file lists and paint from the first thumbnail.
    void RefreshCommand();
    // Select all (0) or clear (1).
    void SelectCommand(int index);

    // F6: the print dialog, modal, when the folder has pictures.
    void OpenPrintDialog();

    // Runs one right-click action on one file.
    void RunImageAction(int action, const QString& path);

    // The values of the last paint.
    int paintedWidth() const { return model_.paintedWidthTwips(); }
    int cellsPerPage() const { return model_.cellsPerPage(); }
    int shownCount() const { return model_.shownCount(); }
    GridMetrics currentMetrics() const { return model_.metrics(); }

    // Writes pictorn.ini from the record and this window's state.
    void SaveSettings();

signals:
    // A right-click action was asked for; emitted before it runs.
    void imageActionRequested(int action, const QString& path);
    // The page painting ended, complete or stopped.
    void pagePainted(bool complete);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MainFormContext;
    friend struct testing::MainFormAccess;
    MainFormControls& controls() { return c_; }

    void buildControls();
    void placeControls();
    void connectControls();
    void connectModel();
    void showPage();
    void connectFileCommands();
    void load();
    void applyBackColor();
    void setLargestWindow(QSize twips);
    void runStartupStep();
    void dragSelection();
    void copyDroppedFiles(const QStringList& paths);
    void showStartFile();
    void applyResizeLayout();
    bool followFrame();
    StoredWindowState storedWindowState() const;

    void gridMousePressed(Qt::MouseButton button, QPoint position);
    void connectGrid();
    void gridKeyPressed(Qt::Key key);
    void toggleSelection(int index);
    void viewEntry(int index);
    std::optional<QString> existingPathOf(int index);
    void showWaitCursor(bool show);
    bool receivesKeysFor(QObject* watched) const;
    QWidget* keyTarget();
    void closeOwnPopup();
    bool handleKeyPress(const QKeyEvent& key);
    bool handleBoxEvent(QObject* watched, QEvent* event);

    BrowserModel model_;
    MainFormControls c_;
    std::unique_ptr<MainFormContext> context_;
    QStringList startFiles_;         // selected when the start-up lists the folder
    std::optional<int> pressedCell_; // the file whose thumbnail the left button went down on
    QString menuPath_;               // the right-clicked file while the action menu is open
    // The grid's keyboard cursor.
    std::unique_ptr<GridCursor> gridCursor_;
    // Where the focus was when the grid's cursor keys turned the page: the
    // grid takes it back from there once the page is painted.
    std::optional<QPointer<QWidget>> focusAfterTurn_;
    bool startupStepQueued_ = false;
    bool waitCursorShown_ = false;
    // The frame the window manager draws around the window, as last seen, and
    // the last size snapped up to the minimum: what was asked and what was set.
    std::optional<QSize> frame_;
    struct Snap {
        QSize asked, set;
    };
    std::optional<Snap> snap_;
    // The maximised size the start-up restore leaves, and how long ago it asked.
    std::optional<QSize> restoringFrom_;
    QElapsedTimer restoreClock_;
    // How long start-up has waited for the window manager to size a window it
    // does not maximise.
    QElapsedTimer managerClock_;
    static constexpr int RestoreWaitMs = 1000;
    static constexpr int RestorePollMs = 20;
};

} // namespace pictorn
