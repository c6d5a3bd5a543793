/*
 * Checks that ShortPathName gives existing file and folder paths back unchanged, blanks included,
 * and an empty string for a missing one.
 */
#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "platform/ShortPath.h"

namespace pictorn {
namespace {

using ShortPathTest = testing::AppTest;

TEST_F(ShortPathTest, NamesTheSameFileOrNothing)
{
    const QString file = writeFile(QStringLiteral("with blank/a b.jpg"), "x");
    EXPECT_EQ(ShortPathName(file), file);
    EXPECT_EQ(ShortPathName(tempPath(QStringLiteral("with blank"))), tempPath(QStringLiteral("with blank")));
    // Qt compares a null QString equal to an empty one, so either result passes.
    EXPECT_EQ(ShortPathName(tempPath(QStringLiteral("missing"))), QString());
}

} // namespace
} // namespace pictorn
