/*
 * Keeps a Qt widget in step with each control of the layer. Create has MakePeer choose the peer
 * for the control's class, then links both ways: the widget carries the control's address as a
 * property, the control holds the widget as its native handle. Update and UpdateOwn bring over one
 * changed property at a time, with the widget's signals blocked so the change does not come back
 * as if the user had made it. Lengths and font sizes follow one scale shared by all forms, which
 * FitToScreen can only lower.
 */
#include "ui/qt/qt_backend.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <cmath>

#include "base/cp1252.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_internal.h"
#include "ui/screen_fit.h"

using namespace qmx;

namespace ui::qt {

QColor QtColor(TColor Color) { return QColor(RedOf(Color), GreenOf(Color), BlueOf(Color)); }

namespace {

// The font a widget inherits: its parent's, or for a window the application's, at the back end's scale.
QFont BaseFont(const QWidget& Widget, const TQtCore& Core) {
    if (Widget.parentWidget()) return Widget.parentWidget()->font();
    QFont font;
    if (Core.Scaled(96) == 96) return font;
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead. At a
    // scale of 72, a 10 point font becomes 10 * 72 / 96 = 7.5 points.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * Core.Scaled(96) / 96);
    else
        font.setPixelSize(std::max(1, Core.Scaled(font.pixelSize())));
    return font;
}

QFont QtFont(const TFont& Font, const QFont& Base, const TQtCore& Core) {
    // Names and sizes left unset keep the inherited value; bold is always taken from the control's
    // font. Points come after pixels and win when both are set, since Qt keeps only the size set
    // last.
    QFont font = Base;
    if (!Font.Names.empty()) {
        QStringList names;
        for (const std::string& name : Font.Names) names << QString::fromStdString(name);
        font.setFamilies(names);
        font.setStyleHint(QFont::SansSerif);
    }
    if (Font.Pixels > 0) font.setPixelSize(std::max(1, Core.Scaled(Font.Pixels)));
    if (Font.Points > 0) {
        if (Core.Scaled(96) == 96)
            font.setPointSize(Font.Points);
        else
            font.setPointSizeF(Font.Points * Core.Scaled(96) / 96.0);
    }
    font.setBold(Font.Bold);
    return font;
}

void SetPaletteColour(QWidget& Widget, QPalette::ColorRole Role, const QColor& Colour) {
    QPalette palette = Widget.palette();
    palette.setColor(Role, Colour);
    Widget.setPalette(palette);
}

void ShowBackground(QWidget& Widget, const TControl& Control, TPeer::TFill Fill) {
    const bool field = Fill == TPeer::TFill::Field;
    const QPalette::ColorRole role = field ? QPalette::Base : QPalette::Window;
    const TColor colour = Control.Color();
    if (colour == clDefault) {
        // Asks the application's palette, not the widget's own, which may still hold the colour
        // set earlier.
        SetPaletteColour(Widget, role, QApplication::palette(&Widget).color(role));
        if (Fill == TPeer::TFill::WhenColoured) Widget.setAutoFillBackground(false);
        return;
    }
    const QColor qcolour =
        colour == clBtnFace ? QApplication::palette(&Widget).color(QPalette::Window) : QtColor(colour);
    SetPaletteColour(Widget, role, qcolour);
    // A plain child widget lets its parent show through unless it fills its own background; a
    // field paints its Base colour itself.
    if (!field) Widget.setAutoFillBackground(true);
}

// The control's own text colour while it can be used; a disabled control is drawn in the platform's
// disabled colour whatever its own, as Windows greys it.
void ShowTextColour(QWidget& Widget, const TControl& Control, QPalette::ColorRole Role) {
    const QPalette platform = QApplication::palette(&Widget);
    const QColor colour = IsPlatformColor(Control.FontColor()) ? platform.color(QPalette::Active, Role)
                                                               : QtColor(Control.FontColor());
    QPalette palette = Widget.palette();
    palette.setColor(QPalette::Active, Role, colour);
    palette.setColor(QPalette::Inactive, Role, colour);
    palette.setColor(QPalette::Disabled, Role, platform.color(QPalette::Disabled, Role));
    Widget.setPalette(palette);
}

}  // namespace

TControl* ControlOf(const QObject* Widget) {
    // Climbs to the nearest widget that carries the property, so an inner widget that Qt made for
    // a control leads to that control. Null when no ancestor has it.
    for (; Widget; Widget = Widget->parent())
        if (const QVariant v = Widget->property(ControlProperty); v.isValid())
            return static_cast<TControl*>(v.value<void*>());
    return nullptr;
}

// ---- the back end's work

int TQtCore::Scaled(int Length) const { return int(std::lround(double(Length) * fDpi / 96)); }

void TQtCore::Create(TControl& Control) {
    // The parent's widget must exist by now, so containers are created before what they hold.
    QWidget* parent = Control.Parent() ? WidgetOf(*Control.Parent()) : nullptr;
    std::unique_ptr<TPeer> peer = MakePeer(*this, Control);
    peer->MakeIn(parent);
    QWidget& widget = peer->Widget();
    widget.setObjectName(QString::fromStdString(Control.Name()));
    // Stored as a void pointer made from TControl*, the very type ControlOf casts back to; storing
    // a derived class's pointer instead could give a wrong address there.
    widget.setProperty(ControlProperty, QVariant::fromValue(static_cast<void*>(&Control)));
    // Qt keeps a child hidden when it is added to a window already on screen, until show is
    // called. A form has no parent and is not shown here.
    if (parent) widget.show();  // children follow their parent's visibility
    Control.SetNative(&widget);
    fPeers[&Control] = std::move(peer);
}

void TQtCore::Destroy(TControl& Control) {
    // The control is half gone already: nothing the widget says on its way out may reach it.
    QWidget* widget = WidgetOf(Control);
    widget->blockSignals(true);
    delete widget;
    Control.SetNative(nullptr);
    // The peer is destroyed after its widget, so its destructor must not use the widget.
    fPeers.erase(&Control);
}

void TQtCore::Update(TControl& Control, TProperty Property) {
    TPeer& peer = PeerOf(Control);
    QWidget& widget = peer.Widget();
    const QSignalBlocker quiet(&widget);
    switch (Property) {
        case TProperty::Bounds:
            peer.ShowBounds();
            break;
        case TProperty::Text:
            peer.ShowText();
            // A control that sizes itself by its text needs new bounds with each text, and
            // likewise with each font below.
            if (Control.AutoSized()) peer.ShowBounds();
            break;
        case TProperty::Visible:
            peer.ShowVisible();
            break;
        case TProperty::Enabled:
            widget.setEnabled(Control.Enabled());
            break;
        case TProperty::Color:
            ShowBackground(widget, Control, peer.Fill());
            peer.Restyle();
            break;
        case TProperty::FontColor:
            ShowTextColour(widget, Control, peer.TextRole());
            peer.Restyle();
            break;
        case TProperty::Font:
            widget.setFont(QtFont(Control.Font(), BaseFont(widget, *this), *this));
            if (Control.AutoSized()) peer.ShowBounds();
            peer.Restyle();
            break;
        case TProperty::Order:
            // Puts the widget in front of all its siblings.
            widget.raise();
            break;
        case TProperty::Label:
        case TProperty::Accessible: {
            ShowAccessible(widget, Control);
            // Screen readers say a label's buddy by the label's text, before its name: the first control
            // a label names is its buddy while it has no name of its own.
            const TLabel* label = Control.LabelledBy();
            // For a control that is not the first its label names, the label's buddy is left
            // alone.
            if (!label || label->Labelled().front() != &Control) break;
            auto& tag = *static_cast<QLabel*>(WidgetOf(*label));
            const bool labelsIt = FromAnsi(label->Text()).trimmed() == FromAnsi(Control.AccessibleName());
            if (labelsIt)
                tag.setBuddy(&widget);
            else if (tag.buddy() == &widget)
                tag.setBuddy(nullptr);
            break;
        }
    }
}

void TQtCore::UpdateOwn(TControl& Control, TOwnProperty Property) {
    TPeer& peer = PeerOf(Control);
    const QSignalBlocker quiet(&peer.Widget());
    peer.Show(Property);
}

// Draws Control and what it holds at the back end's new scale: fonts, places and sizes. The widgets
// without a font of their own follow their parent's.
void TQtCore::Rescale(TControl& Control) {
    if (!WidgetOf(Control)) return;
    // Only a form or a control with a font of its own is given one again; the others inherit the
    // new size. The font goes first, as the bounds of a self-sizing control depend on it.
    if (!Control.Parent() || !Control.ParentFont()) Update(Control, TProperty::Font);
    Update(Control, TProperty::Bounds);
    PeerOf(Control).Restyle();
    if (const auto* container = dynamic_cast<const TWinControl*>(&Control))
        for (const auto& child : container->Controls()) Rescale(*child);
}

// Qt places widgets in device-independent pixels and scales them for the screen itself, so the layout
// is measured at 96.
void TQtCore::FitToScreen(QWidget& Window, TForm& Form) {
    const QScreen* screen = Window.screen();
    if (!screen) return;
    const QRect work = screen->availableGeometry();
    const QSize frame = Window.frameGeometry().size() - Window.size();
    const int dpi = FittingDpi(96, Form.ClientWidth(), Form.ClientHeight(), frame.width(), frame.height(),
                               work.width(), work.height());
    // The scale never rises again: at 80, a form that could do with 90 changes nothing, while one
    // that needs 72 takes every form to 72.
    if (dpi >= fDpi) return;
    fDpi = dpi;
    if (TApplication* application = fBackend.Application())
        for (TForm* form : application->Forms())
            if (form != &Form) Rescale(*form);
    // Left out of the loop and drawn here once, so it is rescaled even when there is no
    // application to list the forms.
    Rescale(Form);
}

QString FromAnsi(const std::string& Bytes) { return QString::fromStdU32String(UnicodeFromCp1252(Bytes)); }

std::string ToAnsi(const QString& Text) { return Cp1252FromUnicode(Text.toStdU32String()); }

QString Shown(const TControl& Control) { return QString::fromStdString(Control.TextUtf8()); }

QWidget* WidgetOf(const TControl& Control) { return static_cast<QWidget*>(Control.Native()); }

TQtBackend::TQtBackend() : fCore(std::make_unique<TQtCore>(*this)) {
    fCore->FocusWatch = WatchFocus(*this);
    fCore->KeyFilter = FilterKeys();
}

TQtBackend::~TQtBackend() = default;

int TQtBackend::Scaled(int Length) const { return fCore->Scaled(Length); }

void TQtBackend::Create(TControl& Control) { fCore->Create(Control); }

void TQtBackend::Destroy(TControl& Control) { fCore->Destroy(Control); }

void TQtBackend::Update(TControl& Control, TProperty Property) { fCore->Update(Control, Property); }

void TQtBackend::UpdateOwn(TControl& Control, TOwnProperty Property) { fCore->UpdateOwn(Control, Property); }

void TQtBackend::SetFocus(TControl& Control) { WidgetOf(Control)->setFocus(); }

TControl* TQtBackend::FocusedControl() {
    const QWidget* focus = QApplication::focusWidget();
    // The focus may sit on a widget inside the control's own, hence the search upwards; null when
    // nothing in the program has the focus.
    return focus ? ControlOf(focus) : nullptr;
}

// The control's widget must be a QLineEdit, since the cast does not check it.
void TQtBackend::SelectAll(TControl& Edit) { static_cast<QLineEdit*>(WidgetOf(Edit))->selectAll(); }

bool TQtBackend::IsActive(const TForm& Form) { return WidgetOf(Form)->isActiveWindow(); }

TRect TQtBackend::FrameExtent(const TForm& Form) {
    const QWidget* window = WidgetOf(Form);
    const QSize frame = window->frameGeometry().size() - window->size();
    // An extent, not a place: Left and Top stay 0, and Width and Height are what the frame adds on
    // both sides together.
    return {0, 0, frame.width(), frame.height()};
}

// The qualifier is needed: inside the class, plain Announce would find this member and not the
// function that takes a widget.
void TQtBackend::Announce(TForm& Form, const std::string& Text) { qt::Announce(*WidgetOf(Form), Text); }

void TQtBackend::ProcessMessages() { QCoreApplication::processEvents(); }

int TQtBackend::Run() { return QApplication::exec(); }

void TQtBackend::Quit() {
    // Queued, so the event that closed the main form finishes first.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

}  // namespace ui::qt
