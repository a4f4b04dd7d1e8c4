// Plain value types of the control layer: colours, fonts and the properties a back end is told about.
// Texts everywhere in the layer are byte strings in Windows-1252, as the forms keep them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

// 0x00RRGGBB, or one of the platform colours at 0xFF000000 and above.
using TColor = std::uint32_t;
inline constexpr TColor clDefault =
    0xFF000000;  // the control's own platform colour (labels: none, see-through)
inline constexpr TColor clBtnFace = 0xFF000001;  // the platform's face colour of dialogs and buttons
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clNavy = 0x000080;
inline constexpr TColor clBlue = 0x0000FF;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clInfoBk = 0xFFFFE1;
inline constexpr TColor clActiveBorder = 0xB4B4B4;

constexpr bool IsPlatformColor(TColor Color) { return Color >= 0xFF000000; }
constexpr int RedOf(TColor Color) { return int(Color >> 16 & 0xFF); }
constexpr int GreenOf(TColor Color) { return int(Color >> 8 & 0xFF); }
constexpr int BlueOf(TColor Color) { return int(Color & 0xFF); }

// A font. Names are tried in order, the first one installed wins; an empty list keeps the platform's
// dialog font. Exactly one of Pixels and Points is non-zero.
struct TFont {
    std::vector<std::string> Names;
    int Pixels = 0;
    int Points = 0;
    bool Bold = false;

    bool operator==(const TFont&) const = default;
};

struct TRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TRect&) const = default;
};

// What changed on a control, of what every kind has; the back end reads the new value from the control
// itself.
enum class TProperty {
    Bounds,  // Left, Top, Width, Height (forms: the client size and BorderStyle; see TControl::AutoSized)
    Text,    // caption or text (edits: also Masked)
    Visible,
    Enabled,
    Color,  // background
    FontColor,
    Font,
    Order,       // the control was brought to the front of its siblings
    Label,       // the label that names the control (see TControl::LabelledBy) was set or its text changed
    Accessible,  // what a screen reader is told of the control: its own name, its description, whether
                 // its entry is invalid (see TControl::AccessibleName)
};

// What changed on a control, of what only some kinds have (their traits list theirs, ui/kinds.h); the
// back end hands it to the kind's peer.
enum class TOwnProperty {
    ReadOnly,           // edits and memos
    WordWrap,           // memos
    VerticalScrollBar,  // memos
    Checked,            // check boxes and radio buttons
    Items,              // combo box list
    ItemIndex,          // combo box selection
};

// The keys of the keyboard navigation, as the back end reports them (see TForm::UserPressed).
enum class TKey {
    Tab,
    BackTab,  // Shift+Tab
    Up,
    Down,
    Left,
    Right,
    Enter,
};

// The windows other than forms the back end reports when they take the focus.
enum class TWindowKind {
    Form,        // a form of the program
    ProgramBox,  // a message, information, error or input box, a file dialog: a window of the program
    SystemBox,   // the Yes/No question
};

}  // namespace ui
