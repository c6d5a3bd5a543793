// Qt's standard buttons and pickers speak Japanese, as the program does.

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ui/QtTranslations.h"

namespace pictorn {
namespace {

QStringList LabelTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(QtTranslationsTest, StandardButtonsAndPickersAreJapanese)
{
    ASSERT_TRUE(InstallQtJapanese(*qApp)) << "qtbase_ja is missing (qt6-translations-l10n)";

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("キャンセル")));

    QFileDialog files(nullptr, {}, {}, {});
    files.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList fileLabels = LabelTexts(files);
    EXPECT_TRUE(fileLabels.contains(QStringLiteral("ファイル名(&N):"))) << fileLabels.join(u'|').toStdString();

    // The type column of the pickers names a folder in Japanese too.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("フォルダー"));

    QColorDialog colours;
    const QStringList colourLabels = LabelTexts(colours);
    EXPECT_TRUE(colourLabels.contains(QStringLiteral("基本カラー(&B)"))) << colourLabels.join(u'|').toStdString();
}

} // namespace
} // namespace pictorn
