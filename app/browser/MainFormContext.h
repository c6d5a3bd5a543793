#pragma once

// The main window seen as the commands see it (BrowserContext): its folder
// list, file list, page numbers and refresh button behind plain operations.

#include "base/BrowserContext.h"

namespace pictorn {

class MAINFORM;

class MainFormContext final : public BrowserContext {
    Q_OBJECT
public:
    explicit MainFormContext(MAINFORM& form);

    QString currentFolder() const override;
    FolderListing& listing() override;
    const FolderListing& listing() const override;
    PageRange pageRange() const override;
    QString filePattern() const override;
    void setFilePattern(const QString& pattern) override;
    QSize largestWindowTwips() const override;
    bool painting() const override;

    void showFolder(const QString& folder) override;
    void reloadFolderTree() override;
    void listAgain() override;
    void refresh() override;
    void refreshSoon() override;
    void allowRepaint() override;
    void paintPage() override;
    void drawCellFrame(int index) override;
    void selectAll(bool selected) override;
    void showAttributes(const QString& path, const QString& caption) override;
    void saveSettings() override;

private:
    MAINFORM& form_;
};

} // namespace pictorn
