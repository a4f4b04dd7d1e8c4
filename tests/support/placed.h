// A control added to its parent at its place in the layout, as a form's code lays one out.
#pragma once

#include <string>
#include <utility>

#include "ui/controls.h"

namespace qmxtest {

template <class T>
T& Placed(ui::TWinControl& Parent, std::string Name, const ui::TRect& Bounds) {
    T& control = Parent.Add<T>(std::move(Name));
    control.SetBounds(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
    return control;
}

}  // namespace qmxtest
