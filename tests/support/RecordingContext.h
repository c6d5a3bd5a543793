#pragma once

// A stand-in for the main window under the commands: a real browser model on
// a folder (with a settings record of its own), and a record of what the
// commands ask of the window and of the model. Without a window the model's
// start-up never ends, so nothing is painted.

#include <QStringList>

#include "base/AppSettings.h"
#include "base/BrowserContext.h"

namespace pictorn::testing {

namespace detail {
struct ModelHolder {
    AppSettings ownSettings;
    BrowserModel ownModel { ownSettings };
};
} // namespace detail

class RecordingContext final : private detail::ModelHolder, public BrowserContext {
public:
    explicit RecordingContext(const QString& folder, const QString& pattern = QStringLiteral("*.jpg"))
        : BrowserContext(ownModel)
    {
        ownModel.setFilePattern(pattern);
        ownModel.readFolder(folder);
        QObject::connect(&ownModel, &BrowserModel::folderListed, &ownModel,
            [this] { calls << QStringLiteral("folderListed"); });
        QObject::connect(&ownModel, &BrowserModel::treesReloadRequested, &ownModel,
            [this] { calls << QStringLiteral("refresh"); });
        QObject::connect(&ownModel, &BrowserModel::selectionChanged, &ownModel, [this](int index) {
            if (index < 0)
                calls << QStringLiteral("selectAll");
        });
    }

    void showFolder(const QString& folder) override { calls << QStringLiteral("showFolder ") + folder; }
    void reloadFolderTree() override { calls << QStringLiteral("reloadFolderTree"); }
    void refreshSoon() override { calls << QStringLiteral("refreshSoon"); }
    void showAttributes(const QString& path, const QString& caption) override
    {
        calls << QStringLiteral("showAttributes ") + path + QStringLiteral(" ") + caption;
    }
    void saveSettings() override { calls << QStringLiteral("saveSettings"); }

    QStringList calls;
};

} // namespace pictorn::testing
