#include "base/BrowserContext.h"

#include "core/AppSettings.h"

namespace pictorn {

AppSettings& BrowserContext::settings() const
{
    return GlobalSettings();
}

} // namespace pictorn
