// The controls the forms are built from. Each keeps its own state (name, place, size, text, visibility,
// enabled and read-only state, colours, font); its back end only draws it and reports what the user did.
//
// Two rules hold for every control, whatever the back end:
// - A change from code (SetText, SetChecked, SetItemIndex) runs the control's change or click handler
//   exactly when the value really changes; setting the value it already has runs nothing.
// - Handlers run inside an event boundary (see TApplication): an exception leaving a handler that the
//   user's action started is shown in an error box; one leaving a handler started from code inside
//   another handler reaches the code that made the change.
//
// Controls are created with `Parent.Add<TEdit>("EdN1")`: the parent owns them, and the native control
// exists from then on. Each kind of control is a class of its own, with its traits (ui/kinds.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/kinds.h"
#include "ui/types.h"

namespace ui {

class TApplication;
class TBackend;
class TForm;
class TLabel;
class TWinControl;

using TNotifyEvent = std::function<void()>;

class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const TKind& Kind() const { return *fKind; }
    const TKindTraits& Traits() const { return fKind->Traits; }
    // Whether the control is of class T itself (not of a class derived from it).
    template <class T>
    bool Is() const {
        return fKind->Index == IndexIn<T>(TControlKinds{});
    }
    const std::string& Name() const { return fName; }
    TWinControl* Parent() const { return fParent; }
    TForm& Form() const;
    TApplication& Application() const;

    // Place and size in pixels, relative to the parent's client area.
    int Left() const { return fBounds.Left; }
    int Top() const { return fBounds.Top; }
    int Width() const { return fBounds.Width; }
    int Height() const { return fBounds.Height; }
    const TRect& Bounds() const { return fBounds; }
    void SetBounds(int Left, int Top, int Width, int Height);

    // Caption or text, by kind, in Windows-1252 (the code page of the program's texts and of the request,
    // whatever the system's).
    const std::string& Text() const { return fText; }
    void SetText(const std::string& Text);
    // The text as UTF-8, as the user sees it: what the back ends show and what they report the user's
    // edits in. A text with characters that Windows-1252 cannot hold (typed by the user, or a message
    // that names one) keeps them here, while Text() holds a "?" for each.
    std::string TextUtf8() const;
    void SetTextUtf8(const std::string& Utf8);
    // The first character of the text that Windows-1252 cannot hold, 0 when it holds every one.
    char32_t ForeignCharacter() const { return fForeign; }

    // Visible is the control's own flag; Showing also needs every parent visible and the form shown.
    bool Visible() const { return fVisible; }
    void SetVisible(bool Visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Showing() const;

    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool Enabled);

    TColor Color() const { return fColor; }
    void SetColor(TColor Color);
    TColor FontColor() const { return fFontColor; }
    void SetFontColor(TColor Color);
    // The font set on this control, else the parent's.
    const TFont& Font() const;
    bool ParentFont() const { return !fOwnFont; }
    void SetFont(const TFont& Font);

    // Gives the control the keyboard focus (applied when its form is shown, if it is not yet).
    void SetFocus();
    bool Focused() const;
    // Puts the control in front of its siblings.
    void BringToFront();
    // The order the control was made in among all controls: the tab order follows it.
    unsigned CreationOrder() const { return fCreationOrder; }
    // Whether the back end fits the control to its caption: it does so whenever it shows the control's
    // place, text or font (labels and check boxes by default, radio buttons on request).
    virtual bool AutoSized() const { return false; }

    // The label that names the control for the user and for screen readers (nullptr: none). Several
    // controls of one row may share their row's label; the first one set is the one it stands before.
    TLabel* LabelledBy() const { return fLabel; }
    void SetLabelledBy(TLabel* Label);
    // What a screen reader announces: the name set for the control, else the label's text, else a
    // button's or box's own caption, without the blanks at its ends.
    std::string AccessibleName() const;
    // A name of the control's own, where its label or caption alone would not tell it from its
    // neighbours (the boxes of one row, a consent box); empty: none.
    void SetAccessibleName(const std::string& Name);
    // What a screen reader says after the name: while the entry is invalid, the reasons of its marks
    // that are set; otherwise the description set (empty: none).
    std::string AccessibleDescription() const;
    void SetAccessibleDescription(const std::string& Description);
    // Mark is a control (a label, or this control itself) whose red background flags this control's
    // entry as missing or wrong, for Reason; the entry is invalid while one of its marks is set, and
    // the back end is told whenever that changes.
    void AddMark(TControl& Mark, const std::string& Reason);
    bool Invalid() const;

