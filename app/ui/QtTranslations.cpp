#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace pictorn {
namespace {

// Texts of Qt's that its Japanese catalogue leaves in English: the type column
// of the file and folder pickers ("Folder"), which names what an entry is.
class MissingQtJapanese final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
        int /*n*/) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || !sourceText)
            return {};
        static const struct {
            const char* english;
            const char* japanese;
        } texts[] = {
            { "Folder", "フォルダー" },
            { "Drive", "ドライブ" },
            { "Shortcut", "ショートカット" },
            { "Unknown", "不明" },
        };
        for (const auto& text : texts) {
            if (qstrcmp(sourceText, text.english) == 0)
                return QString::fromUtf8(text.japanese);
        }
        return {};
    }
};

} // namespace

bool InstallQtJapanese(QCoreApplication& application)
{
    QCoreApplication::installTranslator(new MissingQtJapanese(&application));
    // Owned by the application: it must live as long as texts are translated.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace pictorn
