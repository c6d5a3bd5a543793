#pragma once

// Draws a print run: the chosen images into cells left to right and rows top
// to bottom, captions under them, a folder-and-page line on top of each page.
// One drawing path for any paint device (a printer, a PDF writer, a recording
// device in tests); it works in millimetres from the device's origin.

#include <functional>
#include <vector>

#include <QString>

#include "base/PrintLayout.h"

class QPaintDevice;

namespace pictorn {

class FolderListing;

// The images of one run: a folder, its file names and the positions to place.
struct PrintSource {
    QString folder;
    std::vector<QString> names;
    std::vector<int> positions; // indexes into names, in printing order
};

// The images the settings choose: the selected entries in list order, or the range.
PrintSource PrintSourceFrom(const FolderListing& listing, const PrintSettings& s);

// Where pages go: a paint device and how to start its next page.
struct PageTarget {
    QPaintDevice* device = nullptr;
    std::function<bool()> newPage;
};

struct RenderOptions {
    double screenDpi = 96;       // the resolution of the work bitmap
    bool stretchCapable = true;  // reduced copies without smoothing, as the display does
    std::function<void()> yield; // lets the event queue run once per image
};

// Where the grid starts after centring, in millimetres.
struct GridStart {
    double left = 0;
    double top = 0;
};
GridStart CenteredStart(const PrintSettings& s);

// The folder as the page header names it: a volume root without its trailing separator.
QString HeaderFolder(const QString& folder);

// Draws every image of source with the layout of s; the document starts with
// the first output and is ended before returning. Returns the images placed.
int RenderPrintRun(const PageTarget& target, const PrintSettings& s, const PrintSource& source,
    const RenderOptions& options = {});

} // namespace pictorn
