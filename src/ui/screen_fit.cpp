#include "ui/screen_fit.h"

#include <algorithm>

namespace ui {

int FittingDpi(int Dpi, int ClientWidth, int ClientHeight, int FrameWidth, int FrameHeight, int WorkWidth,
               int WorkHeight) {
    constexpr int Smallest = 24;
    int dpi = Dpi;
    // The largest d with Client * d / 96 + Frame <= Work, in each direction.
    if (ClientWidth > 0) dpi = std::min(dpi, (WorkWidth - FrameWidth) * 96 / ClientWidth);
    if (ClientHeight > 0) dpi = std::min(dpi, (WorkHeight - FrameHeight) * 96 / ClientHeight);
    return std::max(dpi, std::min(Dpi, Smallest));
}

}  // namespace ui
