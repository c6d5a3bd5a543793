// Qt's standard buttons and pickers speak Japanese, as the program does.

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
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
    // findChildren searches at every depth, so labels inside nested panels count too.
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(QtTranslationsTest, StandardButtonsAndPickersAreJapanese)
{
    // Must come before the dialogs are built, because they take their texts as they are created.
    ASSERT_TRUE(InstallQtJapanese(*qApp)) << "qtbase_ja is missing (qt6-translations-l10n)";

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    // Only the start is compared, as a shortcut such as (&Y) may follow the word.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("はい")));
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("いいえ")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("キャンセル")));

    QFileDialog files(nullptr, {}, {}, {});
    // A native dialog would have no QLabel children to read.
    files.setOption(QFileDialog::DontUseNativeDialog);
    const QStringList fileLabels = LabelTexts(files);
    EXPECT_TRUE(fileLabels.contains(QStringLiteral("ファイル名(&N):"))) << fileLabels.join(u'|').toStdString();

    // The type column of the pickers names a folder in Japanese too.
    QTemporaryDir parent;
    ASSERT_TRUE(QDir(parent.path()).mkdir(QStringLiteral("sub")));
    QFileIconProvider icons;
    QFileSystemModel model;
    model.setIconProvider(&icons); // as the file dialog does
    // The model reads folders in a thread of its own. The spy exists before setRootPath so that
    // the signal cannot be missed, and the row count below holds only after it.
    QSignalSpy loaded(&model, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = model.setRootPath(parent.path());
    ASSERT_TRUE(loaded.wait());
    ASSERT_EQ(model.rowCount(root), 1);
    // Column 2 is the model's type column, after name and size.
    EXPECT_EQ(model.index(0, 2, root).data().toString(), QStringLiteral("フォルダー"));

    QColorDialog colours;
    const QStringList colourLabels = LabelTexts(colours);
    EXPECT_TRUE(colourLabels.contains(QStringLiteral("基本カラー(&B)"))) << colourLabels.join(u'|').toStdString();
}

} // namespace
} // namespace pictorn
