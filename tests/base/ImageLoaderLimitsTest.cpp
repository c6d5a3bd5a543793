// What the loader refuses before it spends memory on a file.

#include <QFile>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "base/ImageFile.h"

namespace pictorn {
namespace {

class ImageLoaderLimitsTest : public testing::AppTest {};

TEST_F(ImageLoaderLimitsTest, HugeFileThatStartsLikeAMetafileIsNotReadIntoMemory)
{
    QFile sample(testing::TestDataPath(QStringLiteral("wmf/arrow01.wmf")));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QString path = writeFile(QStringLiteral("huge.wmf"), sample.readAll());
    ASSERT_TRUE(ImageFile::Open(path));

    // Sparse, so the test costs no disk; read whole it would cost 300 MB of memory.
    QFile huge(path);
    ASSERT_TRUE(huge.resize(qint64(300) << 20));
    EXPECT_FALSE(ImageFile::Open(path));
}

} // namespace
} // namespace pictorn
