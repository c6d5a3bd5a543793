// Real metafiles: natural size and a coarse likeness to reference renderings.

// STD
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// Qt
#include <QImage>

// GoogleTest
#include <gtest/gtest.h>

// Local
#include "TestData.h"
#include "WmfPicture.h"

namespace pictorn {
namespace {

using wmf::testing::TestData;

struct CorpusFile {
    const char* name;
    // From the placeable box at its units per inch (the reference's size), or
    // the window extent; none where only the drawing gives a size.
    std::optional<QSize> naturalSize;
    // Why the reference cannot be compared with, or nullptr.
    const char* referenceWrong = nullptr;
};

void PrintTo(const CorpusFile& file, std::ostream* out)
{
    *out << file.name;
}

constexpr const char* SymbolGlyphsMissing = "libwmf leaves out the Symbol and MT Extra glyphs (brackets, signs)";

const std::vector<CorpusFile> Corpus = {
    { "2doorvan", QSize(318, 116), "libwmf leaves out the black tyres that the file fills" },
    { "60677", QSize(1693, 1143) },
    { "64716_image1", QSize(61, 41) },
    { "64716_image2", QSize(195, 49) },
    { "64716_image3", QSize(445, 520), "libwmf draws nothing at all for this text-only file" },
    { "Eg", QSize(600, 300) },
    { "anim0002", QSize(395, 364) },
    { "ant", QSize(211, 137) },
    { "arrow01", QSize(169, 158) },
    { "bitblt", std::nullopt, "libwmf ignores the raster operations (AND, OR, XOR, inversions) this file tests" },
    { "cell", QSize(1055, 817) },
    { "clock", QSize(490, 495) },
    { "empty-polygon-close", QSize(1073, 304) },
    { "fjftest", QSize(794, 1123) },
    { "formula1", QSize(222, 41) },
    { "formula2", QSize(175, 61) },
    { "formula3", QSize(656, 58) },
    { "formula4", QSize(245, 70), SymbolGlyphsMissing },
    { "fulltest", QSize(1056, 816) },
    { "p0000001", QSize(4800, 1792), SymbolGlyphsMissing },
    { "p0000016", QSize(8192, 608), SymbolGlyphsMissing },
    { "sample", QSize(302, 271) },
    { "sample2", QSize(300, 129) },
    { "santa", QSize(181, 194) },
    { "test", std::nullopt },
    { "test11", QSize(719, 443) },
    { "testException2.doc-2", std::nullopt },
    { "text", std::nullopt,
        "a page of text only: libwmf ignores SetTextCharExtra and picks other fonts and sizes, so every glyph "
        "lands elsewhere" },
    { "wizard", QSize(490, 642) },
};

// Bounding box of the pixels darker than near-white.
QRect Ink(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    QRect ink;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (line[x] < 224)
                ink = ink.united(QRect(x, y, 1, 1));
        }
    }
    return ink;
}

// The inked part of an image averaged down to a grid of square cells.
QImage Coarse(const QImage& image, QSize grid)
{
    QRect ink = Ink(image);
    if (ink.isEmpty())
        ink = image.rect();
    return image.convertToFormat(QImage::Format_RGB32)
        .copy(ink)
        .scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
    }
    return sum / (a.width() * a.height());
}

class WmfCorpus : public ::testing::TestWithParam<CorpusFile> {};

TEST_P(WmfCorpus, DecodesAtItsNaturalSizeAndLooksLikeTheReference)
{
    const CorpusFile& file = GetParam();
    const auto picture = WmfPicture::FromFile(TestData(QString::fromLatin1(file.name) + QStringLiteral(".wmf")));
    ASSERT_TRUE(picture);
    if (file.naturalSize)
        EXPECT_EQ(picture->naturalSize(), *file.naturalSize);
    EXPECT_FALSE(picture->naturalSize().isEmpty());

    const QImage reference(TestData(QStringLiteral("reference/") + QString::fromLatin1(file.name) + ".png"));
    ASSERT_FALSE(reference.isNull());
    const QImage ours = picture->toImage(reference.size());
    ASSERT_EQ(ours.size(), reference.size());

    const QRect referenceInk = Ink(reference);
    if (file.referenceWrong) {
        EXPECT_FALSE(Ink(ours).isEmpty()) << "draws something; not compared: " << file.referenceWrong;
        return;
    }
    if (referenceInk.isEmpty()) {
        EXPECT_TRUE(Ink(ours).isEmpty()) << "the reference is blank and so must ours be";
        return;
    }
    // Compared where the ink is, so that where libwmf frames the drawing (it
    // fits what is drawn, we keep the file's frame) does not count. Cells are
    // square, 32 along the longer side.
    const double cell = std::max(referenceInk.width(), referenceInk.height()) / 32.0;
    const QSize grid(std::max(1, int(std::lround(referenceInk.width() / cell))),
        std::max(1, int(std::lround(referenceInk.height() / cell))));
    QImage blank(reference.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QImage target = Coarse(reference, grid);
    const double difference = MeanDifference(Coarse(ours, grid), target);
    const double blankDifference = MeanDifference(Coarse(blank, grid), target);
    const double flippedDifference = MeanDifference(Coarse(ours.mirrored(false, true), grid), target);
    // Fonts, anti-aliasing and line widths differ between the renderers by up
    // to about 15 grey levels on average. The two gross faults, drawing
    // nothing and drawing upside down, must each be clearly further away.
    EXPECT_LT(difference, 16.0);
    EXPECT_LT(difference, 0.7 * blankDifference) << "no closer than a blank picture";
    EXPECT_LT(difference, 0.7 * flippedDifference) << "no closer than our picture upside down";
}

INSTANTIATE_TEST_SUITE_P(WmfFiles, WmfCorpus, ::testing::ValuesIn(Corpus),
    [](const ::testing::TestParamInfo<CorpusFile>& info) {
        std::string name = info.param.name;
        const auto notAlphanumeric = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); };
        std::replace_if(name.begin(), name.end(), notAlphanumeric, '_');
        return name;
    });

} // namespace
} // namespace pictorn
