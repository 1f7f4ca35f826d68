// A size in pixels the frames are drawn for: the window's client size, or the smaller size a
// frame is drawn at before it is stretched over the window.
#pragma once

struct ViewSize {
    int width = 0;
    int height = 0;
};
