// The keyboard rules of the layer, the same on every back end.
//
// Tab order: the controls a user can see and use, in the order they were made (the forms make them row
// by row, left to right), round again after the last; Shift+Tab walks back. Labels, frames, pictures
// and speed buttons take no focus; hidden and disabled controls (or ones inside a hidden or disabled
// container) and controls that a panel, group box or picture made after them covers whole are skipped.
// A group (the radio buttons of one parent, or check boxes sharing a GroupIndex) is one stop: its
// checked member, else its first usable one in visible order (top to bottom, then left to right).
//
// Keys: Tab and Shift+Tab always move along the tab order (a memo types no tab character). The arrow
// keys move within the focused control's group to the next usable member in visible order, round again
// (Up and Left back, Down and Right on); a radio button reached so is picked, as a click picks it. On an
// edit, memo or list the arrows are the control's own; on other controls they do nothing. Enter on a
// push button presses it. The back end leaves every other key (Space included) to the control.
#pragma once

#include <vector>

#include "ui/types.h"

namespace ui {

class TControl;
class TForm;

// Whether Control can take the focus now (visible within its form, enabled, not covered).
bool CanFocus(const TControl& Control);
// The stops of Form's tab order; a group stands there by its stop.
std::vector<TControl*> TabOrder(const TForm& Form);
// The members of Control's group that can take the focus, in visible order; Control alone outside a group.
std::vector<TControl*> GroupMembers(const TControl& Control);
// Applies Key to Form with the focus on Focused (nullptr: none of the form's controls); false when the
// key is the focused control's own.
bool PressKey(TForm& Form, TControl* Focused, TKey Key);

}  // namespace ui
