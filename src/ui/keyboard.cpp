/*
 * Applies the keyboard rules to the layer's own controls. PressKey is the entry: for Tab it has
 * CollectStops gather the stops, for an arrow it takes the focused control's GroupMembers, and
 * both ways end in MoveFocus. CanFocus decides for both lists which controls are usable. Both
 * lists are built anew at each press, so a control hidden, disabled or covered since the last one
 * is left out.
 */
#include "ui/keyboard.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace ui {

namespace {

// Shared edges count as inside, so a panel of exactly the control's size covers it.
bool Inside(const TRect& Inner, const TRect& Outer) {
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top &&
           Inner.Left + Inner.Width <= Outer.Left + Outer.Width &&
           Inner.Top + Inner.Height <= Outer.Top + Outer.Height;
}

// A visible control that covers (a panel, group box or picture) lying in front of Control (later among its
// siblings) covers it whole.
bool Covered(const TControl& Control) {
    const TWinControl* parent = Control.Parent();
    if (!parent) return false;
    const auto& siblings = parent->Controls();
    auto at =
        std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &Control; });
    if (at == siblings.end()) return false;
    for (++at; at != siblings.end(); ++at)
        if ((*at)->Traits().Covers && (*at)->Visible() && Inside(Control.Bounds(), (*at)->Bounds()))
            return true;
    return false;
}

const TButtonControl* GroupOf(const TControl& Control) {
    const auto* button = dynamic_cast<const TButtonControl*>(&Control);
    return button && button->Grouped() ? button : nullptr;
}

// A strict order, as std::sort needs. Tops are compared exactly: a control at Top 40, Left 90
// comes before one at Top 41, Left 10.
bool VisiblyBefore(const TControl* A, const TControl* B) {
    if (A->Top() != B->Top()) return A->Top() < B->Top();
    return A->Left() < B->Left();
}

void CollectStops(const TWinControl& Container, std::vector<TControl*>& Stops) {
    std::vector<TControl*> children;
    for (const auto& child : Container.Controls()) children.push_back(child.get());
    // Sorted in a copy, because Covered reads the order of Controls() as back to front, which need
    // not be the order of making.
    std::sort(children.begin(), children.end(),
              [](const TControl* a, const TControl* b) { return a->CreationOrder() < b->CreationOrder(); });
    for (TControl* child : children) {
        if (child->Traits().TakesFocus) {
            if (!CanFocus(*child)) continue;
            if (const TButtonControl* group = GroupOf(*child)) {
                // The group stands at the place of its first member made.
                const auto seen = std::find_if(Stops.begin(), Stops.end(),
                                               [&](const TControl* stop) { return group->SameGroup(*stop); });
                if (seen != Stops.end()) continue;
                // The child has just passed CanFocus, so as a member of its own group it keeps
                // this list from being empty, which members.front() below relies on.
                const std::vector<TControl*> members = GroupMembers(*child);
                const auto checked = std::find_if(members.begin(), members.end(), [](const TControl* m) {
                    return static_cast<const TButtonControl*>(m)->Checked();
                });
                Stops.push_back(checked != members.end() ? *checked : members.front());
                continue;
            }
            Stops.push_back(child);
        } else if (const auto* container = dynamic_cast<const TWinControl*>(child);
                   container && container->Visible() && container->Enabled() && !Covered(*container)) {
            CollectStops(*container, Stops);
        }
    }
}

void MoveFocus(TControl& Target) {
    // The application is told before the focus moves, so it already knows of the user's move when
    // SetFocus takes effect.
    Target.Application().UserMovedFocus();
    Target.SetFocus();
    // Tabbing into an edit selects its text, as the platforms do.
    if (Target.Is<TEdit>()) static_cast<TEdit&>(Target).SelectAll();
}

}  // namespace

bool CanFocus(const TControl& Control) {
    if (!Control.Traits().TakesFocus) return false;
    // The walk stops below the form: whether the form itself is shown or enabled does not count.
    for (const TControl* c = &Control; c && !c->Is<TForm>(); c = c->Parent())
        if (!c->Visible() || !c->Enabled() || Covered(*c)) return false;
    return true;
}

std::vector<TControl*> TabOrder(const TForm& Form) {
    std::vector<TControl*> stops;
    CollectStops(Form, stops);
    return stops;
}

std::vector<TControl*> GroupMembers(const TControl& Control) {
    const TButtonControl* group = GroupOf(Control);
    // Outside a group the control is returned without asking CanFocus, unlike the members of a
    // group.
    if (!group) return {const_cast<TControl*>(&Control)};
    std::vector<TControl*> members;
    for (const auto& sibling : Control.Parent()->Controls())
        if (group->SameGroup(*sibling) && CanFocus(*sibling)) members.push_back(sibling.get());
    std::sort(members.begin(), members.end(), VisiblyBefore);
    return members;
}

bool PressKey(TForm& Form, TControl* Focused, TKey Key) {
    // A control of another form counts as no focus here, so Tab starts at this form's first stop.
    if (Focused && &Focused->Form() != &Form) Focused = nullptr;
    switch (Key) {
        case TKey::Tab:
        case TKey::BackTab: {
            const std::vector<TControl*> stops = TabOrder(Form);
            if (stops.empty()) return true;
            const int count = int(stops.size());
            const TButtonControl* group = Focused ? GroupOf(*Focused) : nullptr;
            // The focus may be on a group member that is not the group's stop, such as an
            // unchecked radio button beside a checked one; Tab then goes on from the group's
            // place.
            const auto at = std::find_if(stops.begin(), stops.end(), [&](const TControl* stop) {
                return stop == Focused || (group && group->SameGroup(*stop));
            });
            int next = 0;
            if (at == stops.end())
                next = Key == TKey::Tab ? 0 : count - 1;
            else
                next = (int(at - stops.begin()) + (Key == TKey::Tab ? 1 : count - 1)) % count;
            MoveFocus(*stops[std::size_t(next)]);
            return true;
        }
        case TKey::Up:
        case TKey::Down:
        case TKey::Left:
        case TKey::Right: {
            if (!Focused) return false;
            if (!GroupOf(*Focused)) {
                // A caret or a list to move; elsewhere the arrows have nothing to do.
                return !Focused->Traits().KeepsArrows;
            }
            const std::vector<TControl*> members = GroupMembers(*Focused);
            const auto at = std::find(members.begin(), members.end(), Focused);
            // The focused member can no longer take the focus, so it has no place to step from;
            // the key is used up and nothing moves.
            if (at == members.end()) return true;
            const int count = int(members.size());
            const int step = Key == TKey::Up || Key == TKey::Left ? count - 1 : 1;
            TControl& target = *members[std::size_t((int(at - members.begin()) + step) % count)];
            MoveFocus(target);
            // Only a radio button is picked on arrival; a grouped check box gets the focus and
            // keeps its state.
            if (target.Is<TRadioButton>()) static_cast<TButtonControl&>(target).UserClicked();
            return true;
        }
        case TKey::Enter:
            if (!Focused || !(Focused->Is<TButton>() || Focused->Is<TBitBtn>())) return false;
            static_cast<TButton&>(*Focused).UserClicked();
            return true;
    }
    return false;
}

}  // namespace ui
