// The gentle picture (opt-in): a last pass over each finished frame that holds every pixel's
// change of relative luminance to a rate slow enough that no part of the screen can flash more
// than three times a second, by mixing in the frame shown before where the change is faster.
// Frames without it are untouched.
#pragma once
#include "render/scene.h"

// The largest change of relative luminance (0 to 1) a pixel may make in a second: a change of
// 0.1, the least that counts towards a flash, then takes 0.2 s, so at most five of them fit in
// a second (seven would be more than three flashes).
constexpr float GentleChangePerSecond = 0.5f;

// The limit's program and the two frames it compares; its GL objects live as long as the context.
class GentleFrame {
public:
    // Limits the picture in the window's back buffer, drawn for demo time t, against the one
    // limited before. The first frame, one of another size, and one after t went back (a seek)
    // pass as they are.
    void limit(ViewSize window, float t);

private:
    void copyWindowInto(GLuint texture) const;

    GLuint program_ = 0;
    GLuint picture_ = 0;   // the frame as drawn
    GLuint previous_ = 0;  // the frame shown before, as limited
    GLuint corners_ = 0;
    ViewSize size_;
    float previousTime_ = 0.0f;
    bool havePrevious_ = false;
};
