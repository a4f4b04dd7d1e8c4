#include "forms/make_controls.h"

#include <utility>

namespace forms {

ui::TLabel* MakeLabel(ui::TWinControl& Parent, const char* Name, const std::string& Caption, int Left,
                      int Top, const std::optional<ui::TFont>& Font, ui::TColor Colour) {
    ui::TLabel& label = Parent.Add<ui::TLabel>(Name);
    if (Font) label.SetFont(*Font);
    label.SetFontColor(Colour);
    label.SetText(Caption);
    label.SetBounds(Left, Top, 0, 0);
    return &label;
}

ui::TEdit* MakeEdit(ui::TWinControl& Parent, const char* Name, int Left, int Top, int Width, int Height) {
    ui::TEdit& edit = Parent.Add<ui::TEdit>(Name);
    edit.SetBounds(Left, Top, Width, Height);
    return &edit;
}

ui::TButton* MakeButton(ui::TWinControl& Parent, const char* Name, const std::string& Caption, int Left,
                        int Top, int Width, ui::TNotifyEvent Click) {
    ui::TButton& button = Parent.Add<ui::TButton>(Name);
    button.SetText(Caption);
    button.SetBounds(Left, Top, Width, 25);
    button.OnClick = std::move(Click);
    return &button;
}

}  // namespace forms
