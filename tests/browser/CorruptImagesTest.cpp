// A folder of a thousand broken pictures of every listed type (cut short,
// bytes flipped, headers zeroed, absurd declared sizes, empty files) goes
// through the grid page by page, the viewer one by one and a print run to a
// PDF: nothing crashes or hangs, and a picture that cannot be decoded leaves
// its cell empty inside its frame.

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

#include "MainFormDriver.h"
#include "ScriptedPrompt.h"
#include "TestEnvironment.h"
#include "base/FolderListing.h"
#include "base/GridGeometry.h"
#include "browser/FileList.h"
#include "browser/MAINFORM.h"
#include "browser/PictureCanvas.h"
#include "platform/Prompt.h"
#include "printing/PageRenderer.h"
#include "viewer/Form2.h"

namespace pictorn {
namespace {

constexpr int FileCount = 1000;

QByteArray Encoded(const QImage& image, const char* format, bool progressive = false)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

QImage Gradient(QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    }
    return image.convertToFormat(format);
}

// A GIF of 128 colours whose codes never outgrow eight bits: a clear code
// comes before the string table would need a ninth.
QByteArray MakeGif(int width, int height)
{
    QByteArray gif("GIF89a");
    const auto word = [&gif](int value) {
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>((value >> 8) & 0xFF);
    };
    word(width);
    word(height);
    gif += static_cast<char>(0xF6); // global table of 128 entries
    gif += '\0';
    gif += '\0';
    for (int i = 0; i < 128; ++i) {
        gif += static_cast<char>(i * 2);
        gif += static_cast<char>(255 - i * 2);
        gif += static_cast<char>(i);
    }
    gif += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    gif += '\0';
    gif += '\7'; // minimum code size: codes start eight bits wide
    QByteArray codes;
    for (int i = 0; i < width * height; ++i) {
        if (i % 120 == 0)
            codes += static_cast<char>(128); // clear
        codes += static_cast<char>((i % width + i / width) % 128);
    }
    codes += static_cast<char>(129); // end of information
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where each format keeps the sizes a reader trusts, and the value that
// claims an absurd picture.
struct HugeField {
    qsizetype offset;
    int width; // 2 or 4 bytes
    quint32 value;
};

std::vector<HugeField> HugeFieldsOf(const QByteArray& bytes, const QString& extension)
{
    if (extension == u"bmp")
        return { { 18, 4, 0x7FFFFFFF }, { 22, 4, 0x80000001 }, { 2, 4, 0xFFFFFFFF }, { 10, 4, 0x7FFFFFF0 },
            { 28, 2, 0xFFFF }, { 46, 4, 0x7FFFFFFF } };
    if (extension == u"ico")
        return { { 4, 2, 0xFFFF }, { 6 + 8, 4, 0x7FFFFFFF }, { 6 + 12, 4, 0x7FFFFFF0 }, { 22 + 4, 4, 0x7FFFFFFF },
            { 22 + 8, 4, 0x7FFFFFFF } };
    if (extension == u"gif")
        return { { 6, 2, 0xFFFF }, { 8, 2, 0xFFFF }, { 13 + 384 + 5, 2, 0xFFFF }, { 13 + 384 + 7, 2, 0xFFFF },
            { 13 + 384 + 1, 2, 0xFFFF } };
    if (extension == u"wmf") {
        // Placeable header's box and units, the header's sizes, the first record's size.
        return { { 10, 2, 0x7FFF }, { 12, 2, 0x7FFF }, { 14, 2, 0 }, { 22 + 6, 4, 0x7FFFFFFF },
            { 22 + 12, 4, 0x7FFFFFFF }, { 22 + 18, 4, 0x7FFFFFFF }, { 22 + 18, 4, 0 } };
    }
    // JPEG: the frame header's height and width, and the first segment's length.
    std::vector<HugeField> fields { { 4, 2, 0xFFFF } };
    for (qsizetype at = 2; at + 9 < bytes.size();) {
        if (static_cast<uchar>(bytes[at]) != 0xFF)
            break;
        const uchar marker = static_cast<uchar>(bytes[at + 1]);
        const int length = (static_cast<uchar>(bytes[at + 2]) << 8) | static_cast<uchar>(bytes[at + 3]);
        if (marker == 0xC0 || marker == 0xC2) {
            fields.push_back({ at + 5, -2, 0xFFFF });
            fields.push_back({ at + 7, -2, 0xFFFF });
            fields.push_back({ at + 5, -2, 0 });
            break;
        }
        at += 2 + length;
    }
    return fields;
}

void PutField(QByteArray& bytes, const HugeField& field)
{
    const int size = std::abs(field.width);
    for (int i = 0; i < size; ++i) {
        const qsizetype at = field.offset + (field.width < 0 ? size - 1 - i : i); // negative: big-endian
        if (at < bytes.size())
            bytes[at] = static_cast<char>((field.value >> (8 * i)) & 0xFF);
    }
}

// The broken variants of one good file: cuts at many lengths, flipped bytes,
// zeroed headers, absurd sizes.
std::vector<std::pair<QString, QByteArray>> Variants(const QByteArray& good, const QString& extension, int count,
    quint32 seed)
{
    std::vector<std::pair<QString, QByteArray>> out;
    quint32 state = seed * 2654435761u + 1;
    const auto random = [&state](quint32 below) {
        state = state * 1664525u + 1013904223u;
        return below == 0 ? 0u : (state >> 8) % below;
    };
    const qsizetype n = good.size();
    for (const HugeField& field : HugeFieldsOf(good, extension)) {
        QByteArray bytes = good;
        PutField(bytes, field);
        out.emplace_back(QStringLiteral("huge"), bytes);
    }
    for (int zeroed : { 2, 8, 32, 128 })
        out.emplace_back(QStringLiteral("zeroed"), QByteArray(std::min<qsizetype>(zeroed, n), '\0') + good.mid(zeroed));
    while (static_cast<int>(out.size()) < count) {
        const int kind = static_cast<int>(random(3));
        if (kind == 0) {
            // Cut short: the first bytes densely, then anywhere.
            const qsizetype length = random(2) == 0 ? random(static_cast<quint32>(std::min<qsizetype>(n, 96)))
                                                    : random(static_cast<quint32>(n));
            out.emplace_back(QStringLiteral("cut%1").arg(length), good.left(length));
        } else {
            QByteArray bytes = good;
            const int flips = 1 + static_cast<int>(random(8));
            for (int i = 0; i < flips; ++i) {
                // Half of the flips land in the first bytes, where the headers are.
                const qsizetype at = random(2) == 0 ? random(static_cast<quint32>(std::min<qsizetype>(n, 64)))
                                                    : random(static_cast<quint32>(n));
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << random(8)));
            }
            if (kind == 2)
                bytes = bytes.left(n / 2 + random(static_cast<quint32>(n / 2)));
            out.emplace_back(QStringLiteral("flip"), bytes);
        }
    }
    out.resize(count);
    return out;
}

