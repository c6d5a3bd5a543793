#pragma once

// The listing moved to the base library; this name stays until the thumbnail
// benchmark includes the new one.
#include "base/FolderListing.h"
