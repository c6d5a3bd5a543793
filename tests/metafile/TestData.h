#pragma once

// Qt
#include <QFile>
#include <QString>

// Local
#include "TestDataDir.h"

namespace pictorn::wmf::testing {

// A file of the WMF corpus in the test data folder.
inline QString TestData(const QString& name)
{
    return QFile::decodeName(pictorn::testdata::Path("wmf/" + QFile::encodeName(name).toStdString()).c_str());
}

} // namespace pictorn::wmf::testing
