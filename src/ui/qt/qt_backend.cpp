#include "ui/qt/qt_backend.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QWindow>
#include <cmath>

#include "base/cp1252.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/screen_fit.h"

namespace ui::qt {

namespace {

constexpr const char* ControlProperty = "qmxControl";
constexpr const char* SystemBoxProperty = "qmxSystemBox";

TControl* ControlOf(const QObject* Widget) {
    for (; Widget; Widget = Widget->parent())
        if (const QVariant v = Widget->property(ControlProperty); v.isValid()) return static_cast<TControl*>(v.value<void*>());
    return nullptr;
}

QColor QtColor(TColor Color) { return QColor(RedOf(Color), GreenOf(Color), BlueOf(Color)); }

// The back end in use, and the pixels per 96 layout pixels its widgets are drawn at: 96, or less where a
// form would not fit its screen.
TQtBackend* gBackend = nullptr;
int gDpi = 96;

int Scaled(int Length) { return int(std::lround(double(Length) * gDpi / 96)); }

// A form's window: reports activation and the user's close requests.
class TFormWindow final : public QWidget {
public:
    explicit TFormWindow(TForm& Form) : fForm(Form) {}

protected:
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::WindowActivate)
            fForm.Activated();
        else if (Event->type() == QEvent::WindowDeactivate)
            fForm.Deactivated();
        return QWidget::event(Event);
    }
    void closeEvent(QCloseEvent* Event) override {
        if (fForm.UserClose())
            Event->accept();
        else
            Event->ignore();
    }
    // Qt moves the focus on by itself too (a focused widget disabled or hidden): along the layer's order.
    bool focusNextPrevChild(bool Next) override {
        fForm.UserPressed(Next ? TKey::Tab : TKey::BackTab);
        return true;
    }

private:
    TForm& fForm;
};

// The picture of a picture box: its colour with its text centred.
void DrawPicture(QLabel& Label, const TControl& Image, const QFont& Font) {
    QPixmap picture(std::max(1, Scaled(Image.Width())), std::max(1, Scaled(Image.Height())));
    picture.fill(IsPlatformColor(Image.Color()) ? Label.palette().color(QPalette::Window) : QtColor(Image.Color()));
    QPainter painter(&picture);
    painter.setPen(IsPlatformColor(Image.FontColor()) ? QColor(Qt::black) : QtColor(Image.FontColor()));
    painter.setFont(Font);
    painter.drawText(picture.rect(), Qt::AlignCenter, FromAnsi(Image.Text()));
    painter.end();
    Label.setPixmap(picture);
}

// The font a widget inherits: its parent's, or for a window the application's, at the back end's scale.
QFont BaseFont(const QWidget& Widget) {
    if (Widget.parentWidget()) return Widget.parentWidget()->font();
    QFont font;
    if (Scaled(96) == 96) return font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * Scaled(96) / 96);
    else
        font.setPixelSize(std::max(1, Scaled(font.pixelSize())));
    return font;
}

QFont QtFont(const TFont& Font, const QFont& Base) {
    QFont font = Base;
    if (!Font.Names.empty()) {
        QStringList names;
        for (const std::string& name : Font.Names) names << QString::fromStdString(name);
        font.setFamilies(names);
        font.setStyleHint(QFont::SansSerif);
    }
    if (Font.Pixels > 0) font.setPixelSize(std::max(1, Scaled(Font.Pixels)));
    if (Font.Points > 0) {
        if (Scaled(96) == 96)
            font.setPointSize(Font.Points);
        else
            font.setPointSizeF(Font.Points * Scaled(96) / 96.0);
    }
    font.setBold(Font.Bold);
    return font;
}

void SetPaletteColour(QWidget& Widget, QPalette::ColorRole Role, const QColor& Colour) {
    QPalette palette = Widget.palette();
    palette.setColor(Role, Colour);
    Widget.setPalette(palette);
}

