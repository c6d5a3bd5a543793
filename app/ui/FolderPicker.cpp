/*
 * Opens the prompt's folder box at a root given as decimal text and returns the choice passed
 * through CutAtNul(), or empty text on cancel; PickFolder() merely fixes the root.
 */
#include "ui/FolderPicker.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/FolderRoots.h"
#include "platform/Prompt.h"

namespace pictorn {

QString BrowseFolder(QWidget* owner, const QString& prompt, const QString& root)
{
    const auto chosen = CurrentPrompt().folder(owner, prompt, StartFolderForRoot(static_cast<int>(NumericValue(root))));
    if (!chosen || chosen->isEmpty())
        return {};
    return CutAtNul(*chosen);
}

QString PickFolder(QWidget* owner, const QString& prompt)
{
    return BrowseFolder(owner, prompt, QString::number(RootDesktop));
}

} // namespace pictorn
