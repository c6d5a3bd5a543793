/*
 * Answers a request for the settings with the program's one shared record.
 */
#include "base/BrowserContext.h"

#include "base/AppSettings.h"

namespace pictorn {

AppSettings& BrowserContext::settings() const
{
    return GlobalSettings();
}

} // namespace pictorn
