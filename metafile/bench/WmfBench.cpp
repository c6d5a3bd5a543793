// Speed of the metafile player on the test corpus: parsing, a 100-pixel
// thumbnail and the picture at its natural size.

// STD
#include <vector>

// Qt
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

// Google Benchmark
#include <benchmark/benchmark.h>

// Local
#include "WmfPicture.h"

namespace {

// Loads the .wmf files of one directory and runs them through WmfPicture under Google Benchmark.
// Corpus keeps the bytes for the whole run and all benchmarks share them. The parsing benchmark
// works on those bytes, while the two drawing benchmarks go through RenderCorpus, which parses
// before its timed loop so that only drawing is measured. main must create the Qt application
// before the benchmarks run, because painting depends on it.
std::vector<QByteArray> CorpusBytes()
{
    std::vector<QByteArray> files;
    const QDir dir(QStringLiteral(PICTORN_WMF_BENCH_DIR));
    for (const QString& name : dir.entryList({ QStringLiteral("*.wmf") }, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            files.push_back(file.readAll());
    }
    return files;
}

const std::vector<QByteArray>& Corpus()
{
    // Filled on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<QByteArray> files = CorpusBytes();
    return files;
}

// Every corpus file once per iteration; the counter gives the time per file.
void ParseCorpus(benchmark::State& state)
{
    for (auto _ : state) {
        for (const QByteArray& bytes : Corpus())
            benchmark::DoNotOptimize(pictorn::WmfPicture::FromBytes(bytes));
    }
    state.counters["files"] = benchmark::Counter(double(Corpus().size()),
        benchmark::Counter::kIsIterationInvariantRate);
}

void RenderCorpus(benchmark::State& state, bool thumbnail)
{
    std::vector<pictorn::WmfPicture> pictures;
    for (const QByteArray& bytes : Corpus()) {
        // A file that does not parse is left out here and also from the counter below, which uses
        // the number of pictures.
        if (auto picture = pictorn::WmfPicture::FromBytes(bytes))
            pictures.push_back(*picture);
    }
    for (auto _ : state) {
        for (const pictorn::WmfPicture& picture : pictures) {
            // The thumbnail fits inside 100 x 100 pixels: a 400 x 200 picture is drawn at 100 x
            // 50.
            const QSize size = thumbnail ? picture.naturalSize().scaled(100, 100, Qt::KeepAspectRatio)
                                         : picture.naturalSize();
            benchmark::DoNotOptimize(picture.toImage(size));
        }
    }
    // The count is multiplied by the iterations and divided by the time: 10 pictures in 50
    // iterations over 2 seconds give 250 per second.
    state.counters["files"] = benchmark::Counter(double(pictures.size()),
        benchmark::Counter::kIsIterationInvariantRate);
}

void RenderThumbnails(benchmark::State& state)
{
    RenderCorpus(state, true);
}

void RenderNaturalSize(benchmark::State& state)
{
    RenderCorpus(state, false);
}

BENCHMARK(ParseCorpus)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderThumbnails)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderNaturalSize)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the variable while the application object is constructed, so it is set first; a
    // platform the caller chose is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
