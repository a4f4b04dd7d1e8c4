/*
 * Plays the user on Qt widgets: WidgetOf finds the widget behind a control, and QTest sends it
 * mouse and key events or the widget is called directly. Click is also what ClickLater runs from
 * the event queue, and Press serves both PressKey and PressSpace. Announcements take another path:
 * an event filter on the application stores the text of each notification as it shows, keyed by
 * window, and TakeAnnouncement takes it out.
 */
#include "support/ui_driver.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <map>

#include "support/offscreen_screen.h"
#include "ui/application.h"
#include "ui/qt/qt_backend.h"

namespace qmxtest {

using ui::qt::WidgetOf;

std::shared_ptr<void> StartPlatform(int& argc, char** argv) {
    // A 1920x1080 screen, on which every form fits at its size.
    const TOffscreenScreen screen(1920, 1080);
    // QApplication keeps a reference to argc, so the caller's argc and argv must outlive it. The
    // screen object goes as this returns, after the QApplication has started and read the
    // configuration.
    return std::make_shared<QApplication>(argc, argv);
}

std::unique_ptr<ui::TBackend> MakeBackend() { return std::make_unique<ui::qt::TQtBackend>(); }

std::unique_ptr<ui::TClock> MakeClock() { return std::make_unique<ui::qt::TQtClock>(); }

void Click(ui::TControl& Control) {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(Control));
    if (button && button->isVisible())
        QTest::mouseClick(button, Qt::LeftButton);
    else if (button)
        button->click();  // a hidden button takes a click from code only
}

void Type(ui::TControl& Edit, const std::string& Keys) {
    QTest::keyClicks(WidgetOf(Edit), ui::qt::FromAnsi(Keys));
}

void Paste(ui::TControl& Edit, const std::string& Utf8) {
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(Edit));
    // Moves the cursor to the end without selecting, which also drops a selection that insert
    // would otherwise replace.
    edit->end(false);
    edit->insert(QString::fromStdString(Utf8));  // what QLineEdit::paste does with the clipboard's text
}

std::string NativeText(const ui::TControl& Control) {
    QWidget* widget = WidgetOf(Control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
    if (auto* box = qobject_cast<QGroupBox*>(widget)) return box->title().toStdString();
    // Reached only by widgets that are none of the kinds above; a form gives its title, anything
    // else an empty text.
    if (widget->isWindow()) return widget->windowTitle().toStdString();
    return std::string();
}

void Backspace(ui::TControl& Edit) {
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(Edit));
    if (edit) edit->end(false);
    QTest::keyClick(WidgetOf(Edit), Qt::Key_Backspace);
}

// close() is false when the window refuses the close event.
bool UserClose(ui::TForm& Form) { return WidgetOf(Form)->close(); }

bool Activate(ui::TForm& Form) {
    Form.Show();
    QWidget* window = WidgetOf(Form);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void VisitOtherWindow(bool SystemBox) {
    QWidget other;
    // winId makes the native window now, so that it exists, marked if asked, before show and
    // activation move the focus to it.
    other.winId();
    if (SystemBox) ui::qt::MarkSystemBox(other);
    other.show();
    other.activateWindow();
    (void)QTest::qWaitForWindowActive(&other);
    other.close();
}

void ClickLater(ui::TControl& Control, std::chrono::milliseconds Delay) {
    // The widget is the timer's context: if it is destroyed before Delay is over, the click is
    // dropped and Control is not touched.
    QTimer::singleShot(Delay, WidgetOf(Control), [&Control] { Click(Control); });
}

namespace {

void Press(ui::TForm& Form, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    // Focus in another window does not count; the key then goes to the form's own widget.
    if (!target || target->window() != WidgetOf(Form)) target = WidgetOf(Form);
    QTest::keyClick(target, Key, Modifiers);
}

}  // namespace

void PressKey(ui::TForm& Form, ui::TKey Key) {
    switch (Key) {
        case ui::TKey::Tab:
            return Press(Form, Qt::Key_Tab);
        case ui::TKey::BackTab:
            // Qt reports Shift+Tab as a key of its own, with Shift still set.
            return Press(Form, Qt::Key_Backtab, Qt::ShiftModifier);
        case ui::TKey::Up:
            return Press(Form, Qt::Key_Up);
        case ui::TKey::Down:
            return Press(Form, Qt::Key_Down);
        case ui::TKey::Left:
            return Press(Form, Qt::Key_Left);
        case ui::TKey::Right:
            return Press(Form, Qt::Key_Right);
        case ui::TKey::Enter:
            return Press(Form, Qt::Key_Return);
    }
}

void PressSpace(ui::TForm& Form) { Press(Form, Qt::Key_Space); }

std::string AccessibleName(const ui::TControl& Control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(WidgetOf(Control));
    return accessible ? ui::qt::ToAnsi(accessible->text(QAccessible::Name)) : std::string();
}

std::string AccessibleDescription(const ui::TControl& Control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(WidgetOf(Control));
    return accessible ? ui::qt::ToAnsi(accessible->text(QAccessible::Description)) : std::string();
}

namespace {

// Records each notification of a window as it shows.
class TNotificationListener final : public QObject {
public:
    // The latest text for each window; a newer notification replaces one not yet taken.
    std::map<const QWidget*, std::string> Heard;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override {
        if (Event->type() == QEvent::Show && Object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(Object);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            if (accessible && accessible->role() == QAccessible::Notification && widget->window())
                Heard[widget->window()] = ui::qt::ToAnsi(accessible->text(QAccessible::Name));
        }
        // False lets the event go on to its widget.
        return false;
    }
};

}  // namespace

std::string TakeAnnouncement(const ui::TForm& Form) {
    static TNotificationListener* listener = [] {
        auto* made = new TNotificationListener;
        qApp->installEventFilter(made);
        return made;
    }();
    // Notifications still waiting in the event queue are shown, and so heard, before the lookup.
    QCoreApplication::processEvents();
    const auto heard = listener->Heard.find(WidgetOf(Form));
    if (heard == listener->Heard.end()) return std::string();
    const std::string text = heard->second;
    listener->Heard.erase(heard);
    return text;
}

}  // namespace qmxtest