void UpdateBackground(QWidget& Widget, const TControl& Control) {
    const TControlKind kind = Control.Kind();
    const bool field = kind == TControlKind::Edit || kind == TControlKind::Memo;
    const QPalette::ColorRole role = field ? QPalette::Base : QPalette::Window;
    const TColor colour = Control.Color();
    if (colour == clDefault) {
        SetPaletteColour(Widget, role, QApplication::palette(&Widget).color(role));
        if (!field && kind != TControlKind::Panel) Widget.setAutoFillBackground(false);
        return;
    }
    const QColor qcolour = colour == clBtnFace ? QApplication::palette(&Widget).color(QPalette::Window) : QtColor(colour);
    SetPaletteColour(Widget, role, qcolour);
    if (!field) Widget.setAutoFillBackground(true);
}

void FitToScreen(QWidget& Window, TForm& Form);
void ShowForm(QWidget& Window, TForm& Form);

void UpdateBounds(QWidget& Widget, TControl& Control) {
    const TControlKind kind = Control.Kind();
    if (kind == TControlKind::Form) {
        auto& form = static_cast<TForm&>(Control);
        FitToScreen(Widget, form);
        const int width = Scaled(form.ClientWidth()), height = Scaled(form.ClientHeight());
        if (form.BorderStyle() == TBorderStyle::Single) {
            const bool shown = Widget.isVisible();
            Widget.setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
            Widget.setFixedSize(width, height);
            if (shown) Widget.show();
        } else {
            Widget.resize(width, height);
        }
        return;
    }
    bool autoSize = false;
    if (kind == TControlKind::Label) autoSize = static_cast<TLabel&>(Control).AutoSize();
    if (kind == TControlKind::CheckBox || kind == TControlKind::RadioButton)
        autoSize = static_cast<TButtonControl&>(Control).AutoSize();
    if (autoSize) {
        Widget.move(Scaled(Control.Left()), Scaled(Control.Top()));
        Widget.setMinimumWidth(Scaled(Control.Width()));
        Widget.adjustSize();
    } else {
        Widget.setGeometry(Scaled(Control.Left()), Scaled(Control.Top()), Scaled(Control.Width()),
                           Scaled(Control.Height()));
    }
}

