#include "setup_dialog.h"

#include "settings.h"
#include "window.h"

const WindowSizeEntry windowSizes[WindowSizeCount] = {
    {"800 x 450 ", 800, 450},
    {"1024 x 576", 1024, 576},
    {"1280 x 720", 1280, 720},
    {"1920 x 1080", 1920, 1080},
};

bool setupDialogProc(platform::DialogControls& controls, platform::DialogMessage message, int controlId,
                     int notification)
{
    using namespace dialog_id;
    if (message == platform::DialogMessage::InitDialog) {
        for (const WindowSizeEntry& entry : windowSizes)
            controls.addComboString(WindowSize, entry.text);
        // Width and height are left alone: only a selection change writes them.
        controls.setComboSelection(WindowSize, 0);
        controls.setChecked(Fullscreen, false);
        demoWindow.fullscreen = 0;
        controls.setChecked(LowQuality, false);
        demoSettings.lowQuality = false;
        controls.setChecked(MusicOn, true);
        demoSettings.musicOn = true;
        return true;
    }

    if (notification == NotifyClicked) {
        switch (controlId) {
        case Fullscreen:
            demoWindow.fullscreen = controls.isChecked(Fullscreen) ? 1 : 0;
            return false;
        case LowQuality:
            demoSettings.lowQuality = controls.isChecked(LowQuality);
            return false;
        case MusicOn:
            demoSettings.musicOn = controls.isChecked(MusicOn);
            return false;
        default:
            break;
        }
    }
    if (notification == NotifySelectionChange && controlId == WindowSize) {
        int index = controls.comboSelection(WindowSize);
        if (index >= 0 && index < WindowSizeCount) {
            demoSettings.width = windowSizes[index].width;
            demoSettings.height = windowSizes[index].height;
        }
        return false;
    }
    if (controlId == Start || controlId == Exit) {
        controls.endDialog(controlId);
        return true;
    }
    return false;
}
