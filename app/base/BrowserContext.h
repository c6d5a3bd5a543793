#pragma once

// What the main window's commands work on, without the window: the browser
// model (the folder shown, its listing with the selection, the page, the
// painting) with the settings record, and the few things only the window can
// do. Commands, actions, dialogs and printing receive it (and a parent widget
// for their boxes) instead of the window itself.

#include "base/BrowserModel.h"

namespace pictorn {

class BrowserContext {
public:
    explicit BrowserContext(BrowserModel& model)
        : model_(model)
    {
    }
    virtual ~BrowserContext() = default;
    BrowserContext(const BrowserContext&) = delete;
    BrowserContext& operator=(const BrowserContext&) = delete;

    BrowserModel& model() const { return model_; }
    // The folder's image files with their selected flags; changed through the model.
    const FolderListing& listing() const { return model_.listing(); }
    // The settings record (pictorn.ini).
    AppSettings& settings() const { return model_.settings(); }

    // The folder list moves to the folder and re-reads its tree; the folder
    // is read again.
    virtual void showFolder(const QString& folder) = 0;
    // Re-reads the folder tree where it is (a folder was created).
    virtual void reloadFolderTree() = 0;
    // F5 once the running command has returned to the event loop.
    virtual void refreshSoon() = 0;
    // Shows the attributes panel for one file, with the caption above its boxes.
    virtual void showAttributes(const QString& path, const QString& caption) = 0;
    // Writes pictorn.ini from the record and the window's state.
    virtual void saveSettings() = 0;

private:
    BrowserModel& model_;
};

} // namespace pictorn