void UpdateText(QWidget& Widget, TControl& Control) {
    const QString text = FromAnsi(Control.Text());
    switch (Control.Kind()) {
        case TControlKind::Form: Widget.setWindowTitle(text); break;
        case TControlKind::Label:
        case TControlKind::Panel: static_cast<QLabel&>(Widget).setText(text); break;
        case TControlKind::Edit: {
            auto& edit = static_cast<QLineEdit&>(Widget);
            edit.setEchoMode(static_cast<TEdit&>(Control).Masked() ? QLineEdit::Password : QLineEdit::Normal);
            // setText (unlike clear) also empties the undo history.
            if (edit.text() != text) edit.setText(text);
            break;
        }
        case TControlKind::Memo: {
            QString plain = text;
            static_cast<QPlainTextEdit&>(Widget).setPlainText(plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            break;
        }
        case TControlKind::Button:
        case TControlKind::BitBtn:
        case TControlKind::SpeedButton:
        case TControlKind::CheckBox:
        case TControlKind::RadioButton: static_cast<QAbstractButton&>(Widget).setText(text); break;
        case TControlKind::GroupBox: static_cast<QGroupBox&>(Widget).setTitle(text); break;
        case TControlKind::StatusBar:
            if (text.isEmpty())
                static_cast<QStatusBar&>(Widget).clearMessage();
            else
                static_cast<QStatusBar&>(Widget).showMessage(text);
            break;
        case TControlKind::Image: DrawPicture(static_cast<QLabel&>(Widget), Control, Widget.font()); break;
        case TControlKind::Bevel:
        case TControlKind::ComboBox: break;
    }
    if (Control.Kind() == TControlKind::Label || Control.Kind() == TControlKind::CheckBox) UpdateBounds(Widget, Control);
}

QWidget* Make(TControl& Control, QWidget* Parent) {
    switch (Control.Kind()) {
        case TControlKind::Form: return new TFormWindow(static_cast<TForm&>(Control));
        case TControlKind::Label: return new QLabel(Parent);
        case TControlKind::Edit: {
            auto* edit = new QLineEdit(Parent);
            QObject::connect(edit, &QLineEdit::textChanged, edit,
                             [&Control](const QString& Text) { Control.UserChangedText(ToAnsi(Text)); });
            return edit;
        }
        case TControlKind::Memo: {
            auto* memo = new QPlainTextEdit(Parent);
            memo->setTabChangesFocus(true);
            QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [&Control, memo] {
                Control.UserChangedText(ToAnsi(memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
            });
            return memo;
        }
        case TControlKind::Button:
        case TControlKind::BitBtn:
        case TControlKind::SpeedButton: {
            auto* button = new QPushButton(Parent);
            if (Control.Kind() == TControlKind::SpeedButton) {
                button->setFlat(true);
                button->setFocusPolicy(Qt::NoFocus);
            }
            QObject::connect(button, &QPushButton::clicked, button,
                             [&Control] { static_cast<TButton&>(Control).UserClicked(); });
            return button;
        }
        case TControlKind::CheckBox:
        case TControlKind::RadioButton: {
            QAbstractButton* button = nullptr;
            if (Control.Kind() == TControlKind::CheckBox) {
                button = new QCheckBox(Parent);
            } else {
                button = new QRadioButton(Parent);
                // The layer unchecks the other radio buttons of the parent.
                button->setAutoExclusive(false);
            }
            QObject::connect(button, &QAbstractButton::clicked, button,
                             [&Control] { static_cast<TButtonControl&>(Control).UserClicked(); });
            return button;
        }
        case TControlKind::GroupBox: return new QGroupBox(Parent);
        case TControlKind::Panel: {
            auto* panel = new QLabel(Parent);
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            panel->setAlignment(Qt::AlignCenter);
            panel->setAutoFillBackground(true);
            return panel;
        }
        case TControlKind::Bevel: {
            auto* bevel = new QFrame(Parent);
            bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
            bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
            return bevel;
        }
        case TControlKind::ComboBox: {
            auto* list = new QComboBox(Parent);
            QObject::connect(list, &QComboBox::activated, list,
                             [&Control](int Index) { static_cast<TComboBox&>(Control).UserSelected(Index); });
            return list;
        }
        case TControlKind::StatusBar: {
            auto* bar = new QStatusBar(Parent);
            bar->setSizeGripEnabled(false);
            return bar;
        }
        case TControlKind::Image: return new QLabel(Parent);
    }
    return nullptr;
}

}  // namespace

// Reports the window that took the focus; Qt signals it after the deactivation of the one that lost it.
class TFocusWatch final : public QObject {
public:
    explicit TFocusWatch(TApplication*& Application) {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [&Application](QWindow* Window) {
            if (!Window || !Application) return;
            for (TForm* form : Application->Forms())
                if (const QWidget* widget = WidgetOf(*form); widget && widget->windowHandle() == Window)
                    return Application->WindowFocused(TWindowKind::Form, form);
            Application->WindowFocused(Window->property(SystemBoxProperty).toBool() ? TWindowKind::SystemBox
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
            case Qt::Key_Tab: key = shift ? TKey::BackTab : TKey::Tab; break;
            case Qt::Key_Backtab: key = TKey::BackTab; break;
            case Qt::Key_Up: key = TKey::Up; break;
            case Qt::Key_Down: key = TKey::Down; break;
            case Qt::Key_Left: key = TKey::Left; break;
            case Qt::Key_Right: key = TKey::Right; break;
            case Qt::Key_Return:
            case Qt::Key_Enter: key = TKey::Enter; break;
            default: return false;
        }
        if (shift && key != TKey::BackTab && key != TKey::Tab) return false;
        return control->Form().UserPressed(key);
    }
};

QString FromAnsi(const std::string& Bytes) { return QString::fromStdU32String(UnicodeFromCp1252(Bytes)); }

std::string ToAnsi(const QString& Text) { return Cp1252FromUnicode(Text.toStdU32String()); }

void MarkSystemBox(QWidget& Window) {
    Window.winId();
    Window.windowHandle()->setProperty(SystemBoxProperty, true);
}

QWidget* WidgetOf(const TControl& Control) { return static_cast<QWidget*>(Control.Native()); }

TQtBackend::TQtBackend() : fFocusWatch(new TFocusWatch(fApplication)), fKeyFilter(new TKeyFilter) {
    gBackend = this;
    gDpi = 96;
}

TQtBackend::~TQtBackend() {
    if (gBackend == this) gBackend = nullptr;
    delete fKeyFilter;
    delete fFocusWatch;
}

void TQtBackend::Create(TControl& Control) {
    QWidget* parent = Control.Parent() ? WidgetOf(*Control.Parent()) : nullptr;
    QWidget* widget = Make(Control, parent);
    widget->setObjectName(QString::fromStdString(Control.Name()));
    widget->setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(&Control)));
    if (parent) widget->show();  // children follow their parent's visibility
    Control.SetNative(widget);
}