    // For the back end: the native control it made for this one.
    void* Native() const { return fNative; }
    void SetNative(void* Native) { fNative = Native; }

protected:
    TControl(TWinControl* Parent, const TKind& Kind, std::string Name);
    // The back end is told about the change of Property.
    void Changed(TProperty Property);
    void Changed(TOwnProperty Property);
    // Stores Value in Field and tells the back end, when it is a real change; true when it was.
    template <class T, class TWhich>
    bool Change(T& Field, const T& Value, TWhich Property) {
        if (Field == Value) return false;
        Field = Value;
        Changed(Property);
        return true;
    }
    // Runs Handler inside the event boundary (see TApplication::RunEvent).
    void Fire(const TNotifyEvent& Handler);
    // Called after the text really changed, by code or by the user.
    virtual void TextChanged() {}
    TBackend& Backend() const;
    // Replaces the stored text; secret controls wipe the old bytes first.
    virtual void StoreText(const std::string& Text) { fText = Text; }
    // Whether the control's text is wiped from memory when it is replaced.
    virtual bool WipesText() const { return false; }
    std::string fText;

private:
    friend class TWinControl;
    friend class TForm;
    friend class TLabel;
    const TKind* fKind;
    std::string fName;
    TWinControl* fParent;
    TApplication* fApplication;
    TRect fBounds;
    bool fVisible = true;
    bool fEnabled = true;
    TColor fColor = clDefault;
    TColor fFontColor = clDefault;
    TFont fFont;
    bool fOwnFont = false;
    void* fNative = nullptr;
    TLabel* fLabel = nullptr;
    unsigned fCreationOrder;
    std::string fTyped;  // the text as UTF-8 while it holds a foreign character, else empty
    char32_t fForeign = 0;
    void AcceptText(const std::string& Utf8, bool FromCode);
    void StoreForeign(std::string Utf8, char32_t Foreign);
    std::string fAccessibleName, fAccessibleDescription;
    struct TMark {
        TControl* Mark;
        std::string Reason;
    };
    std::vector<TMark> fMarks;        // the marks of this control's entry
    std::vector<TControl*> fMarking;  // the controls whose entry this control marks
    void MarkChanged();

public:
    // ---- reports of the back end: what the user did to the native control.
    // The user edited the text (edits, memos), given as UTF-8. An edit holds one line: what the rule of
    // SingleLine takes out of it is shown again without it.
    void UserChangedText(const std::string& Utf8);
};

// A control that holds others: forms, group boxes, panels. Children are destroyed before their parent,
// in the reverse order of their creation.
class TWinControl : public TControl {
public:
    ~TWinControl() override;

    template <class T>
    T& Add(std::string Name) {
        auto control = std::unique_ptr<T>(new T(this, std::move(Name)));
        T& result = *control;
        fChildren.push_back(std::move(control));
        return result;
    }
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return fChildren; }
    // The control of that name among this one's children and their children; nullptr when none.
    TControl* FindControl(const std::string& Name) const;

protected:
    using TControl::TControl;

private:
    friend class TControl;
    std::vector<std::unique_ptr<TControl>> fChildren;
};

// A caption. With AutoSize (the default) the back end fits it to its caption, never narrower than Width.
// Its colour is its background: clDefault lets the parent show through.
class TLabel final : public TControl {
public:
    static constexpr TKindTraits Traits{};
    ~TLabel() override;
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool AutoSize) { Change(fAutoSize, AutoSize, TProperty::Bounds); }
    bool AutoSized() const override { return fAutoSize; }
    // The controls this label names, in the order they were given it.
    const std::vector<TControl*>& Labelled() const { return fLabelled; }

protected:
    void TextChanged() override;

private:
    friend class TWinControl;
    friend class TControl;
    TLabel(TWinControl* Parent, std::string Name) : TControl(Parent, KindOf<TLabel>, std::move(Name)) {}
    bool fAutoSize = true;
    std::vector<TControl*> fLabelled;
};

// What edits and memos share: OnChange runs on every real change of the text.
class TCustomEdit : public TControl {
public:
    TNotifyEvent OnChange;

    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool ReadOnly) { Change(fReadOnly, ReadOnly, TOwnProperty::ReadOnly); }
    void Clear() { SetText(std::string()); }

protected:
    using TControl::TControl;
    void TextChanged() override;

private:
    bool fReadOnly = false;
};

// What an edit box holds of Utf8: one line, without control characters. A line break (CR, LF or CR LF)
// becomes one blank; every other C0 control, DEL and every C1 control is dropped.
std::string SingleLine(const std::string& Utf8);

// One line of text (see SingleLine), whatever is typed, pasted or set from code.
class TEdit final : public TCustomEdit {
public:
    static constexpr TKindTraits Traits{
        .TakesFocus = true, .KeepsArrows = true, .Properties = {TOwnProperty::ReadOnly}};
    ~TEdit() override;

