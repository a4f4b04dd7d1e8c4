// One peer for each kind of control: the widget it is drawn with, what its text and its own properties
// mean, and the signals that report the user's doings.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <type_traits>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/peer_table.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_internal.h"

namespace ui::qt {

// The default placing, shared by the kinds that don't override it. Left, top, width and height are
// layout lengths and pass through the core's scale: at a scale of 72 per 96, a control at 40 that
// is 200 wide is drawn at 30 and 150 wide.
void TPeer::ShowBounds() {
    QWidget& widget = *fWidget;
    const TControl& control = fControl;
    if (control.AutoSized()) {
        widget.move(fCore.Scaled(control.Left()), fCore.Scaled(control.Top()));
        // An auto-sized widget takes its size from Qt's size hint, but gets no narrower than the
        // layout's width. The minimum is set before adjustSize, since a larger minimum from an
        // earlier call would otherwise still hold the widget wide after the scale was lowered.
        widget.setMinimumWidth(fCore.Scaled(control.Width()));
        widget.adjustSize();
    } else {
        widget.setGeometry(fCore.Scaled(control.Left()), fCore.Scaled(control.Top()),
                           fCore.Scaled(control.Width()), fCore.Scaled(control.Height()));
    }
}

void TPeer::ShowVisible() { fWidget->setVisible(fControl.Visible()); }

namespace {

// A form's window: reports activation and the user's close requests.
class TFormWindow final : public QWidget {
public:
    explicit TFormWindow(TForm& Form) : fForm(Form) {}

protected:
    // The form hears of the change before Qt's own handling, and the event still goes on to
    // QWidget, which needs it for its own work on activation.
    bool event(QEvent* Event) override {
        if (Event->type() == QEvent::WindowActivate)
            fForm.Activated();
        else if (Event->type() == QEvent::WindowDeactivate)
            fForm.Deactivated();
        return QWidget::event(Event);
    }
    void closeEvent(QCloseEvent* Event) override {
        // The form's answer decides: accepting lets Qt close the window, which hides it, and
        // ignoring leaves it open.
        if (fForm.UserClose())
            Event->accept();
        else
            Event->ignore();
    }
    // Qt moves the focus on by itself too (a focused widget disabled or hidden): along the layer's order.
    bool focusNextPrevChild(bool Next) override {
        // Qt's default passes a child's request up to its window, so this serves the widgets
        // inside as well. The result of UserPressed is dropped and true returned, or Qt would go
        // on to look for a next widget in its own tab order.
        fForm.UserPressed(Next ? TKey::Tab : TKey::BackTab);
        return true;
    }

private:
    TForm& fForm;
};

class TFormPeer final : public TPeer {
public:
    using For = TForm;
    TFormPeer(TQtCore& Core, TForm& Form) : TPeer(Core, Form), fForm(Form) {}
    // The parent is ignored: the window is top-level, so no other widget's destruction deletes it.
    QWidget* Make(QWidget*) override { return new TFormWindow(fForm); }
    void ShowText() override { fWidget->setWindowTitle(FromAnsi(fForm.Text())); }

    void ShowBounds() override {
        QWidget& window = *fWidget;
        // Must come before the lengths are computed: it may lower the scale that Scaled reads.
        fCore.FitToScreen(window, fForm);
        const int width = fCore.Scaled(fForm.ClientWidth()), height = fCore.Scaled(fForm.ClientHeight());
        if (fForm.BorderStyle() == TBorderStyle::Single) {
            // Changing the flags of a visible window hides it, so whether it was shown is noted
            // first and it is shown again after.
            const bool shown = window.isVisible();
            window.setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                  Qt::WindowCloseButtonHint);
            window.setFixedSize(width, height);
            if (shown) window.show();
        } else {
            window.resize(width, height);
        }
    }