void TQtBackend::Destroy(TControl& Control) {
    // The control is half gone already: nothing the widget says on its way out may reach it.
    QWidget* widget = WidgetOf(Control);
    widget->blockSignals(true);
    delete widget;
    Control.SetNative(nullptr);
}

void TQtBackend::Update(TControl& Control, TProperty Property) {
    QWidget& widget = *WidgetOf(Control);
    const QSignalBlocker quiet(&widget);
    switch (Property) {
        case TProperty::Bounds: UpdateBounds(widget, Control); break;
        case TProperty::Text: UpdateText(widget, Control); break;
        case TProperty::Visible:
            if (Control.Kind() == TControlKind::Form && Control.Visible() && !widget.isVisible())
                ShowForm(widget, static_cast<TForm&>(Control));
            else
                widget.setVisible(Control.Visible());
            break;
        case TProperty::Enabled: widget.setEnabled(Control.Enabled()); break;
        case TProperty::ReadOnly:
            if (Control.Kind() == TControlKind::Edit) {
                static_cast<QLineEdit&>(widget).setReadOnly(static_cast<TEdit&>(Control).ReadOnly());
            } else if (Control.Kind() == TControlKind::Memo) {
                auto& memo = static_cast<TMemo&>(Control);
                auto& edit = static_cast<QPlainTextEdit&>(widget);
                edit.setReadOnly(memo.ReadOnly());
                edit.setLineWrapMode(memo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
                edit.setVerticalScrollBarPolicy(memo.VerticalScrollBar() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
            }
            break;
        case TProperty::Color:
            UpdateBackground(widget, Control);
            if (Control.Kind() == TControlKind::Image) UpdateText(widget, Control);
            break;
        case TProperty::FontColor: {
            const bool button = Control.Kind() == TControlKind::Button || Control.Kind() == TControlKind::BitBtn ||
                                Control.Kind() == TControlKind::SpeedButton;
            const QPalette::ColorRole role = button ? QPalette::ButtonText : QPalette::WindowText;
            SetPaletteColour(widget, role,
                             IsPlatformColor(Control.FontColor()) ? QApplication::palette(&widget).color(role)
                                                                  : QtColor(Control.FontColor()));
            if (Control.Kind() == TControlKind::Image) UpdateText(widget, Control);
            break;
        }
        case TProperty::Font:
            widget.setFont(QtFont(Control.Font(), BaseFont(widget)));
            if (Control.Kind() == TControlKind::Label || Control.Kind() == TControlKind::CheckBox ||
                Control.Kind() == TControlKind::Image)
                UpdateText(widget, Control);
            break;
        case TProperty::Checked:
            static_cast<QAbstractButton&>(widget).setChecked(static_cast<TButtonControl&>(Control).Checked());
            break;
        case TProperty::Items: {
            auto& list = static_cast<QComboBox&>(widget);
            auto& combo = static_cast<TComboBox&>(Control);
            list.clear();
            for (int i = 0; i < combo.Count(); ++i) list.addItem(FromAnsi(combo.Item(i)));
            list.setCurrentIndex(combo.ItemIndex());
            break;
        }
        case TProperty::ItemIndex:
            static_cast<QComboBox&>(widget).setCurrentIndex(static_cast<TComboBox&>(Control).ItemIndex());
            break;
        case TProperty::Order: widget.raise(); break;
        case TProperty::Label: {
            // A label's buddy is announced by its text; the name is set as well for the controls that
            // share a row's label.
            const TLabel* label = Control.LabelledBy();
            widget.setAccessibleName(label ? FromAnsi(Control.AccessibleName()) : QString());
            if (label && label->Labelled().front() == &Control) static_cast<QLabel*>(WidgetOf(*label))->setBuddy(&widget);
            break;
        }
    }
}

int TQtBackend::Scaled(int Length) const { return qt::Scaled(Length); }

namespace {

bool IsContainer(TControlKind Kind) {
    return Kind == TControlKind::Form || Kind == TControlKind::GroupBox || Kind == TControlKind::Panel;
}

// Draws Control and what it holds at the back end's new scale: fonts, places and sizes. The widgets
// without a font of their own follow their parent's.
void Rescale(TControl& Control) {
    if (!WidgetOf(Control)) return;
    if (Control.Kind() == TControlKind::Form || !Control.ParentFont()) gBackend->Update(Control, TProperty::Font);
    gBackend->Update(Control, TProperty::Bounds);
    if (Control.Kind() == TControlKind::Image) gBackend->Update(Control, TProperty::Text);
    if (IsContainer(Control.Kind()))
        for (const auto& child : static_cast<TWinControl&>(Control).Controls()) Rescale(*child);
}

// Lowers the scale of every form when Form's window at its layout size would not fit the available
// area of its screen (the screen less panels and docks). Qt places widgets in device-independent pixels
// and scales them for the screen itself, so the layout is measured at 96.
void FitToScreen(QWidget& Window, TForm& Form) {
    const QScreen* screen = Window.screen();
    if (!gBackend || !screen) return;
    const QRect work = screen->availableGeometry();
    const QSize frame = Window.frameGeometry().size() - Window.size();
    const int dpi = FittingDpi(96, Form.ClientWidth(), Form.ClientHeight(), frame.width(), frame.height(),
                               work.width(), work.height());
    if (dpi >= gDpi) return;
    gDpi = dpi;
    if (TApplication* application = gBackend->Application())
        for (TForm* form : application->Forms())
            if (form != &Form) Rescale(*form);
    Rescale(Form);
}

void Centre(QWidget& Window, const TForm& Form) {
    if (Form.Position() != TPosition::ScreenCenter) return;
    if (const QScreen* screen = Window.screen())
        Window.move(screen->availableGeometry().center() - Window.rect().center());
}

// Shows a form's window fitted to its screen; the window's frame is known once it is shown, so it is
// fitted again then.
void ShowForm(QWidget& Window, TForm& Form) {
    FitToScreen(Window, Form);
    Centre(Window, Form);
    Window.setVisible(true);
    const int dpi = gDpi;
    FitToScreen(Window, Form);
    if (gDpi != dpi) Centre(Window, Form);
}

}  // namespace

void TQtBackend::SetFocus(TControl& Control) { WidgetOf(Control)->setFocus(); }

TControl* TQtBackend::FocusedControl() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? ControlOf(focus) : nullptr;
}

void TQtBackend::SelectAll(TControl& Edit) { static_cast<QLineEdit*>(WidgetOf(Edit))->selectAll(); }

bool TQtBackend::IsActive(const TForm& Form) { return WidgetOf(Form)->isActiveWindow(); }

TRect TQtBackend::FrameExtent(const TForm& Form) {
    const QWidget* window = WidgetOf(Form);
    const QSize frame = window->frameGeometry().size() - window->size();
    return {0, 0, frame.width(), frame.height()};
}

void TQtBackend::ProcessMessages() { QCoreApplication::processEvents(); }

int TQtBackend::Run() { return QApplication::exec(); }

void TQtBackend::Quit(int ExitCode) {
    // Queued, so the event that closed the main form finishes first.
    QMetaObject::invokeMethod(qApp, [ExitCode] { QCoreApplication::exit(ExitCode); }, Qt::QueuedConnection);
}

}  // namespace ui::qt
