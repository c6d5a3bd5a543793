#pragma once

// The main window's part of the commands' context: the requests only the
// window can carry out (its folder list, the attributes panel, the settings
// file with the window's state).

#include "base/BrowserContext.h"

namespace pictorn {

class MAINFORM;

class MainFormContext final : public BrowserContext {
public:
    MainFormContext(BrowserModel& model, MAINFORM& form);

    void showFolder(const QString& folder) override;
    void reloadFolderTree() override;
    void refreshSoon() override;
    void showAttributes(const QString& path, const QString& caption) override;
    void saveSettings() override;

private:
    MAINFORM& form_;
};

} // namespace pictorn
