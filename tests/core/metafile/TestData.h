#pragma once

// Qt
#include <QString>

namespace pictorn::wmf::testing {

// A file of the shared WMF corpus. PICTORN_TESTDATA_DIR names the corpus when
// set; otherwise the path known when the tests were built is used.
inline QString TestData(const QString& name)
{
    QString root = QString::fromLocal8Bit(qgetenv("PICTORN_TESTDATA_DIR"));
    if (root.isEmpty())
        root = QStringLiteral(PICTORN_WMF_TESTDATA_FALLBACK);
    return root + QStringLiteral("/wmf/") + name;
}

} // namespace pictorn::wmf::testing
