// Focus and keys: the windows that take the focus, reported to the application, and the keys of the
// layer's navigation handed to it before the focused widget sees them.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_internal.h"

namespace ui::qt {

namespace {

// Reports the window that took the focus; Qt signals it after the deactivation of the one that lost it.
class TFocusWatch final : public QObject {
public:
    explicit TFocusWatch(const TBackend& Backend) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [&Backend](QWindow* Window) {
            TApplication* application = Backend.Application();
            if (!Window || !application) return;
            for (TForm* form : application->Forms())
                if (const QWidget* widget = WidgetOf(*form); widget && widget->windowHandle() == Window)
                    return application->WindowFocused(TWindowKind::Form, form);
            application->WindowFocused(Window->property(SystemBoxProperty).toBool()
                                           ? TWindowKind::SystemBox
                                           : TWindowKind::ProgramBox);
        });
    }
};

// Hands the keys of the layer's navigation (ui/keyboard.h), pressed in a form's window, to the layer
// before the focused widget sees them.
class TKeyFilter final : public QObject {
public:
    TKeyFilter() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() != QEvent::KeyPress || Watched != QApplication::focusWidget()) return false;
        TControl* control = ControlOf(Watched);
        if (!control || static_cast<QWidget*>(Watched)->window() != WidgetOf(control->Form())) return false;
        const auto& press = static_cast<const QKeyEvent&>(*Event);
        const Qt::KeyboardModifiers modifiers = press.modifiers() & ~Qt::KeypadModifier;
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const bool shift = modifiers & Qt::ShiftModifier;
        TKey key;
        switch (press.key()) {
            case Qt::Key_Tab:
                key = shift ? TKey::BackTab : TKey::Tab;
                break;
            case Qt::Key_Backtab:
                key = TKey::BackTab;
                break;
            case Qt::Key_Up:
                key = TKey::Up;
                break;
            case Qt::Key_Down:
                key = TKey::Down;
                break;
            case Qt::Key_Left:
                key = TKey::Left;
                break;
            case Qt::Key_Right:
                key = TKey::Right;
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                key = TKey::Enter;
                break;
            default:
                return false;
        }
        if (shift && key != TKey::BackTab && key != TKey::Tab) return false;
        return control->Form().UserPressed(key);
    }
};

}  // namespace

void MarkSystemBox(QWidget& Window) {
    Window.winId();
    Window.windowHandle()->setProperty(SystemBoxProperty, true);
}

std::unique_ptr<QObject> WatchFocus(const TBackend& Backend) {
    return std::make_unique<TFocusWatch>(Backend);
}

std::unique_ptr<QObject> FilterKeys() { return std::make_unique<TKeyFilter>(); }

}  // namespace ui::qt
