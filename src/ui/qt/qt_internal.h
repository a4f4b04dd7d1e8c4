// What the parts of the Qt back end share: the back end's state and the peer of each kind of control.
#pragma once

#include <QObject>
#include <QPalette>
#include <map>
#include <memory>
#include <string>

#include "ui/backend.h"

class QWidget;

namespace ui {
class TApplication;
}

namespace ui::qt {

class TQtCore;

// Widget properties: the control a widget draws; a window that is a system box (see MarkSystemBox).
inline constexpr const char* ControlProperty = "qmxControl";
inline constexpr const char* SystemBoxProperty = "qmxSystemBox";

// A colour of the layer that is not a platform colour, for Qt.
QColor QtColor(TColor Color);

// The control the widget, or the nearest of its parents, draws; nullptr for none.
TControl* ControlOf(const QObject* Widget);
// Reports each window that takes the focus to Backend's application (ui/qt/qt_focus.cpp).
std::unique_ptr<QObject> WatchFocus(const TBackend& Backend);
// Hands the keys of the layer's navigation, pressed in a form's window, to the layer.
std::unique_ptr<QObject> FilterKeys();

// Gives Widget the name and description a screen reader is to say of Control (ui/qt/qt_accessible.cpp).
void ShowAccessible(QWidget& Widget, const TControl& Control);
// Has the screen reader say Text now, as a notification of Window.
void Announce(QWidget& Window, const std::string& Text);

// What the back end does for one kind of control: makes its widget (and connects the widget's signals
// to the control's reports), and shows the properties whose meaning depends on the kind.
class TPeer {
public:
    TPeer(TQtCore& Core, TControl& Control) : fCore(Core), fControl(Control) {}
    virtual ~TPeer() = default;
    TPeer(const TPeer&) = delete;
    TPeer& operator=(const TPeer&) = delete;

    // Makes the widget inside Parent (nullptr: a form's window) and keeps it.
    void MakeIn(QWidget* Parent) { fWidget = Make(Parent); }
    QWidget& Widget() const { return *fWidget; }

    // The control's text as the kind means it: a caption, a title, the contents, a picture.
    virtual void ShowText() = 0;
    // Place and size; fitted to the caption where the layer says so (TControl::AutoSized).
    virtual void ShowBounds();
    virtual void ShowVisible();
    // A property of the kind's own (read-only, wrapping, checks, lists): one of those its traits list.
    virtual void Show(TOwnProperty) {}
    // After a change of colour, text colour or font: a drawn picture is drawn again.
    virtual void Restyle() {}

    // How the background is painted: the widget's own field (edits, memos), always filled (panels), or
    // filled only with a colour of its own (the rest).
    enum class TFill { Field, Always, WhenColoured };
    virtual TFill Fill() const { return TFill::WhenColoured; }
    // The palette role of the text (buttons have their own).
    virtual QPalette::ColorRole TextRole() const { return QPalette::WindowText; }

protected:
    virtual QWidget* Make(QWidget* Parent) = 0;
    template <class W>
    W& As() const {
        return static_cast<W&>(*fWidget);
    }

    TQtCore& fCore;
    TControl& fControl;
    QWidget* fWidget = nullptr;
};

// The peer of Control's kind.
std::unique_ptr<TPeer> MakePeer(TQtCore& Core, TControl& Control);

// The back end's state and work: the application it reports to, the scale it draws at, the peers.
class TQtCore {
public:
    explicit TQtCore(const TBackend& Backend) : fBackend(Backend) {}

    std::unique_ptr<QObject> FocusWatch;
    std::unique_ptr<QObject> KeyFilter;

    // A length of the layout in the pixels the widgets are drawn with: the same, unless a form would not
    // fit the available area of its screen (ui/screen_fit.h), then less, for every form.
    int Scaled(int Length) const;
    // Lowers the scale of every form when Form's window at its layout size would not fit the available
    // area of its screen.
    void FitToScreen(QWidget& Window, TForm& Form);

    void Create(TControl& Control);
    void Destroy(TControl& Control);
    void Update(TControl& Control, TProperty Property);
    void UpdateOwn(TControl& Control, TOwnProperty Property);
    TPeer& PeerOf(const TControl& Control) const { return *fPeers.at(&Control); }

private:
    void Rescale(TControl& Control);

    const TBackend& fBackend;

    // The pixels per 96 layout pixels the widgets are drawn at: 96, or less where a form would not fit.
    int fDpi = 96;
    std::map<const TControl*, std::unique_ptr<TPeer>> fPeers;
};

}  // namespace ui::qt
