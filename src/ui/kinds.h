// The kinds of control. A kind is a class (ui/controls.h, ui/form.h) that states its traits, what the
// layer asks of it, as `static constexpr TKindTraits Traits`. TControlKinds is the one list of them:
// a control's kind number, the visit of its own class and every back end's table of peers
// (ui/peer_table.h) come from it.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <type_traits>

#include "ui/types.h"

namespace ui {

class TControl;
class TForm;
class TLabel;
class TEdit;
class TMemo;
class TButton;
class TBitBtn;
class TSpeedButton;
class TCheckBox;
class TRadioButton;
class TGroupBox;
class TPanel;
class TBevel;
class TComboBox;
class TStatusBar;
class TImage;

template <class... TKinds>
struct TKindList {
    static constexpr std::size_t Count = sizeof...(TKinds);
};

using TControlKinds = TKindList<TForm, TLabel, TEdit, TMemo, TButton, TBitBtn, TSpeedButton, TCheckBox,
                                TRadioButton, TGroupBox, TPanel, TBevel, TComboBox, TStatusBar, TImage>;

// The properties of a kind's own, in the order a control made anew shows them.
class TOwnProperties {
public:
    constexpr TOwnProperties() = default;
    constexpr TOwnProperties(std::initializer_list<TOwnProperty> Properties) {
        for (TOwnProperty property : Properties) fItems[fCount++] = property;  // at most Capacity
    }
    constexpr const TOwnProperty* begin() const { return fItems; }
    constexpr const TOwnProperty* end() const { return fItems + fCount; }
    constexpr bool Has(TOwnProperty Property) const {
        for (TOwnProperty property : *this)
            if (property == Property) return true;
        return false;
    }

private:
    static constexpr std::size_t Capacity = 4;
    TOwnProperty fItems[Capacity]{};
    std::size_t fCount = 0;
};

// What the layer asks of a kind.
struct TKindTraits {
    bool TakesFocus = false;  // a stop of the keyboard's tab order (ui/keyboard.h)
    bool Covers = false;  // shown, it hides the controls behind it that it holds whole: they take no focus
    bool NamedByCaption =
        false;                  // without a name or label of its own, a screen reader names it by its caption
    bool KeepsArrows = false;   // the arrow keys move its caret or its selection
    TOwnProperties Properties;  // the properties of its own the back end is told about
};

template <class T, class... TKinds>
constexpr std::size_t IndexIn(TKindList<TKinds...>) {
    constexpr bool same[] = {std::is_same_v<T, TKinds>...};
    for (std::size_t i = 0; i < sizeof...(TKinds); ++i)
        if (same[i]) return i;
    return sizeof...(TKinds);
}

// A control's kind: its class's place in TControlKinds and the class's traits.
struct TKind {
    std::size_t Index;
    TKindTraits Traits;
};

template <class T>
constexpr TKind MakeKind() {
    static_assert(IndexIn<T>(TControlKinds{}) < TControlKinds::Count,
                  "the control class is missing from TControlKinds");
    return {IndexIn<T>(TControlKinds{}), T::Traits};
}

// The kind of class T (T complete).
template <class T>
inline constexpr TKind KindOf = MakeKind<T>();

}  // namespace ui
