// GoogleTest entry point with the GUI application that fonts and painting need.

// Qt
#include <QGuiApplication>

// GoogleTest
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Listing the tests happens without the test environment; it is headless too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
