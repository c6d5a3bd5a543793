#pragma once

class QWidget;

namespace pictorn {

class BrowserContext;

// F7: asks for a page's address, lets gleanix download its images into the
// folder shown, and refreshes the view once the user says it has finished.
void RunDownloadCommand(BrowserContext& context, QWidget* parent);

} // namespace pictorn
