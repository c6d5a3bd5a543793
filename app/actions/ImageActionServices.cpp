#include "actions/ImageActionServices.h"

#include <utility>

#include "base/BrowserContext.h"
#include "fileops/lib_FileCopy.h"

namespace pictorn {
namespace {

ImageActionServices DefaultServices()
{
    ImageActionServices services;
    services.ShellRename = [](QWidget* owner, const QString& source, const QString& target, int flags) {
        return pictorn::ShellRename(owner, source, target, flags);
    };
    services.ShowAttrPanel = [](BrowserContext& context, const QString& path, const QString& caption) {
        context.showAttributes(path, caption);
    };
    return services;
}

} // namespace

ImageActionServices& CurrentImageActionServices()
{
    static ImageActionServices services = DefaultServices();
    return services;
}

ImageActionServices SetImageActionServices(ImageActionServices services)
{
    return std::exchange(CurrentImageActionServices(), std::move(services));
}

} // namespace pictorn
