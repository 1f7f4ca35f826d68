/*
 * Builds the title text from a time in seconds and passes it to the platform on every fourth
 * counted call; fullscreen windows and negative times neither count nor write.
 */
#include "shell/window_title.h"

#include <cmath>
#include <cstdio>

#include "platform/platform.h"

std::string formatWindowTitle(float t, int width, int height, bool paused)
{
    const int minutes = static_cast<int>(std::floor(t / 60.0f));
    const int seconds = static_cast<int>(std::floor(t - static_cast<float>(minutes) * 60.0f));
    // Taken from the whole time: 75.5 s gives 4530, shown as 30.
    const int sixtieths = static_cast<int>(std::floor(t * 60.0f)) % 100;
    char text[96];
    std::snprintf(text, sizeof text, "Orbidane - %02d:%02d:%02d  (%d x %d)%s", minutes, seconds, sixtieths, width,
                  height, paused ? " - paused" : "");
    return text;
}

void TitleClock::update(float t, bool paused, const DemoWindow& window)
{
    if (t < 0.0f || window.fullscreen())
        return;
    if (++frames_ % 4 != 0)
        return;
    platform::setWindowTitle(formatWindowTitle(t, window.size().width, window.size().height, paused).c_str());
}
