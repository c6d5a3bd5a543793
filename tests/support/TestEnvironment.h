#pragma once

// Every test gets its own temporary folder, configuration folder and program
// folder, so nothing it writes leaks into another test or the user's home.

#include <QString>

#include <gtest/gtest.h>

#include "TempFolder.h"

namespace pictorn::testing {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh folder for this test's files.
    QString tempPath(const QString& name = {}) const;
    // Where the program keeps pictorn.ini during this test.
    QString programFolder() const { return tempPath(QStringLiteral("program")); }
    // Writes a file with the given bytes and returns its path.
    QString writeFile(const QString& relativePath, const QByteArray& bytes) const;
    QByteArray readFile(const QString& path) const;

private:
    TempFolder dir_;
};

// A sample file of the test data folder (see TestDataDir.h).
QString TestDataPath(const QString& relativePath);

} // namespace pictorn::testing
