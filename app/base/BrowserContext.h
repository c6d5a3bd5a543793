#pragma once

// What the main window's commands work on, without the window: the folder
// shown, its listing with the selection, the page of thumbnails on show and
// the settings record, and the few things a command asks the window to do.
// The window implements it; commands, actions, dialogs and printing receive
// it (and a parent widget for their boxes) instead of the window itself.

#include <QObject>
#include <QSize>
#include <QString>

#include "base/FolderListing.h"

namespace pictorn {

struct AppSettings;

// The numbers of the first and last thumbnail on the page, counted from 1;
// both 0 when the folder shows none.
struct PageRange {
    int first = 0;
    int last = 0;
};

class BrowserContext : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The folder the folder list shows.
    virtual QString currentFolder() const = 0;
    // Its image files as listed, with their selected flags.
    virtual FolderListing& listing() = 0;
    virtual const FolderListing& listing() const = 0;
    virtual PageRange pageRange() const = 0;
    // The wildcards the file list shows ("*.BMP;*.JPG").
    virtual QString filePattern() const = 0;
    virtual void setFilePattern(const QString& pattern) = 0;
    // The settings record (pictorn.ini).
    AppSettings& settings() const;
    // The largest window a picture may open in, in twips.
    virtual QSize largestWindowTwips() const = 0;
    // Whether a page of thumbnails is being painted.
    virtual bool painting() const = 0;

    // The folder list moves to the folder, re-reads its tree, and the file list
    // re-reads the folder.
    virtual void showFolder(const QString& folder) = 0;
    // Re-reads the folder tree where it is (a folder was created).
    virtual void reloadFolderTree() = 0;
    // Lists the current folder again and paints its first page.
    virtual void listAgain() = 0;
    // F5: re-reads drives, folders and files and paints from the first thumbnail.
    virtual void refresh() = 0;
    // F5 once the running command has returned to the event loop.
    virtual void refreshSoon() = 0;
    // Enables 再表示 again: an empty folder leaves it disabled after a refresh.
    virtual void allowRepaint() = 0;
    virtual void paintPage() = 0;
    // Redraws one entry's frame in the colour of its selected flag.
    virtual void drawCellFrame(int index) = 0;
    // Selects (true) or clears every entry and redraws the page's frames.
    virtual void selectAll(bool selected) = 0;
    // Shows the attributes panel for one file, with the caption above its boxes.
    virtual void showAttributes(const QString& path, const QString& caption) = 0;
    // Writes pictorn.ini from the record and the window's state.
    virtual void saveSettings() = 0;
    // The record was changed and stored: emits settingsChanged.
    void settingsStored() { emit settingsChanged(); }

signals:
    // The file list shows another folder, or the same one read again.
    void folderListed(const QString& folder);
    // One entry's selected flag or every flag changed.
    void selectionChanged();
    // The page painting ended, complete or stopped.
    void pagePainted(bool complete);
    // The settings record was changed and stored.
    void settingsChanged();
};

} // namespace pictorn
