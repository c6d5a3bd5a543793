/*
 * Shows one path as an indented list: its ancestors, itself, then its subfolders, with the full
 * path stored as data on the lines. Opening a line and setting the path from code both go through
 * setPath, which checks the folder, rebuilds the lines and then emits pathChanged. Listeners
 * therefore find the new path and lines in place.
 */
#include "browser/FolderList.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

namespace pictorn {
namespace {

constexpr int IndentSpaces = 2;
constexpr int PathRole = Qt::UserRole;

} // namespace

QStringList FolderChain(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    QStringList chain { QStringLiteral("/") };
    QString current;
    // Skipping empty parts makes "/" give just the root entry, with no second empty one.
    for (const QString& part : clean.split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        chain << current;
    }
    return chain;
}

QStringList VisibleSubfolders(const QString& folder)
{
    QDir dir(folder);
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    names.removeIf([](const QString& name) { return name.startsWith(u'.'); });
    return names;
}

FolderList::FolderList(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, &FolderList::openItem);
}

bool FolderList::setPath(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !QDir(folder).isReadable())
        return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    // Both sides are absolute and cleaned, so "/a/b/" matches a shown "/a/b". Returning here also
    // stops a listener that sets the same path again from looping.
    if (clean == path_)
        return true;
    path_ = clean;
    rebuild();
    emit pathChanged();
    return true;
}

// If the folder has vanished, the old lines and path stay as they are. No signal is sent, since
// the path is the same.
void FolderList::refresh()
{
    if (!path_.isEmpty() && QFileInfo(path_).isDir())
        rebuild();
}

void FolderList::rebuild()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    const QStringList chain = FolderChain(path_);
    for (qsizetype depth = 0; depth < chain.size(); ++depth) {
        const QString& folder = chain[depth];
        const QString label = depth == 0 ? folder : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(open, QString(depth * IndentSpaces, u' ') + label, this);
        item->setData(PathRole, folder);
    }
    setCurrentRow(static_cast<int>(chain.size() - 1));

    // One step deeper than the current folder: for "/a/b" the chain has 3 lines indented by 0, 2
    // and 4 spaces, and the subfolders get 6.
    const QString indent(chain.size() * IndentSpaces, u' ');
    for (const QString& name : VisibleSubfolders(path_)) {
        auto* item = new QListWidgetItem(closed, indent + name, this);
        item->setData(PathRole, QDir(path_).filePath(name));
    }
}

// The rebuild deletes the item, so the path is taken out as a string of its own before setPath
// runs.
void FolderList::openItem(QListWidgetItem* item)
{
    if (item)
        setPath(item->data(PathRole).toString());
}

} // namespace pictorn
