// The crypto workbench form: its lists, the string commands the request path relies on, and the file
// commands driven through their (covered) buttons.
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>

#include "engines/algorithms.h"
#include "fixture.h"

namespace {

using Workbench = FormsTest;

QStringList Items(const QComboBox* List) {
    QStringList items;
    for (int i = 0; i < List->count(); ++i) items << List->itemText(i);
    return items;
}

TEST_F(Workbench, ListsAreSortedWithTheFirstItemSelected) {
    TMainFrm& w = *forms->MainFrm;
    EXPECT_EQ(Items(w.CAlgorithmCBx), (QStringList{"Blowfish", "Cast128", "Gost", "IDEA", "Misty1", "Rijndael", "Twofish"}));
    EXPECT_EQ(Items(w.HAlgorithmCBx), (QStringList{"Haval", "RipeMD-160", "SHA1"}));
    EXPECT_EQ(w.CAlgorithmCBx->currentText(), QStringLiteral("Blowfish"));
    EXPECT_EQ(w.HAlgorithmCBx->currentText(), QStringLiteral("Haval"));
    // The objects attached are the form's own, scanned from its components.
    EXPECT_EQ(OwnedCiphers(w.Components()).size(), 7u);
    // Each group is covered by its captioned panel.
    EXPECT_EQ(w.Panel1->text(), QStringLiteral("Panel1"));
    EXPECT_EQ(w.Panel1->geometry(), w.CryptGrp->rect());
    EXPECT_EQ(w.Panel2->geometry(), w.HashGrp->rect());
    EXPECT_EQ(w.CryptGrp->children().last(), w.Panel1);
}

TEST_F(Workbench, StringsEncryptAndDecryptInPlace) {
    TMainFrm& w = *forms->MainFrm;
    const QString lines = QString::fromUtf8("first line\n\nterza riga \xC3\xA8\n");
    w.CStrings->setPlainText(lines);
    w.CPassphraseBox->setText(QStringLiteral("secret"));
    w.CEncryptStrBtn->click();
    const QStringList encrypted = w.CStrings->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(encrypted.size(), 4);
    EXPECT_EQ(encrypted[1], QString());  // an empty line stays empty
    EXPECT_NE(encrypted[0], QStringLiteral("first line"));
    w.CDecryptStrBtn->click();
    EXPECT_EQ(w.CStrings->toPlainText(), lines);
    EXPECT_TRUE(dialogs.Errors.empty());

    // A line that is not Base64 stops the command there: the lines before it are already plain text.
    w.CStrings->setPlainText(lines);
    w.CEncryptStrBtn->click();
    QStringList broken = w.CStrings->toPlainText().split(QLatin1Char('\n'));
    broken[2] = QStringLiteral("abcde");
    w.CStrings->setPlainText(broken.join(QLatin1Char('\n')));
    w.CDecryptStrBtn->click();
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(dialogs.Errors[0], QStringLiteral("Base64: Incorrect string format"));
    EXPECT_EQ(w.CStrings->toPlainText().split(QLatin1Char('\n')).mid(0, 3),
              (QStringList{QStringLiteral("first line"), QString(), QStringLiteral("abcde")}));
}

TEST_F(Workbench, BrowseButtonsFillTheirBoxes) {
    TMainFrm& w = *forms->MainFrm;
    dialogs.FileNames = {QStringLiteral("plain.txt"), QStringLiteral("plain.qmx"), QString()};
    w.CInBrowseBtn->click();
    w.COutBrowseBtn->click();
    w.HInFileBox->setText(QStringLiteral("kept"));
    w.HInBrowseBtn->click();  // cancelled: the box keeps its text
    EXPECT_EQ(w.CInFileBox->text(), QStringLiteral("plain.txt"));
    EXPECT_EQ(w.COutFileBox->text(), QStringLiteral("plain.qmx"));
    EXPECT_EQ(w.HInFileBox->text(), QStringLiteral("kept"));
}

TEST_F(Workbench, FileCommandsReportInInformationBoxes) {
    TMainFrm& w = *forms->MainFrm;
    std::ofstream(QDir(scratch.path()).filePath("plain.txt").toStdString(), std::ios::binary) << "abc";
    w.CInFileBox->setText(QStringLiteral("plain.txt"));
    w.COutFileBox->setText(QStringLiteral("plain.qmx"));
    w.CPassphraseBox->setText(QStringLiteral("pw"));
    w.CEncryptBtn->click();
    EXPECT_EQ(ReadBytes("plain.qmx").size(), 3u + 32u);
    w.CInFileBox->setText(QStringLiteral("plain.qmx"));
    w.COutFileBox->setText(QStringLiteral("back.txt"));
    w.CDecryptBtn->click();
    EXPECT_EQ(ReadBytes("back.txt"), "abc");
    w.CPassphraseBox->setText(QStringLiteral("other"));
    w.CDecryptBtn->click();
    w.COutFileBox->setText(QStringLiteral("plain.qmx"));
    w.CEncryptBtn->click();
    EXPECT_EQ(dialogs.Informations,
              (std::vector<QString>{QStringLiteral("File encrypted"), QStringLiteral("File decrypted"),
                                    QStringLiteral("Incorrect passphrase"),
                                    QStringLiteral("The out filename must be different from the in filename")}));
    EXPECT_EQ(ReadBytes("back.txt"), "");
}

TEST_F(Workbench, HashCommandShowsTheDigestText) {
    TMainFrm& w = *forms->MainFrm;
    std::ofstream(QDir(scratch.path()).filePath("plain.txt").toStdString(), std::ios::binary) << "abc";
    const int sha1 = w.HAlgorithmCBx->findText(QStringLiteral("SHA1"));
    ASSERT_GE(sha1, 0);
    w.HAlgorithmCBx->setCurrentIndex(sha1);
    w.HInFileBox->setText(QStringLiteral("plain.txt"));
    w.HHashBtn->click();
    EXPECT_EQ(w.HOutputBox->text(), QStringLiteral("$A9993E364706816ABA3E25717850C26C9CD0D89D"));  // FIPS 180-1 "abc"
    w.HInFileBox->clear();
    w.HHashBtn->click();
    EXPECT_EQ(dialogs.Informations.back(), QStringLiteral("Please enter a in filename"));
    EXPECT_EQ(w.HOutputBox->text(), QStringLiteral("$A9993E364706816ABA3E25717850C26C9CD0D89D"));
}

}  // namespace
