#pragma once

namespace pictorn {

class MAINFORM;

// F7: asks for a page's address, lets gleanix download its images into the
// folder shown, and refreshes the view once the user says it has finished.
void RunDownloadCommand(MAINFORM& form);

} // namespace pictorn
