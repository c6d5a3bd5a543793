#include "fileops/FileCommands.h"

#include "browser/MAINFORM.h"

namespace pictorn {

void ConnectFileCommands(MAINFORM&)
{
}

} // namespace pictorn
