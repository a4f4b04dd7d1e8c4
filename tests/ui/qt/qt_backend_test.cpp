// What the Qt back end itself must get right: the Yes/No box that Escape and the close button do not
// answer, boxes that show text as plain text, clock texts in ASCII digits whatever the locale, a
// secret edit that keeps no undo history, and forms too tall for the screen drawn smaller in proportion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "support/offscreen_screen.h"
#include "support/placed.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"

namespace {

using namespace ui;
using qmxtest::Placed;

// Runs Step on the modal box once it is open.
void OnModalBox(std::function<void(QMessageBox&)> Step) {
    // The zero timer fires once an event loop runs, which is the loop of the box itself.
    // OnModalBox must therefore be called before the blocking call that opens the box. Step is
    // captured by copy because the parameter is gone when the timer fires.
    QTimer::singleShot(0, [Step] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        Step(*box);
    });
}

// Each round asks once and answers with a different button, so the result has to follow the click.
// The lambda may capture locals by reference because AskYesNo returns only after the box is
// answered.
TEST(QtDialogs, YesNoBoxIgnoresEscapeAndTheCloseButton) {
    qt::TQtDialogs dialogs;
    for (const bool yes : {true, false}) {
        bool stillOpen = false;
        OnModalBox([&](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Escape);
            box.close();
            // Closing effects that Escape or close() left in the queue take place here, before the
            // visibility is read.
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
    // With Qt::AutoText, text holding such tags could be drawn as rich text. The reply also has a
    // CR LF pair, which the box is expected to show as a single line feed.
    const std::string reply = "550 <a href=\"http://x.example/\">click</a>\r\n<b>bold</b>";
    for (int kind = 0; kind < 3; ++kind) {
        QString shown;
        // Starting from AutoText makes the format check fail if the step on the box never ran.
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
    // The cast matters where char is signed: a byte such as 0xD9 would be negative there and pass
    // as smaller than 0x80. An empty text counts as ASCII, so the caller checks sizes separately.
    for (const char c : Text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

TEST(QtClock, TextsUseAsciiDigitsWhateverTheLocale) {
    qt::TQtClock clock;
    for (const QLocale& locale :
         {QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Persian, QLocale::Iran),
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
    // The body runs after all members are built, in their declared order: application needs
    // backend and dialogs, and form needs application. Attach therefore finds the form already
    // made.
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
    // Typing into the native widget is what gives QLineEdit something to undo. The two letters
    // follow the text set from code, so "Pa55-w" becomes "Pa55-wrd" in the layer too.
    QTest::keyClicks(edit, QStringLiteral("rd"));
    EXPECT_EQ(box.Text(), "Pa55-wrd");
    // There must be history before Clear, or its absence afterwards would prove nothing.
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
    EXPECT_EQ(native->palette().color(QPalette::Window),
              QApplication::palette(native).color(QPalette::Window));
}

// The five products that cannot be chosen: blue while usable, the platform's grey once disabled.
TEST_F(QtBackend, ADisabledControlIsDrawnInTheDisabledColourWhateverItsOwn) {
    TRadioButton& product = form.Add<TRadioButton>("RadioBNumariaEsp");
    product.SetText("NUMARIA ESP");
    product.SetBounds(0, 0, 200, 20);
    product.SetFontColor(clBlue);
    form.SetBounds(0, 0, 220, 40);
    form.Show();
    auto* button = qt::WidgetOf(product);
    const auto BluePixels = [&] {
        const QImage picture = button->grab().toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                count += c.blue() > 150 && c.red() < 100 && c.green() < 100;
            }
        return count;
    };
    EXPECT_GT(BluePixels(), 10) << "the caption is drawn in blue while it can be chosen";
    product.SetEnabled(false);
    EXPECT_EQ(BluePixels(), 0) << "a disabled product is drawn grey";
    EXPECT_EQ(button->palette().color(QPalette::Disabled, QPalette::WindowText),
              QApplication::palette(button).color(QPalette::Disabled, QPalette::WindowText));
    product.SetEnabled(true);
    EXPECT_GT(BluePixels(), 10);
}

// The widget holds Unicode; the layer keeps Windows-1252 and what it cannot hold, shown as typed.
TEST_F(QtBackend, AnEditShowsWhatWasTypedAndTheLayerKnowsWhatTheCodePageCannotHold) {
    TEdit& box = form.Add<TEdit>("EdN1");
    auto* edit = qobject_cast<QLineEdit*>(qt::WidgetOf(box));
    edit->insert(QStringLiteral("Citt\u00E0 \u20AC"));
    EXPECT_EQ(box.Text(), "Citt\xE0 \x80");
    EXPECT_EQ(box.ForeignCharacter(), 0u);
    edit->insert(QStringLiteral(" \u0141\u00F3d\u017A"));
    EXPECT_EQ(box.ForeignCharacter(), char32_t(0x141));
    EXPECT_EQ(box.TextUtf8(),
              "Citt\xC3\xA0 \xE2\x82\xAC \xC5\x81\xC3\xB3"
              "d\xC5\xBA");
    EXPECT_EQ(edit->text(), QStringLiteral("Citt\u00E0 \u20AC \u0141\u00F3d\u017A")) << "shown as typed";
    box.SetText("Roma");
    EXPECT_EQ(box.ForeignCharacter(), 0u);
    EXPECT_EQ(edit->text(), QStringLiteral("Roma"));
}

// "Π.Μ." is no Windows-1252 text: the request's time falls back to its fixed form.
TEST(QtClock, TextsTheCodePageCannotHoldFallBackToTheFixedForm) {
    qt::TQtClock clock;
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    const std::string time = clock.LongTimeText();
    const std::string stamp = clock.DateTimeText();
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(time.find('?'), std::string::npos) << time;
    EXPECT_EQ(stamp.find('?'), std::string::npos) << stamp;
    EXPECT_TRUE(Ascii(stamp)) << stamp;
    EXPECT_EQ(time.size(), 8u) << time;
    // The test means something only where the locale's time has such letters.
    EXPECT_NE(QLocale(QLocale::Greek, QLocale::Greece)
                  .toString(QTime(6, 0), QLocale::LongFormat)
                  .toStdString()
                  .find("\xCE\xA0"),
              std::string::npos);
}

// A form taller than the available area of its screen is drawn smaller, in proportion: every place and
// size, its fonts, and those of the program's other forms, and its window fits; a form that fits is
// drawn at the layout's pixels.
TEST(QtBackendScreen, AFormTooTallForTheScreenIsScaledDownWithItsFontsAndOneThatFitsIsNot) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        int height;
        bool fits;
    } cases[] = {{work.height() * 3 / 2, false}, {work.height() / 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        qt::TQtBackend backend;
        qt::TQtDialogs dialogs;
        TApplication app{backend, dialogs};
        backend.Attach(app);
        TForm other{app, "FormFTP"};
        other.SetClientSize(425, 364);
        auto& host = Placed<TEdit>(other, "EdHost", {100, 40, 200, 21});
        TForm form{app, "FormOr"};
        form.SetBorderStyle(TBorderStyle::Single);
        form.SetFont(TFont{{}, 0, 8, false});
        form.SetClientSize(515, c.height);
        auto& edit = Placed<TEdit>(form, "EdN1", {152, 70, 161, 21});
        auto& group = Placed<TGroupBox>(form, "GroupBox1", {16, 200, 480, 120});
        auto& radio = Placed<TRadioButton>(group, "RadioB", {12, 30, 200, 17});
        radio.SetAutoSize(false);
        auto& button = Placed<TButton>(form, "Button1", {248, c.height - 119, 241, 25});
        button.SetFont(TFont{{}, 11, 0, true});
        form.Show();
        QApplication::processEvents();

        QWidget* window = qt::WidgetOf(form);
        const int scale = backend.Scaled(96);
        if (c.fits) {
            EXPECT_EQ(scale, 96);
        } else {
            ASSERT_GT(window->frameGeometry().height() - window->height() + c.height, work.height())
                << "the premise: the form would not fit at its size";
            EXPECT_LT(scale, 96);
            EXPECT_GE(scale, 96 * 2 / 3 - 1);
        }
        EXPECT_LE(window->frameGeometry().height(), work.height());
        EXPECT_LE(window->frameGeometry().width(), work.width());
        EXPECT_EQ(window->size(), QSize(backend.Scaled(515), backend.Scaled(c.height)));
        for (const TControl* control :
             std::initializer_list<const TControl*>{&edit, &group, &radio, &button, &host})
            EXPECT_EQ(qt::WidgetOf(*control)->geometry(),
                      QRect(backend.Scaled(control->Left()), backend.Scaled(control->Top()),
                            backend.Scaled(control->Width()), backend.Scaled(control->Height())))
                << control->Name();
        // The fonts shrink with the places: the form's 8 points, which its edit and radio button share, and
        // the button's 11 pixels.
        for (const TControl* control : std::initializer_list<const TControl*>{&edit, &radio})
            EXPECT_NEAR(qt::WidgetOf(*control)->font().pointSizeF(), 8.0 * scale / 96, 0.01)
                << control->Name();
        EXPECT_EQ(qt::WidgetOf(button)->font().pixelSize(), backend.Scaled(11));
        EXPECT_TRUE(qt::WidgetOf(button)->font().bold());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A 1280x1024 screen, as the Windows tests have.
    const qmxtest::TOffscreenScreen screen(1280, 1024);
    // QApplication keeps a reference to argc, so both arguments must outlive it. It has to exist
    // before the tests create widgets, and the screen object declared before it is destroyed after
    // it.
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
