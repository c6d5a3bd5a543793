/*
 * Builds HTML pages from the whole folder or from one picture and has the desktop open them. Both
 * kinds use the same Img.html in the program folder. The catalogue first asks for a column count
 * and a width, and ends without writing when either answer yields no number.
 */
#include "actions/HtmlExports.h"

#include "base/BrowserContext.h"

#include "actions/LinkOpen.h"
#include "base/AppSettings.h"
#include "base/FolderListing.h"
#include "base/HtmlPages.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompt.h"

namespace pictorn {
namespace {

QString PageFile()
{
    return ProgramFolderFile(QStringLiteral("Img.html"));
}

} // namespace

void ShowFolderCatalogue(const BrowserContext& context, QWidget* parent)
{
    const FolderListing& listing = context.listing();
    if (listing.count() == 0)
        return;

    Prompt& prompt = CurrentPrompt();
    const auto columnsAnswer = prompt.input(parent, QStringLiteral("何列で表示しますか？（１～１０）"),
        QStringLiteral("1"));
    // A cancelled box is read as an empty answer, so CatalogueColumns alone decides whether to go
    // on.
    const auto columns = CatalogueColumns(columnsAnswer.value_or(QString()));
    if (!columns)
        return;
    const auto widthAnswer = prompt.input(parent,
        QStringLiteral("画像のサイズ［幅］を指定する場合はサイズ（０～１０００）を\r\n"
                       "入力して下さい。 ０を指定した場合は実寸で表示します。"),
        QStringLiteral("0"));
    const auto width = CatalogueWidth(widthAnswer.value_or(QString()));
    if (!width)
        return;

    CatalogueRequest request;
    request.folderPath = listing.folderPath();
    // Takes in each file of the listing, selected or not, in listing order; the folder path is
    // carried once beside the names.
    for (int i = 0; i < listing.count(); ++i)
        request.names << listing.name(i);
    request.columns = *columns;
    request.width = *width;
    request.backColor = context.settings().BrowserBackColor;
    // The page is opened even when it could not be written: the browser then
    // shows the older page or its own error.
    WritePage(PageFile(), CatalogueLines(request), true);
    ShellOpen(PageFile());
}

void ShowImagePage(const BrowserContext& context, const QString& path)
{
    WritePage(PageFile(), SingleImagePageLines(path, context.settings().BrowserBackColor), false);
    ShellOpen(PageFile());
}

} // namespace pictorn