class CorruptImagesTest : public testing::AppTest {
protected:
    // Writes the broken pictures; returns the names of those that are surely
    // no picture at all (empty, or with their first bytes zeroed).
    QStringList makeFolder(const QString& folder)
    {
        QDir().mkpath(folder);
        std::vector<std::pair<QString, QByteArray>> seeds {
            { QStringLiteral("bmp"), Encoded(Gradient({ 40, 30 }), "BMP") },
            { QStringLiteral("bmp"), Encoded(Gradient({ 33, 17 }, QImage::Format_Indexed8), "BMP") },
            { QStringLiteral("ico"), Encoded(Gradient({ 32, 32 }, QImage::Format_ARGB32), "ICO") },
            { QStringLiteral("gif"), MakeGif(40, 30) },
            { QStringLiteral("jpg"), Encoded(Gradient({ 64, 48 }), "JPG") },
            { QStringLiteral("jpg"), Encoded(Gradient({ 64, 48 }), "JPG", true) },
            { QStringLiteral("jpg"), ReadAll(testing::TestDataPath(QStringLiteral("exif-samples/jpg/Canon_40D.jpg"))) },
            { QStringLiteral("jpg"),
                ReadAll(testing::TestDataPath(QStringLiteral("exif-samples/jpg/Fujifilm_FinePix_E500.jpg"))) },
            { QStringLiteral("wmf"), ReadAll(testing::TestDataPath(QStringLiteral("wmf/sample.wmf"))) },
            { QStringLiteral("wmf"), ReadAll(testing::TestDataPath(QStringLiteral("wmf/arrow01.wmf"))) },
        };
        QStringList undecodable;
        int written = 0;
        for (std::size_t s = 0; s < seeds.size(); ++s) {
            const auto& [extension, good] = seeds[s];
            EXPECT_GT(good.size(), 40) << "seed " << s;
            const int share = (FileCount - 2 * static_cast<int>(seeds.size())) / static_cast<int>(seeds.size());
            auto variants = Variants(good, extension, share, static_cast<quint32>(s + 1));
            variants.emplace_back(QStringLiteral("empty"), QByteArray());
            variants.emplace_back(QStringLiteral("good"), good);
            for (const auto& [kind, bytes] : variants) {
                const QString name
                    = QStringLiteral("f%1_%2.%3").arg(written++, 4, 10, QChar(u'0')).arg(kind, extension);
                QFile file(QDir(folder).filePath(name));
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(bytes);
                // Zeroing an icon's first two bytes leaves it whole: they are zero already.
                if (kind == u"empty"
                    || (kind == u"zeroed" && bytes != good && extension != u"wmf" && extension != u"gif"))
                    undecodable << name;
            }
        }
        while (written < FileCount) {
            QFile file(QDir(folder).filePath(QStringLiteral("f%1_empty.gif").arg(written, 4, 10, QChar(u'0'))));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            undecodable << file.fileName().section(u'/', -1);
            ++written;
        }
        return undecodable;
    }

