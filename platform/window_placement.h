// Where a backend puts the demo window: centred on the screen.
#pragma once

namespace platform {

struct Rect {
    int left, top, right, bottom;
};

struct Placement {
    int x, y, outerWidth, outerHeight;
};

// Centres the outer rectangle on the screen; a window larger than the screen gets a negative
// position, rounded down (arithmetic shifts).
inline Placement centredPlacement(int screenWidth, int screenHeight, Rect outer)
{
    return {(screenWidth + outer.left - outer.right) >> 1, (screenHeight + outer.top - outer.bottom) >> 1,
            outer.right - outer.left, outer.bottom - outer.top};
}

}  // namespace platform
