// One QApplication on the offscreen platform for every widget test.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "FixedVolumes.h"
#include "ScriptedPrompt.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    // Thumbnails the tests make go to a cache of their own, not the user's.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    // A question no test scripted fails that test instead of waiting on a real dialog.
    pictorn::testing::ScriptedPrompt unscripted;
    // The drive list shows the same volumes on every machine.
    pictorn::testing::FixedVolumes knownVolumes(pictorn::testing::KnownVolumes());
    return RUN_ALL_TESTS();
}
