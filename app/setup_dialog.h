// The setup dialog's procedure: turns clicks into DemoSettings.
#pragma once
#include "platform.h"

namespace dialog_id {
constexpr int Start = 1;
constexpr int Exit = 2;
constexpr int MusicOn = 40000;
constexpr int Fullscreen = 40001;
constexpr int WindowSize = 40002;
constexpr int LowQuality = 40003;
}  // namespace dialog_id

// Notification codes of the Command message.
constexpr int NotifyClicked = 0;
constexpr int NotifySelectionChange = 1;

struct WindowSizeEntry {
    const char* text;
    int width;
    int height;
};
constexpr int WindowSizeCount = 4;
extern const WindowSizeEntry windowSizes[WindowSizeCount];

bool setupDialogProc(platform::DialogControls& controls, platform::DialogMessage message, int controlId,
                     int notification);
