// The presentation window with its GL context, and its message handler.
#pragma once
#include "platform.h"
#include "settings.h"

struct DemoWindow {
    int fullscreen = 0;  // written by the setup dialog
    char className[16] = "Kelvrast";
};

extern DemoWindow demoWindow;

struct WindowPlacement {
    int x, y, outerWidth, outerHeight;
};

// Centres the outer rectangle on the screen; a window larger than the screen gets a negative
// position, rounded down.
WindowPlacement centredPlacement(int screenWidth, int screenHeight, platform::Rect outer);

// Opens the window of the settings' size (fullscreen as the window record says) with a current
// GL context: 1 when all of that exists, else 0.
int createDemoWindow(DemoWindow& window, const DemoSettings& settings);
// Safe on a partly created window: releases only what exists, and restores the display.
void destroyDemoWindow(DemoWindow& window);
void demoWindowProc(const platform::Message& message);
// Hands the window's real client size to the window procedure as a size message would. A window
// manager may size the window differently from what was asked, while loading drops messages.
void followClientSize();
