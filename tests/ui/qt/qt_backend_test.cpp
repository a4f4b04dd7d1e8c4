// What the Qt back end itself must get right: the Yes/No box that Escape and the close button do not
// answer, boxes that show text as plain text, clock texts in ASCII digits whatever the locale, and a
// secret edit that keeps no undo history.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"

namespace {

using namespace ui;

// Runs Step on the modal box once it is open.
void OnModalBox(std::function<void(QMessageBox&)> Step) {
    QTimer::singleShot(0, [Step] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        Step(*box);
    });
}

TEST(QtDialogs, YesNoBoxIgnoresEscapeAndTheCloseButton) {
    qt::TQtDialogs dialogs;
    for (const bool yes : {true, false}) {
        bool stillOpen = false;
        OnModalBox([&](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Escape);
            box.close();
            QApplication::processEvents();
            stillOpen = box.isVisible();
            box.button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(dialogs.AskYesNo(nullptr, "VUOI COMPLETARE LA PROCEDURA?", "QMX SOFTWARE"), yes);
        EXPECT_TRUE(stillOpen);
    }
}

TEST(QtDialogs, BoxesShowPlainText) {
    qt::TQtDialogs dialogs;
    const std::string reply = "550 <a href=\"http://x.example/\">click</a>\r\n<b>bold</b>";
    for (int kind = 0; kind < 3; ++kind) {
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        OnModalBox([&](QMessageBox& box) {
            shown = box.text();
            format = box.textFormat();
            box.accept();
        });
        if (kind == 0) dialogs.ShowMessage(nullptr, reply);
        if (kind == 1) dialogs.ShowInformation(nullptr, reply);
        if (kind == 2) dialogs.ShowError(nullptr, reply);
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(shown, QStringLiteral("550 <a href=\"http://x.example/\">click</a>\n<b>bold</b>"));
    }
}

bool Ascii(const std::string& Text) {
    for (const char c : Text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

TEST(QtClock, TextsUseAsciiDigitsWhateverTheLocale) {
    qt::TQtClock clock;
    for (const QLocale& locale : {QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Persian, QLocale::Iran),
                                  QLocale(QLocale::Italian, QLocale::Italy), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        const std::string time = clock.LongTimeText();
        const std::string stamp = clock.DateTimeText();
        ASSERT_GE(time.size(), 8u) << time;
        EXPECT_TRUE(time[6] >= '0' && time[6] <= '9') << time;
        EXPECT_TRUE(Ascii(time)) << time;
        EXPECT_TRUE(Ascii(stamp)) << stamp;
        EXPECT_GE(stamp.size(), 10u) << stamp;
        EXPECT_TRUE(stamp[0] >= '0' && stamp[0] <= '9') << stamp;
    }
    // The test means something only where those locales write other digits.
    EXPECT_NE(QLocale(QLocale::Arabic, QLocale::Egypt).zeroDigit(), QStringLiteral("0"));
    QLocale::setDefault(QLocale::system());
}

class QtBackend : public testing::Test {
protected:
    QtBackend() { backend.Attach(application); }
    qt::TQtBackend backend;
    qt::TQtDialogs dialogs;
    TApplication application{backend, dialogs};
    TForm form{application, "Form1"};
};

TEST_F(QtBackend, SecretEditKeepsNoUndoHistory) {
    TEdit& box = form.Add<TEdit>("CPassphraseBox");
    box.SetSecret(true);
    auto* edit = qobject_cast<QLineEdit*>(qt::WidgetOf(box));
    box.SetText("Pa55-w");
    QTest::keyClicks(edit, QStringLiteral("rd"));
    EXPECT_EQ(box.Text(), "Pa55-wrd");
    EXPECT_TRUE(edit->isUndoAvailable());
    box.Clear();
    EXPECT_EQ(edit->text(), QString());
    EXPECT_FALSE(edit->isUndoAvailable());
    edit->undo();
    EXPECT_EQ(edit->text(), QString());
}

TEST_F(QtBackend, UserActionsComeBackThroughTheLayer) {
    TRadioButton& a = form.Add<TRadioButton>("A");
    TRadioButton& b = form.Add<TRadioButton>("B");
    TCheckBox& box = form.Add<TCheckBox>("Box");
    TLabel& label = form.Add<TLabel>("Label");
    int clicks = 0;
    a.OnClick = [&] { ++clicks; };
    form.Show();
    auto* buttonA = qobject_cast<QAbstractButton*>(qt::WidgetOf(a));
    buttonA->click();
    buttonA->click();  // a checked radio button stays checked
    EXPECT_TRUE(a.Checked());
    EXPECT_TRUE(buttonA->isChecked());
    EXPECT_EQ(clicks, 1);
    qobject_cast<QAbstractButton*>(qt::WidgetOf(b))->click();
    EXPECT_FALSE(buttonA->isChecked());
    EXPECT_FALSE(a.Checked());
    qobject_cast<QAbstractButton*>(qt::WidgetOf(box))->click();
    EXPECT_TRUE(box.Checked());

    Mark(label);
    auto* native = qobject_cast<QLabel*>(qt::WidgetOf(label));
    EXPECT_TRUE(native->autoFillBackground());
    EXPECT_EQ(native->palette().color(QPalette::Window), QColor(255, 0, 0));
    Unmark(label);
    EXPECT_EQ(native->palette().color(QPalette::Window), QApplication::palette(native).color(QPalette::Window));
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
