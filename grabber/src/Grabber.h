#pragma once

// One run of gleanix: read a page, collect its images, download them.

#include <string>
#include <vector>

namespace gleanix {

class HttpSession;
class PageCollector;

enum ExitCode : int {
    kExitDone = 0,
    kExitUsage = -1,
    kExitNoClient = -2,
    kExitNoConnection = -9,
};

// The whole run for the command-line arguments (without the program name):
// URL, FOLDER and an optional PROXY. Returns the exit code.
int Run(const std::vector<std::string>& args);

// Reads the page and hands it to the collector; 0 when the page was read,
// -2 when it cannot be opened.
int ScanPage(HttpSession& http, const std::string& pageUrl, PageCollector& collector);

// Fetches one image into the folder; 0 done, -1 the URL cannot be opened,
// -2 the file cannot be created or written.
int DownloadImage(HttpSession& http, const std::string& url, const std::string& folder);

} // namespace gleanix
