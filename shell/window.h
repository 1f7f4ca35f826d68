// The presentation window: opened from the settings, its size kept from the platform's events,
// and what the demo does with each window event.
#pragma once
#include <functional>

#include "platform/platform.h"
#include "render/view_size.h"
#include "shell/settings.h"

class DemoWindow {
public:
    // Opens the window of the settings' size (fullscreen as they say, with the cursor hidden) with
    // a current GL context; false when any of it fails.
    bool open(const DemoSettings& settings);
    // Safe on a partly opened window: releases only what exists, and restores the display.
    void close();

    // The one event pump, for every phase after the dialog: takes every pending event. A resize
    // sets the viewport and the size and the screen saver stays off while the window has the
    // focus, in every phase; the close box ends the run (false). Keys and seeks go to `input`
    // after Escape, which ends the run; without `input` (loading) they are ignored.
    bool pumpEvents(const std::function<void(const platform::Event&)>* input = nullptr);
    // Takes the window's real client size, as a resize event would: a window manager may size the
    // window differently from what was asked before any event says so.
    void followClientSize();

    ViewSize size() const { return size_; }
    bool fullscreen() const { return fullscreen_; }

private:
    bool handle(const platform::Event& event, const std::function<void(const platform::Event&)>* input);
    void resized(int width, int height);

    ViewSize size_;
    bool fullscreen_ = false;
};
