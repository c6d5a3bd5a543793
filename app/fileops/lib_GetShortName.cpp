/*
 * Hands the path unchanged to ShortPathName and returns its answer.
 */
#include "fileops/lib_GetShortName.h"

#include "platform/ShortPath.h"

namespace pictorn {

QString ShortPathOf(const QString& path)
{
    return ShortPathName(path);
}

} // namespace pictorn