    static void pageDown(MAINFORM& form)
    {
        testing::ControlsOf(form).File1->setFocus();
        testing::TypeKey(form, Qt::Key_PageDown);
    }

    // The thumbnail square of every listed undecodable file on this page holds no picture.
    static void expectEmptyCells(MAINFORM& form, const QStringList& undecodable, int& checked)
    {
        const MainFormControls& c = testing::ControlsOf(form);
        const FolderListing& listing = c.File1->listing();
        const GridMetrics metrics = form.currentMetrics();
        const int columns = metrics.columns(c.Picture1->width());
        const int first = c.StartNo[0]->text().toInt();
        const int last = c.StartNo[1]->text().toInt();
        const QImage& canvas = c.Picture1->canvas();
        const QColor background = canvas.pixelColor(canvas.width() - 1, canvas.height() - 1);
        for (int number = first; number <= last; ++number) {
            if (!undecodable.contains(listing.name(number - 1)))
                continue;
            const QPoint origin = metrics.cellOrigin(number - first, columns);
            const QRect square(origin, QSize(metrics.size, metrics.size));
            bool empty = true;
            for (int y = square.top(); y <= square.bottom() && empty; ++y) {
                for (int x = square.left(); x <= square.right() && empty; ++x)
                    empty = canvas.pixelColor(x, y) == background;
            }
            EXPECT_TRUE(empty) << listing.name(number - 1).toStdString();
            EXPECT_NE(canvas.pixelColor(metrics.frameRects(origin)[0].topLeft()), background)
                << "frame of " << listing.name(number - 1).toStdString();
            ++checked;
        }
    }
};

TEST_F(CorruptImagesTest, GridViewerAndPrintingSurviveAThousandBrokenPictures)
{
    const QString folder = tempPath(QStringLiteral("broken"));
    const QStringList undecodable = makeFolder(folder);
    ASSERT_EQ(QDir(folder).entryList(QDir::Files).size(), FileCount);
    testing::AnsweringPrompt prompt;

    // The grid: small thumbnails, so a page holds many; Page Down to the last page.
    auto form = testing::OpenMainFormOn(programFolder(), folder, { 1000, 700 });
    MainFormControls& c = testing::ControlsOf(*form);
    ASSERT_EQ(c.File1->listing().count(), FileCount);
    c.WSIZE->setText(QStringLiteral("50"));
    form->PaintPage();
    ASSERT_TRUE(testing::WaitForPage(*form));
    int pages = 1;
    int checked = 0;
    expectEmptyCells(*form, undecodable, checked);
    while (c.StartNo[1]->text().toInt() < FileCount && pages < FileCount) {
        const QString before = c.StartNo[0]->text();
        pageDown(*form);
        ASSERT_TRUE(testing::WaitForPage(*form)) << "page " << pages + 1 << " never finished";
        ASSERT_NE(c.StartNo[0]->text(), before) << "Page Down did not move on";
        expectEmptyCells(*form, undecodable, checked);
        ++pages;
    }
    EXPECT_GT(pages, 2);
    EXPECT_EQ(checked, undecodable.size());

    // The viewer, opened on each file as the view action does.
    const FolderListing& listing = c.File1->listing();
    for (int i = 0; i < listing.count(); ++i) {
        Form2 viewer(QSize(12000, 9000), form.get());
        viewer.setWindowTitle(listing.name(i));
        viewer.setProperty("Tag", listing.pathOf(i));
        viewer.loadPicture(listing.pathOf(i));
        viewer.show();
        viewer.controls().Mode->click();
        QCoreApplication::processEvents();
    }

    // A print run of the whole folder into a PDF.
    PrintSettings s;
    s.file_total = listing.count();
    s.hani = { QStringLiteral("1"), QString::number(listing.count()) };
    SetPrintArea(s, 200, 287);
    CalcLayout(s);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = tempPath(QStringLiteral("broken.pdf"));
    printer.setOutputFileName(pdf);
    const int placed = RenderPrintRun({ &printer, [&printer] { return printer.newPage(); } }, s,
        PrintSourceFrom(listing, s));
    EXPECT_GT(placed, 0);
    EXPECT_LE(placed, FileCount);
    EXPECT_TRUE(ReadAll(pdf).startsWith("%PDF"));
}

} // namespace
} // namespace pictorn
