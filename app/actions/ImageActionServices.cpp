/*
 * Keeps the one replaceable set of functions that the picture actions call, filled with the shell
 * rename on first use. Setting a new set hands back the old one, so a caller can restore it
 * afterwards.
 */
#include "actions/ImageActionServices.h"

#include <utility>

#include "fileops/lib_FileCopy.h"

namespace pictorn {
namespace {

ImageActionServices DefaultServices()
{
    ImageActionServices services;
    services.ShellRename = [](QWidget* owner, const QString& source, const QString& target, int flags) {
        return pictorn::ShellRename(owner, source, target, flags);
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
