// The presentation window: opened from the settings, its size kept from the platform's events,
// and what the demo does with each window event.
#pragma once
#include "platform/platform.h"
#include "render/scene.h"
#include "shell/settings.h"

class DemoWindow {
public:
    // Opens the window of the settings' size (fullscreen as they say, with the cursor hidden) with
    // a current GL context; false when any of it fails.
    bool open(const DemoSettings& settings);
    // Safe on a partly opened window: releases only what exists, and restores the display.
    void close();

    // Escape and the close box end the run (false); a resize sets the viewport and the size; the
    // screen saver stays off while the window has the focus. Other keys are the player's.
    bool handle(const platform::Event& event);
    // Takes the window's real client size, as a resize event would: a window manager may size the
    // window differently from what was asked, while loading drops events.
    void followClientSize();

    ViewSize size() const { return size_; }
    bool fullscreen() const { return fullscreen_; }

private:
    void resized(int width, int height);

    ViewSize size_;
    bool fullscreen_ = false;
};