    // Shown fitted to its screen; the window's frame is known once it is shown, so it is fitted again then.
    void ShowVisible() override {
        QWidget& window = *fWidget;
        // Hiding, and showing a window that is already visible, end here. Fitting and centring
        // belong to the change from hidden to visible, so a window the user has moved is not
        // pulled back to the centre.
        if (!fForm.Visible() || window.isVisible()) return window.setVisible(fForm.Visible());
        fCore.FitToScreen(window, fForm);
        Centre();
        window.setVisible(true);
        // Scaled(96) is the scale itself, so it serves to see whether the second fit changed it.
        // If it was 96 and is now 84, the window was centred for a size that no longer holds and
        // is centred again.
        const int scale = fCore.Scaled(96);
        fCore.FitToScreen(window, fForm);
        if (fCore.Scaled(96) != scale) Centre();
    }

private:
    void Centre() {
        if (fForm.Position() != TPosition::ScreenCenter) return;
        // Both centres are rounded down to whole pixels: on an available area of 1920 by 1040 at
        // the origin the centre is (959, 519), that of an 800 by 600 window is (399, 299), so it
        // moves to (560, 220). Without a screen the window stays where it is.
        if (const QScreen* screen = fWidget->screen())
            fWidget->move(screen->availableGeometry().center() - fWidget->rect().center());
    }

    TForm& fForm;
};

class TLabelPeer final : public TPeer {
public:
    using For = TLabel;
    using TPeer::TPeer;
    QWidget* Make(QWidget* Parent) override { return new QLabel(Parent); }
    void ShowText() override { As<QLabel>().setText(Shown(fControl)); }
};

class TEditPeer final : public TPeer {
public:
    using For = TEdit;
    TEditPeer(TQtCore& Core, TEdit& Edit) : TPeer(Core, Edit), fEdit(Edit) {}
    QWidget* Make(QWidget* Parent) override {
        auto* edit = new QLineEdit(Parent);
        // textChanged also fires for setText, so text set by ShowText is reported back as well, in
        // UTF-8. The connection ends with the widget, but the lambda uses the peer, which must
        // therefore live as long as the widget can signal.
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [this](const QString& Text) { fEdit.UserChangedText(Text.toStdString()); });
        return edit;
    }
    void ShowText() override {
        auto& edit = As<QLineEdit>();
        // Text equal to what the widget holds is not set again. That keeps the cursor and undo
        // history while the user types, and ends the round if the layer answers a report by
        // showing the text.
        const QString text = Shown(fEdit);
        edit.setEchoMode(fEdit.Masked() ? QLineEdit::Password : QLineEdit::Normal);
        // setText (unlike clear) also empties the undo history.
        if (edit.text() != text) edit.setText(text);
    }
    void Show(TOwnProperty Property) override {
        if (Property == TOwnProperty::ReadOnly) As<QLineEdit>().setReadOnly(fEdit.ReadOnly());
    }
    TFill Fill() const override { return TFill::Field; }

private:
    TEdit& fEdit;
};