    // Shows every character as a bullet.
    bool Masked() const { return fMasked; }
    void SetMasked(bool Masked) { Change(fMasked, Masked, TProperty::Text); }
    // A secret's text is wiped from the layer's memory when it is replaced, and the back end keeps no undo
    // history of it (a text set from code always clears the history).
    bool Secret() const { return fSecret; }
    void SetSecret(bool Secret) { fSecret = Secret; }
    void SelectAll();

protected:
    void StoreText(const std::string& Text) override;
    bool WipesText() const override { return fSecret; }

private:
    friend class TWinControl;
    TEdit(TWinControl* Parent, std::string Name) : TCustomEdit(Parent, KindOf<TEdit>, std::move(Name)) {}
    bool fMasked = false;
    bool fSecret = false;
};

// Lines of text. The text holds CR LF line breaks (a lone LF given from code becomes CR LF); the line list
// has no line after a final line break and none at all in an empty text.
class TMemo final : public TCustomEdit {
public:
    static constexpr TKindTraits Traits{
        .TakesFocus = true,
        .KeepsArrows = true,
        .Properties = {TOwnProperty::ReadOnly, TOwnProperty::WordWrap, TOwnProperty::VerticalScrollBar}};
    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& Lines);
    void AddLine(const std::string& Line);

    // Long lines wrap (the default) or scroll.
    bool WordWrap() const { return fWordWrap; }
    void SetWordWrap(bool WordWrap) { Change(fWordWrap, WordWrap, TOwnProperty::WordWrap); }
    // The vertical scroll bar shows always (true) or when needed.
    bool VerticalScrollBar() const { return fVerticalScrollBar; }
    void SetVerticalScrollBar(bool Always) {
        Change(fVerticalScrollBar, Always, TOwnProperty::VerticalScrollBar);
    }

protected:
    void StoreText(const std::string& Text) override;

private:
    friend class TWinControl;
    TMemo(TWinControl* Parent, std::string Name) : TCustomEdit(Parent, KindOf<TMemo>, std::move(Name)) {}
    bool fWordWrap = true;
    bool fVerticalScrollBar = false;
};

// Push button, bitmap button (kind BitBtn) and speed button (kind SpeedButton): OnClick on the user's
// click, or on Click() from code, while enabled.
class TButton : public TControl {
public:
    static constexpr TKindTraits Traits{.TakesFocus = true, .NamedByCaption = true, .Properties = {}};
    TNotifyEvent OnClick;
    void Click();

    // ---- report of the back end.
    void UserClicked() { Click(); }

protected:
    friend class TWinControl;
    TButton(TWinControl* Parent, std::string Name) : TButton(Parent, KindOf<TButton>, std::move(Name)) {}
    TButton(TWinControl* Parent, const TKind& Kind, std::string Name)
        : TControl(Parent, Kind, std::move(Name)) {}
};

class TBitBtn final : public TButton {
public:
    static constexpr TKindTraits Traits = TButton::Traits;

private:
    friend class TWinControl;
    TBitBtn(TWinControl* Parent, std::string Name) : TButton(Parent, KindOf<TBitBtn>, std::move(Name)) {}
};

class TSpeedButton final : public TButton {
public:
    static constexpr TKindTraits Traits{.NamedByCaption = true, .Properties = {}};

private:
    friend class TWinControl;
    TSpeedButton(TWinControl* Parent, std::string Name)
        : TButton(Parent, KindOf<TSpeedButton>, std::move(Name)) {}
};

// Check box and radio button. OnClick runs when Checked really changes (a radio button: only when it
// becomes checked). A radio button that becomes checked unchecks the radio buttons of the same parent.
// With AutoSize (the default for check boxes) the back end fits the control to its caption.
//
// The radio buttons of one parent are one group for the keyboard; check boxes of one parent that share a
// non-zero GroupIndex are one too (a pair of boxes that exclude each other by their handlers).
class TButtonControl : public TControl {
public:
    TNotifyEvent OnClick;

    bool Checked() const { return fChecked; }
    void SetChecked(bool Checked);
    bool AutoSize() const { return fAutoSize; }
    void SetAutoSize(bool AutoSize) { Change(fAutoSize, AutoSize, TProperty::Bounds); }
    bool AutoSized() const override { return fAutoSize; }
    int GroupIndex() const { return fGroupIndex; }
    void SetGroupIndex(int Index) { fGroupIndex = Index; }
    // Whether Other belongs to the same keyboard group as this control.
    bool SameGroup(const TControl& Other) const;
    bool Grouped() const { return Is<TRadioButton>() || fGroupIndex != 0; }

