// libFuzzer over the shared thumbnail cache's reader: any bytes, placed in
// the cache as the entry of one picture in one size folder, are looked up the
// way the grid looks them up. Beyond not failing, an entry that is accepted
// fits its folder's size, names the picture's URI and the modification time
// asked for, and a picture size it reports has the entry's shape.

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include "TempFolder.h"
#include "base/SharedThumbnails.h"

using namespace pictorn;
namespace shared = sharedthumbnails;

namespace {

// The picture the entries are for; its name needs escaping in its URI.
const QString Picture = QStringLiteral("/photos/[2023] 旅行;#1%.jpg");
constexpr qint64 Modified = 1700000000;
constexpr int BucketCount = sizeof shared::Buckets / sizeof shared::Buckets[0];

QString CacheHome()
{
    static const pictorn::testing::TempFolder folder("thumbnail-fuzz", pictorn::testing::InMemoryFolder());
    return QString::fromStdString(folder.Path().string());
}

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// PNG's CRC-32 of a chunk's type and data.
quint32 ChunkCrc(const uchar* bytes, qsizetype length)
{
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Rewrites the CRC of every chunk that lies within the entry, so that changed
// text, sizes and times reach the reader instead of stopping at the checksum.
void FixChunkCrcs(QByteArray& entry)
{
    auto* bytes = reinterpret_cast<uchar*>(entry.data());
    for (qsizetype at = 8; at + 12 <= entry.size();) {
        const qsizetype length = (qsizetype(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8)
            | bytes[at + 3];
        if (length > entry.size() - at - 12)
            return;
        const quint32 crc = ChunkCrc(bytes + at + 4, length + 4);
        uchar* out = bytes + at + 8 + length;
        out[0] = uchar(crc >> 24);
        out[1] = uchar(crc >> 16);
        out[2] = uchar(crc >> 8);
        out[3] = uchar(crc);
        at += 12 + length;
    }
}

QString EntryPath(const shared::Bucket& bucket)
{
    const QByteArray uri = shared::UriOf(QFile::encodeName(Picture));
    return shared::CacheRoot() + u'/' + QLatin1String(bucket.folder) + u'/'
        + QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    qputenv("XDG_CACHE_HOME", QFile::encodeName(CacheHome()));
    for (const shared::Bucket& bucket : shared::Buckets)
        QDir().mkpath(shared::CacheRoot() + u'/' + QLatin1String(bucket.folder));
    ::chmod(QFile::encodeName(CacheHome()).constData(), 0700);
    return 0;
}

// The first byte picks the size folder the entry lies in and the size the
// cell asks for; the rest is the entry, its chunks' checksums made right.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const shared::Bucket& bucket = shared::Buckets[data[0] % BucketCount];
    const int asked = shared::Buckets[(data[0] / BucketCount) % BucketCount].size;
    const QString path = EntryPath(bucket);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        QByteArray entry(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
        FixChunkCrcs(entry);
        file.write(entry);
    }
    const std::optional<shared::Cached> found = shared::Find(Picture, Modified, asked);
    QFile::remove(path);
    if (!found)
        return 0;
    const QImage& image = found->image;
    Require(!image.isNull());
    Require(image.width() <= bucket.size && image.height() <= bucket.size);
    Require(bucket.size >= asked || std::max(image.width(), image.height()) < bucket.size);
    Require(image.text(QStringLiteral("Thumb::URI")) == shared::UriOf(Picture));
    Require(image.text(QStringLiteral("Thumb::MTime")) == QString::number(Modified));
    if (!found->original.isEmpty()) {
        const QSize original = found->original;
        const qint64 crossed = qint64(image.height()) * original.width() - qint64(image.width()) * original.height();
        Require(std::abs(crossed) <= qint64(original.width()) + original.height());
    }
    return 0;
}
