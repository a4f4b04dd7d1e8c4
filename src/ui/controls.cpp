#include "ui/controls.h"

#include <algorithm>
#include <cstring>

#include "base/cp1252.h"
#include "base/secret.h"
#include "ui/application.h"
#include "ui/backend.h"
#include "ui/form.h"

namespace ui {

namespace {

// The static object outlives the call, so Font can hand out a reference to it when no control up
// the chain has a font of its own.
const TFont& NoFont() {
    static const TFont font;
    return font;
}

// Letter case ignored, Windows-1252 letters included (their upper and lower cases differ by 0x20 or
// are the three pairs of the 0x8A..0x9F row).
int CompareText(const std::string& A, const std::string& B) {
    const auto fold = [](unsigned char c) -> unsigned {
        // 0xC9 folds to 0xE9, for example. 0xD7 is the multiplication sign, not a letter; folding
        // it would make it equal to the division sign 0xF7.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20u;
        if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10u;
        // This capital's small letter lies outside both ranges, at 0xFF, so it needs its own case.
        if (c == 0x9F) return 0xFF;
        return c;
    };
    const std::size_t n = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned a = fold(static_cast<unsigned char>(A[i])), b = fold(static_cast<unsigned char>(B[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    // With an equal common part the shorter text sorts first: "ab" comes before "ABC".
    return A.size() == B.size() ? 0 : (A.size() < B.size() ? -1 : 1);
}

// CR LF for every line break; a lone LF becomes CR LF.
std::string WithCrLf(const std::string& Text) {
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        // "a\nb\r\n" becomes "a\r\nb\r\n": only the first LF lacks its CR. A lone CR is kept as it
        // is.
        if (Text[i] == '\n' && (i == 0 || Text[i - 1] != '\r')) out += '\r';
        out += Text[i];
    }
    return out;
}

// Hands a secret edit's text to a qmx::Secret, which wipes it.
void Forget(std::string& Text) { qmx::Secret().swap(Text); }

// Counts up and is not lowered when a control goes, so a later control gets a higher creation
// order than an earlier one. The first gets 1.
unsigned gControlsMade = 0;

// Strips blanks only, not tabs or line breaks; a text of nothing but blanks gives an empty one.
std::string Trimmed(const std::string& Text) {
    const std::size_t first = Text.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// ---- TControl

TControl::TControl(TWinControl* Parent, const TKind& Kind, std::string Name)
    : fKind(&Kind),
      fName(std::move(Name)),
      fParent(Parent),
      fApplication(Parent ? &Parent->Application() : nullptr),
      fCreationOrder(++gControlsMade) {
    // A form sets fApplication itself before it is created natively.
    if (fApplication) Backend().Create(*this);
}

TControl::~TControl() {
    if (fLabel) std::erase(fLabel->fLabelled, this);
    for (const TMark& mark : fMarks)
        if (mark.Mark != this) std::erase(mark.Mark->fMarking, this);
    for (TControl* control : fMarking)
        if (control != this)
            std::erase_if(control->fMarks, [this](const TMark& m) { return m.Mark == this; });
    if (fApplication) {
        fApplication->ControlDestroyed(*this);
        if (fNative) Backend().Destroy(*this);
    }
}

// Climbs to the control without a parent. The cast holds because only TForm passes a null parent
// to the constructor; Add always passes the container itself.
TForm& TControl::Form() const {
    const TControl* control = this;
    while (control->fParent) control = control->fParent;
    return static_cast<TForm&>(const_cast<TControl&>(*control));
}

TApplication& TControl::Application() const { return *fApplication; }

TBackend& TControl::Backend() const { return fApplication->Backend(); }

void TControl::Changed(TProperty Property) { Backend().Update(*this, Property); }

void TControl::Changed(TOwnProperty Property) { Backend().UpdateOwn(*this, Property); }

void TControl::Fire(const TNotifyEvent& Handler) {
    if (Handler) Application().RunEvent(&Form(), Handler);
}

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
    const TRect bounds{Left, Top, Width, Height};
    if (bounds == fBounds) return;
    fBounds = bounds;
    Changed(TProperty::Bounds);
}

void TControl::SetText(const std::string& Text) {
    if (Is<TEdit>()) {
        std::string utf8 = qmx::Utf8FromCp1252(Text);
        AcceptText(utf8, true);
        if (WipesText()) Forget(utf8);
        return;
    }
    if (Text == fText && !fForeign) return;
    StoreForeign(std::string(), 0);
    StoreText(Text);
    Changed(TProperty::Text);
    TextChanged();
}

std::string TControl::TextUtf8() const { return fForeign ? fTyped : qmx::Utf8FromCp1252(fText); }

void TControl::SetTextUtf8(const std::string& Utf8) { AcceptText(Utf8, true); }

void TControl::UserChangedText(const std::string& Utf8) { AcceptText(Utf8, false); }

// The one way a text enters a control: an edit's made one line, then held in the code page with the
// first character it cannot hold remembered. The back end shows it again when it was not what it showed.
void TControl::AcceptText(const std::string& Utf8, bool FromCode) {
    std::string text = Is<TEdit>() ? SingleLine(Utf8) : Utf8;
    const bool reshow = FromCode || text != Utf8;
    std::string shown = TextUtf8();
    const bool same = text == shown;
    if (WipesText()) Forget(shown);
    if (same) {
        if (WipesText()) Forget(text);
        if (reshow && !FromCode) Changed(TProperty::Text);
        return;
    }
    std::string bytes;
    const char32_t foreign = qmx::Cp1252FromUtf8Checked(text, bytes);
    StoreText(bytes);
    if (WipesText()) Forget(bytes);
    StoreForeign(foreign ? std::move(text) : std::string(), foreign);
    if (WipesText()) Forget(text);
    if (reshow) Changed(TProperty::Text);
    TextChanged();
}

void TControl::StoreForeign(std::string Utf8, char32_t Foreign) {
    if (WipesText()) Forget(fTyped);
    fTyped = std::move(Utf8);
    fForeign = Foreign;
}

void TControl::SetVisible(bool Visible) {
    if (!Change(fVisible, Visible, TProperty::Visible)) return;
    if (Is<TForm>()) static_cast<TForm*>(this)->VisibleChanged(Visible);
}

bool TControl::Showing() const {
    for (const TControl* control = this; control; control = control->fParent)
        if (!control->fVisible) return false;
    return true;
}

void TControl::SetEnabled(bool Enabled) {
    if (Enabled == fEnabled) return;
    // Read before the change, because disabling the native control may already move the focus
    // away.
    const bool losesFocus = !Enabled && Focused();
    fEnabled = Enabled;
    Changed(TProperty::Enabled);
    if (losesFocus) Application().FocusTakenFrom(*this);
}

void TControl::SetColor(TColor Color) {
    const bool wasMarked = IsMarked(*this);
    if (Change(fColor, Color, TProperty::Color) && IsMarked(*this) != wasMarked) MarkChanged();
}

void TControl::MarkChanged() {
    for (TControl* control : fMarking) control->Changed(TProperty::Accessible);
}

void TControl::SetAccessibleName(const std::string& Name) {
    Change(fAccessibleName, Name, TProperty::Accessible);
}

void TControl::SetAccessibleDescription(const std::string& Description) {
    Change(fAccessibleDescription, Description, TProperty::Accessible);
}

void TControl::AddMark(TControl& Mark, const std::string& Reason) {
    fMarks.push_back({&Mark, Reason});
    if (std::find(Mark.fMarking.begin(), Mark.fMarking.end(), this) == Mark.fMarking.end())
        Mark.fMarking.push_back(this);
    Changed(TProperty::Accessible);
}

bool TControl::Invalid() const {
    return std::any_of(fMarks.begin(), fMarks.end(), [](const TMark& m) { return IsMarked(*m.Mark); });
}

std::string TControl::AccessibleDescription() const {
    std::vector<const std::string*> given;
    std::string reasons;
    for (const TMark& mark : fMarks) {
        if (!IsMarked(*mark.Mark) ||
            std::any_of(given.begin(), given.end(), [&](const std::string* r) { return *r == mark.Reason; }))
            continue;
        given.push_back(&mark.Reason);
        reasons += (reasons.empty() ? "" : "; ") + mark.Reason;
    }
    return reasons.empty() ? fAccessibleDescription : reasons;
}

void TControl::SetFontColor(TColor Color) { Change(fFontColor, Color, TProperty::FontColor); }

const TFont& TControl::Font() const {
    for (const TControl* control = this; control; control = control->fParent)
        if (control->fOwnFont) return control->fFont;
    return NoFont();
}

void TControl::SetFont(const TFont& Font) {
    // A control that still inherits goes on even when the fonts are equal: from then on it keeps
    // this font when its parent's changes.
    if (fOwnFont && Font == fFont) return;
    fFont = Font;
    fOwnFont = true;
    Changed(TProperty::Font);
}

void TControl::SetFocus() { Backend().SetFocus(*this); }

// The old label's list is cleaned before the new one's grows, so a control stands in at most one
// list, and once. nullptr just unlinks it.
void TControl::SetLabelledBy(TLabel* Label) {
    if (Label == fLabel) return;
    if (fLabel) std::erase(fLabel->fLabelled, this);
    fLabel = Label;
    if (fLabel) fLabel->fLabelled.push_back(this);
    Changed(TProperty::Label);
}

std::string TControl::AccessibleName() const {
    if (!fAccessibleName.empty()) return fAccessibleName;
    if (fLabel) return Trimmed(fLabel->Text());
    if (Traits().NamedByCaption) return Trimmed(fText);
    return std::string();
}

bool TControl::Focused() const { return Backend().FocusedControl() == this; }

void TControl::BringToFront() {
    if (fParent) {
        auto& siblings = fParent->fChildren;
        const auto at =
            std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
        if (at != siblings.end()) std::rotate(at, at + 1, siblings.end());
    }
    Changed(TProperty::Order);
}

// ---- TWinControl

TWinControl::~TWinControl() {
    while (!fChildren.empty()) fChildren.pop_back();
}

// Searches depth first: a child's own children come before its next sibling, and the first match
// wins if names repeat.
TControl* TWinControl::FindControl(const std::string& Name) const {
    for (const auto& child : fChildren) {
        if (child->Name() == Name) return child.get();
        if (const auto* container = dynamic_cast<const TWinControl*>(child.get()))
            if (TControl* found = container->FindControl(Name)) return found;
    }
    return nullptr;
}

// ---- TLabel

TLabel::~TLabel() {
    // Controls that died earlier took themselves off the list, so these pointers are still valid.
    // Clearing them keeps their destructors from touching this label.
    for (TControl* control : fLabelled) control->fLabel = nullptr;
}

// The labelled controls take their accessible name from this text, so each is reported as changed.
void TLabel::TextChanged() {
    for (TControl* control : fLabelled) control->Changed(TProperty::Label);
}

// ---- TCustomEdit

void TCustomEdit::TextChanged() { Fire(OnChange); }

// ---- TEdit

std::string SingleLine(const std::string& Utf8) {
    std::string out;
    out.reserve(Utf8.size());
    for (std::size_t i = 0; i < Utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(Utf8[i]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < Utf8.size() && Utf8[i + 1] == '\n') ++i;
            out += ' ';
        } else if (c < 0x20 || c == 0x7F) {
            // dropped
        } else if (c == 0xC2 && i + 1 < Utf8.size() && static_cast<unsigned char>(Utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(Utf8[i + 1]) <= 0x9F) {
            ++i;  // U+0080..U+009F
        } else {
            out += char(c);
        }
    }
    return out;
}

TEdit::~TEdit() {
    if (fSecret) Forget(fText);
}

void TEdit::StoreText(const std::string& Text) {
    // Wiped before the assignment, which could otherwise free the old buffer with the secret still
    // in it.
    if (fSecret) Forget(fText);
    fText = Text;
}

void TEdit::SelectAll() { Backend().SelectAll(*this); }

// ---- TMemo

void TMemo::StoreText(const std::string& Text) { fText = WithCrLf(Text); }

// "a\r\n\r\nb" gives "a", an empty line and "b"; "a\r\n" gives just "a", as start then reaches the
// end of the text.
std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < fText.size()) {
        std::size_t end = fText.find('\n', start);
        if (end == std::string::npos) end = fText.size();
        std::size_t stop = end;
        if (stop > start && fText[stop - 1] == '\r') --stop;
        lines.push_back(fText.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& Lines) {
    std::string text;
    for (const std::string& line : Lines) text += line + "\r\n";
    SetText(text);
}

// Rebuilds the whole text, so a last line without a break gets one: "a" plus "b" becomes
// "a\r\nb\r\n". OnChange runs once.
void TMemo::AddLine(const std::string& Line) {
    std::vector<std::string> lines = Lines();
    lines.push_back(Line);
    SetLines(lines);
}

// ---- TButton

void TButton::Click() {
    if (Enabled()) Fire(OnClick);
}

// ---- TButtonControl

void TButtonControl::SetChecked(bool Checked) {
    if (!Change(fChecked, Checked, TOwnProperty::Checked)) return;
    if (Is<TRadioButton>()) {
        if (!Checked) return;
        for (const auto& sibling : Parent()->Controls())
            if (sibling.get() != this && sibling->Is<TRadioButton>())
                static_cast<TButtonControl&>(*sibling).SetChecked(false);
    }
    Fire(OnClick);
}

bool TButtonControl::SameGroup(const TControl& Other) const {
    if (&Other == this) return true;
    if (Other.Parent() != Parent() || Other.Kind().Index != Kind().Index || !Grouped()) return false;
    return Is<TRadioButton>() || static_cast<const TButtonControl&>(Other).fGroupIndex == fGroupIndex;
}

void TButtonControl::UserClicked() {
    if (!Enabled()) return;
    if (Is<TRadioButton>())
        SetChecked(true);
    else
        SetChecked(!fChecked);
    // The native control may have toggled itself differently (a checked radio button clicked again).
    Changed(TOwnProperty::Checked);
}

// ---- TComboBox

int TComboBox::AddObject(const std::string& Item, void* Object) {
    std::size_t at = 0;
    while (at < fItems.size() && CompareText(fItems[at].first, Item) <= 0) ++at;
    fItems.insert(fItems.begin() + std::ptrdiff_t(at), {Item, Object});
    if (fItemIndex >= int(at)) ++fItemIndex;
    Changed(TOwnProperty::Items);
    return int(at);
}

// Letter case counts here, unlike in the sorting; among duplicates the first is returned.
int TComboBox::IndexOf(const std::string& Item) const {
    for (std::size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].first == Item) return int(i);
    return -1;
}

void TComboBox::SetItemIndex(int Index) {
    if (Index < -1 || Index >= Count()) Index = -1;
    if (Index == fItemIndex) return;
    fItemIndex = Index;
    Changed(TOwnProperty::ItemIndex);
    Fire(OnChange);
}

void TComboBox::UserSelected(int Index) { SetItemIndex(Index); }

}  // namespace ui
