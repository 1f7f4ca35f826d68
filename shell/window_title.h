// The running clock in the window's title.
#pragma once
#include <string>

#include "shell/window.h"

// "Orbidane - mm:ss:ff  (w x h)", with ff counting sixtieths of a second modulo 100, and
// " - paused" behind it while the presentation is held.
std::string formatWindowTitle(float t, int width, int height, bool paused = false);

// The clock in the title of a windowed presentation, rewritten every fourth frame.
class TitleClock {
public:
    // Ignores negative times.
    void update(float t, bool paused, const DemoWindow& window);

private:
    int frames_ = 0;
};
