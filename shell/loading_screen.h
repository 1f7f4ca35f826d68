// The loading screen with its nine-step progress bar, and the running clock in the title.
#pragma once
#include <string>

struct LoadingLayout {
    int textX, textY;
    int barLeft, barTop, barRight, barBottom;
    int fillRight;
};

// Geometry in 1/256 of the window size, as integer arithmetic with right shifts.
LoadingLayout loadingLayout(int width, int height, int step);
void drawLoadingScreen(int step);

// "Orbidane - mm:ss:ff  (w x h)", with ff counting sixtieths of a second modulo 100.
// "Orbidane - mm:ss:ff  (w x h)", with " - paused" behind it while the presentation is held.
std::string formatWindowTitle(float t, int width, int height, bool paused = false);
// Rewrites the title every fourth call in windowed mode; ignores negative times.
void updateWindowTitle(float t, bool paused = false);
