/*
 * Starts the external program configured for a picture's type, with the picture as its one
 * argument. The type key picks a slot in the settings' program list; an empty slot leads through
 * the settings form first, and the launch goes ahead only when the slot then holds a path that
 * exists.
 */
#include "actions/AppLaunch.h"

#include "base/ActionRules.h"
#include "base/AppSettings.h"
#include "base/BrowserContext.h"
#include "base/Paths.h"
#include "platform/Processes.h"
#include "platform/Prompt.h"
#include "platform/ShortPath.h"
#include "settings/SetForm.h"

namespace pictorn {

void LaunchAssociatedApp(BrowserContext& context, QWidget* parent, const QString& path)
{
    const int slot = AppSlotForTypeKey(HandlingTypeKey(NameOfPath(path), context.settings().ShowExtra));
    if (context.settings().AppPaths[slot].isEmpty()) {
        CurrentPrompt().message(parent, QStringLiteral("アプリケーションが設定されていません"));
        OpenSetForm(context, parent, true);
    }
    // Read again, since the slot may have been filled while the form was open.
    const QString application = context.settings().AppPaths[slot];
    if (application.isEmpty())
        return;
    if (!FileExists(application)) {
        CurrentPrompt().message(parent, QStringLiteral("アプリケーションが見つかりません --- ") + application);
        return;
    }
    // The document is one argument of a list, so no name can become a command.
    const QString document = ShortPathName(path);
    StartProgram(application, { document.isEmpty() ? path : document });
}

} // namespace pictorn
