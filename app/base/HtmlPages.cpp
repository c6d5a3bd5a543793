/*
 * Builds the lines of two browser pages, reads the answers that shape the catalogue, and writes
 * the lines to disk. Names and paths pass through HtmlText, or through FileUrlAttribute when they
 * become an image source.
 */
#include "base/HtmlPages.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <QUrl>

#include "base/Numbers.h"
#include "base/Paths.h"
#include "base/TextFile.h"

namespace pictorn {
namespace {

// The questions' answers are 16-bit numbers; one that does not fit keeps the default.
std::optional<int> AnswerInRange(const QString& answer, int whenTooLarge, int lowest, int highest)
{
    if (!IsNumeric(answer))
        return std::nullopt;
    // Three outcomes: no number ends the command, a number beyond 16 bits gives whenTooLarge, and
    // the rest is clamped. For the columns, 50 becomes 10 but 40000 becomes 1.
    const auto number = WholeNumber(answer, std::numeric_limits<std::int16_t>::min(),
        std::numeric_limits<std::int16_t>::max());
    const int value = number ? static_cast<int>(*number) : whenTooLarge;
    return std::clamp(value, lowest, highest);
}

} // namespace

QString HtmlText(const QString& text)
{
    // toHtmlEscaped leaves the apostrophe alone, yet the attributes here are single-quoted and
    // would end at one. It is replaced last, since escaping afterwards would spoil the "&" of
    // "&#39;".
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

QString FileUrlAttribute(const QString& path)
{
    // Encoding for the URL comes first and turns "#" into "%23"; the "&" and apostrophe it leaves
    // in a path are then escaped for HTML.
    return HtmlText(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
}

QStringList SingleImagePageLines(const QString& path, const QString& backColor)
{
    return {
        QStringLiteral("<HTML><HEAD>"),
        QStringLiteral("<TITLE>Pictorn</TITLE>"),
        QStringLiteral("<META http-equiv='Content-Type' content='text/html; charset=UTF-8'></HEAD>"),
        QStringLiteral("<BODY BGCOLOR=") + backColor + u'>' + HtmlText(path) + QStringLiteral("<BR><BR>"),
        QStringLiteral("<IMG SRC='") + FileUrlAttribute(path) + QStringLiteral("'></BODY></HTML>"),
    };
}

QStringList CatalogueLines(const CatalogueRequest& request)
{
    // Unlike the single-image page, this one declares no character set, so it depends on
    // WritePage's byte-order mark.
    QStringList lines {
        QStringLiteral("<HTML><TITLE>Pictorn</TITLE>"),
        QStringLiteral("<BODY BGCOLOR=") + request.backColor + QStringLiteral("><CENTER><H2>フォルダ：")
            + HtmlText(request.folderPath) + QStringLiteral("　　ファイル数：") + QString::number(request.names.size())
            + QStringLiteral("</H2>"),
        QStringLiteral("<TABLE BORDER=1>"),
    };
    int column = 0;
    for (const QString& name : request.names) {
        // Five names in 2 columns open rows before the first, third and fifth. Rows need no
        // closing tag in HTML. columns must be at least 1.
        if (column == request.columns)
            column = 0;
        if (column == 0)
            lines << QStringLiteral("<TR>");
        const QString source = FileUrlAttribute(JoinPath(request.folderPath, name));
        // Without a WIDTH the browser uses the picture's natural size.
        if (request.width == 0) {
            lines << QStringLiteral("<TD VALIGN=TOP>") + HtmlText(name) + QStringLiteral("<BR><IMG SRC='") + source
                    + QStringLiteral("'></TD>");
        } else {
            lines << QStringLiteral("<TD VALIGN = TOP>") + HtmlText(name) + QStringLiteral("<BR><IMG SRC='") + source
                    + QStringLiteral("' WIDTH=") + QString::number(request.width) + QStringLiteral("></TD>");
        }
        ++column;
    }
    lines << QStringLiteral("</TABLE></CENTER></BODY></HTML>");
    return lines;
}

std::optional<int> CatalogueColumns(const QString& answer)
{
    return AnswerInRange(answer, 1, 1, 10);
}

std::optional<int> CatalogueWidth(const QString& answer)
{
    // A number beyond 16 bits gives 0, the natural size, whereas 5000 is cut to 1000.
    return AnswerInRange(answer, 0, 0, 1000);
}

bool WritePage(const QString& path, QStringList lines, bool byteOrderMark)
{
    // lines is a copy, so the caller's list stays unmarked.
    if (byteOrderMark && !lines.isEmpty())
        lines.first().prepend(QChar(0xFEFF));
    return WriteTextLines(path, lines);
}

} // namespace pictorn
