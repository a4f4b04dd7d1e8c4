// How large a form is drawn on its screen. The layout is measured for 96 DPI and drawn at Dpi/96 of its
// size; where that would not fit the work area of the form's screen (the screen less the task bar), the
// scale is lowered until the window fits, fonts with it, so every control stays in proportion.
#pragma once

namespace ui {

// The pixels per 96 layout pixels to draw a client area of ClientWidth by ClientHeight with: Dpi, or less
// so that the client area scaled plus the window's frame (in screen pixels, FrameWidth by FrameHeight,
// which does not shrink) fits WorkWidth by WorkHeight. Never below a quarter of 96.
int FittingDpi(int Dpi, int ClientWidth, int ClientHeight, int FrameWidth, int FrameHeight, int WorkWidth,
               int WorkHeight);

}  // namespace ui
