#pragma once

// Looks into printed PDF files with poppler's tools: the page count and a
// page rendered to an image.

#include <QImage>
#include <QString>

namespace pictorn::testing {

// pdfinfo's page count; -1 when the file is no readable PDF.
int PdfPageCount(const QString& path);

// The page (from 1) rendered by pdftoppm at pixelsPerMm; a null image on failure.
QImage RenderPdfPage(const QString& path, int page, double pixelsPerMm);

} // namespace pictorn::testing