    // ---- report of the back end: the user clicked (or pressed the space bar on) the control. A check
    // box toggles, a radio button becomes checked; the back end shows the state the layer then holds.
    void UserClicked();

protected:
    TButtonControl(TWinControl* Parent, const TKind& Kind, std::string Name, bool AutoSize)
        : TControl(Parent, Kind, std::move(Name)), fAutoSize(AutoSize) {}

private:
    bool fChecked = false;
    bool fAutoSize;
    int fGroupIndex = 0;
};

class TCheckBox final : public TButtonControl {
public:
    static constexpr TKindTraits Traits{
        .TakesFocus = true, .NamedByCaption = true, .Properties = {TOwnProperty::Checked}};

private:
    friend class TWinControl;
    TCheckBox(TWinControl* Parent, std::string Name)
        : TButtonControl(Parent, KindOf<TCheckBox>, std::move(Name), true) {}
};

class TRadioButton final : public TButtonControl {
public:
    static constexpr TKindTraits Traits = TCheckBox::Traits;

private:
    friend class TWinControl;
    TRadioButton(TWinControl* Parent, std::string Name)
        : TButtonControl(Parent, KindOf<TRadioButton>, std::move(Name), false) {}
};

// A frame with a caption, holding controls.
class TGroupBox final : public TWinControl {
public:
    static constexpr TKindTraits Traits{.Covers = true, .NamedByCaption = true, .Properties = {}};

private:
    friend class TWinControl;
    TGroupBox(TWinControl* Parent, std::string Name)
        : TWinControl(Parent, KindOf<TGroupBox>, std::move(Name)) {}
};

// A raised panel; its caption, if any, is centred. Colour clDefault is the face colour.
class TPanel final : public TWinControl {
public:
    static constexpr TKindTraits Traits{.Covers = true, .Properties = {}};

private:
    friend class TWinControl;
    TPanel(TWinControl* Parent, std::string Name) : TWinControl(Parent, KindOf<TPanel>, std::move(Name)) {}
};

// A sunken frame, drawn only: clicks go through it.
class TBevel final : public TControl {
public:
    static constexpr TKindTraits Traits{};

private:
    friend class TWinControl;
    TBevel(TWinControl* Parent, std::string Name) : TControl(Parent, KindOf<TBevel>, std::move(Name)) {}
};

// A drop-down list the user picks from (no typing). Items are kept sorted, letter case ignored, each with
// an object of the caller's attached. ItemIndex is -1 when nothing is selected. OnChange runs when the
// selection really changes.
class TComboBox final : public TControl {
public:
    static constexpr TKindTraits Traits{.TakesFocus = true,
                                        .KeepsArrows = true,
                                        .Properties = {TOwnProperty::Items, TOwnProperty::ItemIndex}};
    TNotifyEvent OnChange;

    // Inserts Item at its sorted place; returns its index.
    int AddObject(const std::string& Item, void* Object);
    int Count() const { return int(fItems.size()); }
    const std::string& Item(int Index) const { return fItems.at(std::size_t(Index)).first; }
    void* Object(int Index) const { return fItems.at(std::size_t(Index)).second; }
    // The index of Item (exact text), -1 when absent.
    int IndexOf(const std::string& Item) const;
    int ItemIndex() const { return fItemIndex; }
    void SetItemIndex(int Index);

    // ---- report of the back end.
    void UserSelected(int Index);

private:
    friend class TWinControl;
    TComboBox(TWinControl* Parent, std::string Name) : TControl(Parent, KindOf<TComboBox>, std::move(Name)) {}
    std::vector<std::pair<std::string, void*>> fItems;
    int fItemIndex = -1;
};

// The status bar at the foot of a form: one simple text (Text), no size grip.
class TStatusBar final : public TControl {
public:
    static constexpr TKindTraits Traits{};

private:
    friend class TWinControl;
    TStatusBar(TWinControl* Parent, std::string Name)
        : TControl(Parent, KindOf<TStatusBar>, std::move(Name)) {}
};

// A picture box. The picture is drawn, not loaded: the control's colour with its text centred in its font
// and font colour.
class TImage final : public TControl {
public:
    static constexpr TKindTraits Traits{.Covers = true, .Properties = {}};

private:
    friend class TWinControl;
    TImage(TWinControl* Parent, std::string Name) : TControl(Parent, KindOf<TImage>, std::move(Name)) {}
};

// The face colour as a mark: a label's (or check box's) background turned red; clearing it restores
// the face colour.
inline void Mark(TControl& Control) { Control.SetColor(clRed); }
inline void Unmark(TControl& Control) { Control.SetColor(clBtnFace); }
inline bool IsMarked(const TControl& Control) { return Control.Color() == clRed; }

}  // namespace ui
