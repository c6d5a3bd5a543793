/*
 * Pins down the text of the HTML pages, the limits on the answers that shape a catalogue, and the
 * bytes that reach the disk. Page text is built as a list of lines, so most tests compare lines
 * without touching a file; only the last test writes, in a temporary folder. Names appear twice in
 * a page, as escaped text and inside a file URL, and the two follow different rules.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include "TestEnvironment.h"
#include "base/HtmlPages.h"

namespace pictorn {
namespace {

// Gives each test a white page and leaves the rest to its arguments. A width of 0 asks for natural
// size, so the cells get no WIDTH attribute.
CatalogueRequest Request(const QString& folder, const QStringList& names, int columns, int width)
{
    CatalogueRequest request;
    request.folderPath = folder;
    request.names = names;
    request.columns = columns;
    request.width = width;
    request.backColor = QStringLiteral("#FFFFFF");
    return request;
}

TEST(HtmlPagesTest, CatalogueWithWidthIsWrittenLineByLine)
{
    const QStringList lines = CatalogueLines(
        Request(QStringLiteral("/pics"), { QStringLiteral("a.jpg"), QStringLiteral("b.gif") }, 1, 200));
    // Compared whole because the spelling is part of the result: with a width the cell has blanks
    // around the first "=", and rows are opened by <TR> but not closed.
    const QStringList expected {
        QStringLiteral("<HTML><TITLE>Pictorn</TITLE>"),
        QStringLiteral("<BODY BGCOLOR=#FFFFFF><CENTER><H2>フォルダ：/pics　　ファイル数：2</H2>"),
        QStringLiteral("<TABLE BORDER=1>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD VALIGN = TOP>a.jpg<BR><IMG SRC='file:///pics/a.jpg' WIDTH=200></TD>"),
        QStringLiteral("<TR>"),
        QStringLiteral("<TD VALIGN = TOP>b.gif<BR><IMG SRC='file:///pics/b.gif' WIDTH=200></TD>"),
        QStringLiteral("</TABLE></CENTER></BODY></HTML>"),
    };
    EXPECT_EQ(lines, expected);
}

TEST(HtmlPagesTest, SevenFilesInThreeColumnsMakeRowsOfThreeThreeAndOne)
{
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    const QStringList lines = CatalogueLines(Request(QStringLiteral("/"), names, 3, 0));
    // Three opening lines, three row marks, seven cells and one closing line.
    ASSERT_EQ(lines.size(), 3 + 3 + 7 + 1);
    QStringList shape;
    // Leaves out the three opening lines and the closing one, so that only row marks and cells
    // make up the shape.
    for (const QString& line : lines.mid(3, lines.size() - 4))
        shape << (line == u"<TR>" ? QStringLiteral("R") : QStringLiteral("c"));
    EXPECT_EQ(shape.join(QString()), QStringLiteral("RcccRcccRc"));
    // A folder at the root gives paths with one separator; natural size has no blanks around "=".
    EXPECT_EQ(lines[4], QStringLiteral("<TD VALIGN=TOP>p1.jpg<BR><IMG SRC='file:///p1.jpg'></TD>"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("ファイル数：7</H2>")));
}

TEST(HtmlPagesTest, QuestionAnswersAreClampedOrEndTheCommand)
{
    struct Case {
        const char* answer;
        std::optional<int> columns;
        std::optional<int> width;
    };
    // Columns are held to 1 to 10 and width to 0 to 1000, so "25" gives 10 columns but a width of
    // 25. An answer that is no number gives no value at all, which differs from the defaults 1 and
    // 0.
    const Case cases[] = {
        { "3", 3, 3 }, { "0", 1, 0 }, { "-5", 1, 0 }, { "25", 10, 25 }, { "-1", 1, 0 }, { "5000", 10, 1000 },
        { "2.5", 2, 2 },   // half to even
        { "99999", 1, 0 }, // too large to convert: the default stays
        { "abc", std::nullopt, std::nullopt }, { "", std::nullopt, std::nullopt }, // also Cancel
    };
    for (const Case& c : cases) {
        const QString answer = QString::fromUtf8(c.answer);
        EXPECT_EQ(CatalogueColumns(answer), c.columns) << c.answer;
        EXPECT_EQ(CatalogueWidth(answer), c.width) << c.answer;
    }
}

TEST(HtmlPagesTest, EveryNameIsEscapedAndItsSourceIsAWorkingFileUrl)
{
    // Each character here breaks something if left as it is: "#" would start a URL fragment, "%"
    // an escape sequence, the apostrophe would end the attribute, and "<" and "&" would be read as
    // markup.
    const QString folder = QStringLiteral("/写真 #1/100%");
    const QString name = QStringLiteral("it's <a&b>.jpg");
    const QStringList lines = CatalogueLines(Request(folder, { name }, 1, 0));
    const QString cell = lines[4];
    EXPECT_TRUE(cell.startsWith(QStringLiteral("<TD VALIGN=TOP>it&#39;s &lt;a&amp;b&gt;.jpg<BR><IMG SRC='")))
        << cell.toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("フォルダ：/写真 #1/100%　　")));

    // The attribute holds no quote or blank of its own and leads back to the file.
    const QRegularExpression source(QStringLiteral("SRC='([^' ]*)'>"));
    const auto match = source.match(cell);
    ASSERT_TRUE(match.hasMatch()) << cell.toStdString();
    // Undoes the HTML escaping as a browser would before it reads the URL.
    const QString url = match.captured(1)
                            .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                            .replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // Strict parsing is needed for the check to mean anything, as the tolerant mode would quietly
    // repair a stray "%".
    EXPECT_EQ(QUrl(url, QUrl::StrictMode).toLocalFile(), folder + u'/' + name);
}

TEST(HtmlPagesTest, SingleImagePageDeclaresTheEncodingItIsWrittenIn)
{
    // The path stays readable in the body, but in the source each UTF-8 byte outside ASCII is
    // percent-encoded, with the slashes kept.
    const QStringList lines = SingleImagePageLines(QStringLiteral("/写真/夕日.jpg"), QStringLiteral("#C0C0C0"));
    const QStringList expected {
        QStringLiteral("<HTML><HEAD>"),
        QStringLiteral("<TITLE>Pictorn</TITLE>"),
        QStringLiteral("<META http-equiv='Content-Type' content='text/html; charset=UTF-8'></HEAD>"),
        QStringLiteral("<BODY BGCOLOR=#C0C0C0>/写真/夕日.jpg<BR><BR>"),
        QStringLiteral("<IMG SRC='file:///%E5%86%99%E7%9C%9F/%E5%A4%95%E6%97%A5.jpg'></BODY></HTML>"),
    };
    EXPECT_EQ(lines, expected);
}

// Separate from HtmlPagesTest because googletest does not let TEST and TEST_F share one suite
// name; the fixture supplies the temporary paths.
class HtmlPageFileTest : public testing::AppTest {};

TEST_F(HtmlPageFileTest, PagesAreUtf8WithCrLfAndTheCatalogueStartsWithAByteOrderMark)
{
    const QString path = tempPath(QStringLiteral("Img.html"));
    ASSERT_TRUE(WritePage(path, { QStringLiteral("<HTML>"), QStringLiteral("フォルダ") }, true));
    // The last line ends in CR LF too, and the mark comes once, ahead of the first line.
    EXPECT_EQ(readFile(path), QByteArray("\xEF\xBB\xBF<HTML>\r\n") + QStringLiteral("フォルダ").toUtf8() + "\r\n");

    ASSERT_TRUE(WritePage(path, { QStringLiteral("<HTML>") }, false));
    EXPECT_EQ(readFile(path), QByteArray("<HTML>\r\n"));

    // A folder that cannot hold the page leaves nothing behind and says so.
    EXPECT_FALSE(WritePage(tempPath(QStringLiteral("missing/Img.html")), { QStringLiteral("x") }, false));
}

} // namespace
} // namespace pictorn
