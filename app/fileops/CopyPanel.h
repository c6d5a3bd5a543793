#pragma once

// The copy panel (Frame2): copies or moves the selected files into a folder
// chosen from the destination history in Combo2. The main window owns it and
// shows it over the file list and the thumbnail area.

#include <array>

#include <QGroupBox>
#include <QPointer>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace pictorn {

class BrowserContext;

enum class CopyMode { Copy = 0, Move = 1 };

class CopyPanel final : public QGroupBox {
    Q_OBJECT
public:
    // The panel's controls, by the names the window's layout table uses.
    struct Controls {
        QComboBox* Combo2 = nullptr;              // destination history
        QPushButton* Command9 = nullptr;          // 参照
        QLabel* msg_filename = nullptr;           // the file being copied
        std::array<QPushButton*, 2> Command11 {}; // 実行, ｷｬﾝｾﾙ
    };

    // Hidden at first; its buttons are wired to the commands below.
    CopyPanel(BrowserContext& context, QWidget* parent);

    const Controls& controls() const { return c_; }

    // F1 / F2: opens the panel in the mode, or says that nothing is selected.
    void open(CopyMode mode);
    // 参照: asks for a destination folder and selects it in the history.
    void browseDestination();
    // 実行: starts copying or moving the selected files, one per event-loop
    // turn; the panel closes when all are done. A second request meanwhile is ignored.
    void execute();
    // ｷｬﾝｾﾙ, and the end of every execution.
    void dismiss();
    // Whether a copy or move started from the panel is still running.
    bool busy() const { return !job_.isNull(); }

    // The destination history, first entry first (kept in pictorn.ini).
    QStringList destinations() const;
    void setDestinations(const QStringList& destinations);

private:
    CopyMode mode() const;
    void finished(CopyMode mode, int historyIndex, const QString& destination, int done, int asked);

    BrowserContext& context_;
    Controls c_;
    QPointer<QObject> job_;
};

// The history after an operation into destination from entry selected: the
// entries before it move one place down over it, destination goes first.
QStringList PromoteDestination(QStringList history, int selected, const QString& destination);

// The completion messages: done of asked files copied (also by a drop) or
// moved, with a second line for the files that stayed behind.
QString CopyResultText(int done, int asked);
QString MoveResultText(int done, int asked);

} // namespace pictorn
