// Making the controls of a form: each helper adds a control to its parent under its name, then sets
// what its size is measured by (font, text) and places it, in that order.
#pragma once

#include <optional>
#include <string>

#include "ui/controls.h"

namespace forms {

// A label at Left, Top sized to its caption; in Font and Colour when given.
ui::TLabel* MakeLabel(ui::TWinControl& Parent, const char* Name, const std::string& Caption, int Left,
                      int Top, const std::optional<ui::TFont>& Font = std::nullopt,
                      ui::TColor Colour = ui::clDefault);

// A one-line box.
ui::TEdit* MakeEdit(ui::TWinControl& Parent, const char* Name, int Left, int Top, int Width, int Height = 21);

// A push button 25 pixels high; Click runs when it is clicked (nothing when empty).
ui::TButton* MakeButton(ui::TWinControl& Parent, const char* Name, const std::string& Caption, int Left,
                        int Top, int Width, ui::TNotifyEvent Click);

}  // namespace forms
