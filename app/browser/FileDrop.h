#pragma once

// Lets a widget take files dropped from a file manager: local files from
// another folder than the one shown are accepted as a copy; anything else
// (text, remote URLs, the shown folder's own files) is refused, so the
// pointer says so before the button is let go.

#include <functional>

#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;

namespace pictorn {

class FileDropFilter final : public QObject {
    Q_OBJECT
public:
    // Watches target (owned by it); currentFolder names the folder shown.
    FileDropFilter(QWidget* target, std::function<QString()> currentFolder);

    // The local paths a drop would copy into folder.
    static QStringList DroppablePaths(const QMimeData& data, const QString& folder);

signals:
    // Emitted after the drop has been answered, from the event loop.
    void dropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QString()> currentFolder_;
    bool dragAcceptable_ = false; // what the drag in progress was found to carry
};

} // namespace pictorn
