#include "graphicsdb/viewing/WindowSize.h"

namespace graphicsdb {

bool WindowSize::isValid(int width, int height)
{
    return width >= kMinPixels && width <= kMaxPixels && height >= kMinPixels && height <= kMaxPixels;
}

Matrix4 WindowSize::windowToPixels() const
{
    // px = (x + 1) (W - 1) / 2, py = (1 - y) (H - 1) / 2.
    const double hw = (width_ - 1) / 2.0;
    const double hh = (height_ - 1) / 2.0;
    Matrix4 m = Matrix4::scale(hw, -hh, 1.0);
    m[12] = hw;
    m[13] = hh;
    return m;
}

Matrix4 WindowSize::pixelsToWindow() const
{
    // x = 2 px / (W - 1) - 1, y = 1 - 2 py / (H - 1).
    Matrix4 m = Matrix4::scale(2.0 / (width_ - 1), -2.0 / (height_ - 1), 1.0);
    m[12] = -1.0;
    m[13] = 1.0;
    return m;
}

} // namespace graphicsdb
