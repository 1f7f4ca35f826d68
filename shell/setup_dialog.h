// The setup dialog's procedure: turns clicks into DemoSettings.
#pragma once
#include "platform.h"

using platform::NotifyClicked;
using platform::NotifySelectionChange;
namespace dialog_id = platform::dialog_id;

struct WindowSizeEntry {
    const char* text;
    int width;
    int height;
};
constexpr int WindowSizeCount = 4;
extern const WindowSizeEntry windowSizes[WindowSizeCount];

bool setupDialogProc(platform::DialogControls& controls, platform::DialogMessage message, int controlId,
                     int notification);