class TMemoPeer final : public TPeer {
public:
    using For = TMemo;
    TMemoPeer(TQtCore& Core, TMemo& Memo) : TPeer(Core, Memo), fMemo(Memo) {}
    QWidget* Make(QWidget* Parent) override {
        auto* memo = new QPlainTextEdit(Parent);
        // Without this the memo would take Tab as a character to insert.
        memo->setTabChangesFocus(true);
        // This signal carries no text, so the whole contents are read at each change. Qt separates
        // lines with a line feed and the layer with a CR LF pair: the three characters of "a\nb"
        // are reported as four. ShowText converts the other way.
        QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this, memo] {
            fMemo.UserChangedText(
                memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString());
        });
        return memo;
    }
    void ShowText() override {
        As<QPlainTextEdit>().setPlainText(Shown(fMemo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    void Show(TOwnProperty Property) override {
        auto& edit = As<QPlainTextEdit>();
        if (Property == TOwnProperty::ReadOnly) edit.setReadOnly(fMemo.ReadOnly());
        if (Property == TOwnProperty::WordWrap)
            edit.setLineWrapMode(fMemo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // Switching the bar off does not forbid it: it still appears when the text is longer than
        // the memo.
        if (Property == TOwnProperty::VerticalScrollBar)
            edit.setVerticalScrollBarPolicy(fMemo.VerticalScrollBar() ? Qt::ScrollBarAlwaysOn
                                                                      : Qt::ScrollBarAsNeeded);
    }
    TFill Fill() const override { return TFill::Field; }

private:
    TMemo& fMemo;
};

// Push buttons, bitmap buttons (drawn as push buttons) and speed buttons (flat, never focused).
template <class TButtonClass>
class TButtonPeer final : public TPeer {
public:
    using For = TButtonClass;
    TButtonPeer(TQtCore& Core, TButtonClass& Button) : TPeer(Core, Button), fButton(Button) {}
    QWidget* Make(QWidget* Parent) override {
        auto* button = new QPushButton(Parent);
        // With no focus policy, a click on a speed button leaves the focus in the widget that had
        // it.
        if (Flat) {
            button->setFlat(true);
            button->setFocusPolicy(Qt::NoFocus);
        }
        QObject::connect(button, &QPushButton::clicked, button, [this] { fButton.UserClicked(); });
        return button;
    }
    // Qt reads an ampersand in the caption as the mark of the shortcut letter: "&Open" is shown as
    // Open and answers to Alt+O.
    void ShowText() override { As<QPushButton>().setText(FromAnsi(fButton.Text())); }
    QPalette::ColorRole TextRole() const override { return QPalette::ButtonText; }

private:
    // Held as the base class, so a class this template is used with must derive from TButton.
    TButton& fButton;
    static constexpr bool Flat = std::is_same_v<TButtonClass, TSpeedButton>;
};

// Check boxes and radio buttons: the layer checks and unchecks, radio buttons of a parent included.
template <class TBoxClass, class TBox>
class TCheckPeer final : public TPeer {
public:
    using For = TBoxClass;
    TCheckPeer(TQtCore& Core, TBoxClass& Button) : TPeer(Core, Button), fButton(Button) {}
    QWidget* Make(QWidget* Parent) override {
        auto* button = new TBox(Parent);
        // clicked, not toggled: setChecked emits toggled too, so the layer's own changes in Show
        // would come back as clicks of the user.
        QObject::connect(button, &QAbstractButton::clicked, button, [this] { fButton.UserClicked(); });
        return button;
    }
    void ShowText() override { As<QAbstractButton>().setText(FromAnsi(fButton.Text())); }
    void Show(TOwnProperty Property) override {
        if (Property != TOwnProperty::Checked) return;
        // A radio button stays exclusive, so screen readers hear it as one choice among its group's; Qt
        // keeps the checked one of a group from being unchecked, which the layer does (a new form, say).
        auto& button = As<QAbstractButton>();
        // For a check box this is false and the steps around setChecked change nothing. For a
        // radio button it is true: it is switched off just for the unchecking and then restored.
        // When checking, it stays on, and Qt unchecks the other radio buttons of the same parent
        // itself.
        const bool exclusive = button.autoExclusive();
        if (!fButton.Checked()) button.setAutoExclusive(false);
        button.setChecked(fButton.Checked());
        button.setAutoExclusive(exclusive);
    }

private:
    TButtonControl& fButton;
};

class TGroupBoxPeer final : public TPeer {
public:
    using For = TGroupBox;
    using TPeer::TPeer;
    QWidget* Make(QWidget* Parent) override { return new QGroupBox(Parent); }
    void ShowText() override { As<QGroupBox>().setTitle(FromAnsi(fControl.Text())); }
};

class TPanelPeer final : public TPeer {
public:
    using For = TPanel;
    using TPeer::TPeer;
    QWidget* Make(QWidget* Parent) override {
        auto* panel = new QLabel(Parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAlignment(Qt::AlignCenter);
        // A label paints no background of its own, and its parent's would show through. This goes
        // with the Always that Fill returns.
        panel->setAutoFillBackground(true);
        return panel;
    }
    void ShowText() override { As<QLabel>().setText(FromAnsi(fControl.Text())); }
    TFill Fill() const override { return TFill::Always; }
};

class TBevelPeer final : public TPeer {
public:
    using For = TBevel;
    using TPeer::TPeer;
    QWidget* Make(QWidget* Parent) override {
        auto* bevel = new QFrame(Parent);
        bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
        // Mouse events pass through the frame to whatever lies beneath it, so a bevel drawn over
        // other controls does not block them.
        bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
        return bevel;
    }
    void ShowText() override {}  // a frame shows no text
};

class TComboBoxPeer final : public TPeer {
public:
    using For = TComboBox;
    TComboBoxPeer(TQtCore& Core, TComboBox& Combo) : TPeer(Core, Combo), fCombo(Combo) {}
    QWidget* Make(QWidget* Parent) override {
        auto* list = new QComboBox(Parent);
        // activated comes from a choice by the user, even of the item already selected, and not
        // from setCurrentIndex, so filling the list in Show reports nothing.
        QObject::connect(list, &QComboBox::activated, list,
                         [this](int Index) { fCombo.UserSelected(Index); });
        return list;
    }
    void ShowText() override {}  // the selected item is its text
    void Show(TOwnProperty Property) override {
        auto& list = As<QComboBox>();
        if (Property == TOwnProperty::Items) {
            list.clear();
            for (int i = 0; i < fCombo.Count(); ++i) list.addItem(FromAnsi(fCombo.Item(i)));
        }
        // New items need the index set again too: clearing loses the selection, and Qt selects the
        // first item added to an empty list by itself. An index of -1 leaves nothing selected.
        if (Property == TOwnProperty::Items || Property == TOwnProperty::ItemIndex)
            list.setCurrentIndex(fCombo.ItemIndex());
    }

private:
    TComboBox& fCombo;
};

class TStatusBarPeer final : public TPeer {
public:
    using For = TStatusBar;
    using TPeer::TPeer;
    QWidget* Make(QWidget* Parent) override {
        auto* bar = new QStatusBar(Parent);
        bar->setSizeGripEnabled(false);
        return bar;
    }
    void ShowText() override {
        auto& bar = As<QStatusBar>();
        // A message shown without a time limit stays until another replaces it or it is cleared.
        if (fControl.Text().empty())
            bar.clearMessage();
        else
            bar.showMessage(FromAnsi(fControl.Text()));
    }
};

// The picture of a picture box: its colour with its text centred, drawn again whenever one changes.
class TImagePeer final : public TPeer {
public:
    using For = TImage;
    using TPeer::TPeer;
    QWidget* Make(QWidget* Parent) override { return new QLabel(Parent); }
    void ShowText() override {
        auto& label = As<QLabel>();
        const TControl& image = fControl;
        // At least one pixel each way: a control of zero width or height would give a null pixmap,
        // which cannot be painted on.
        QPixmap picture(std::max(1, fCore.Scaled(image.Width())), std::max(1, fCore.Scaled(image.Height())));
        // QtColor takes no platform colours, so for those the background comes from the label's
        // palette, and the text below is black.
        picture.fill(IsPlatformColor(image.Color()) ? label.palette().color(QPalette::Window)
                                                    : QtColor(image.Color()));
        QPainter painter(&picture);
        painter.setPen(IsPlatformColor(image.FontColor()) ? QColor(Qt::black) : QtColor(image.FontColor()));
        painter.setFont(label.font());
        painter.drawText(picture.rect(), Qt::AlignCenter, FromAnsi(image.Text()));
        // The painter would otherwise stay active until the function returns, and so still hold
        // the pixmap when the label takes it.
        painter.end();
        label.setPixmap(picture);
    }
    // Colours and font are fixed in the pixels once drawn, so a change to the label's palette or
    // font alone would not alter the picture.
    void Restyle() override { ShowText(); }
};

}  // namespace

// The ui:: is needed: inside this namespace the plain name would find this function and hide the
// template. A peer is chosen from this list, so a new kind of control needs its peer added here,
// and a peer template is listed once for each class it serves.
std::unique_ptr<TPeer> MakePeer(TQtCore& Core, TControl& Control) {
    return ui::MakePeer<TPeer, TFormPeer, TLabelPeer, TEditPeer, TMemoPeer, TButtonPeer<TButton>,
                        TButtonPeer<TBitBtn>, TButtonPeer<TSpeedButton>, TCheckPeer<TCheckBox, QCheckBox>,
                        TCheckPeer<TRadioButton, QRadioButton>, TGroupBoxPeer, TPanelPeer, TBevelPeer,
                        TComboBoxPeer, TStatusBarPeer, TImagePeer>(Core, Control);
}

}  // namespace ui::qt
