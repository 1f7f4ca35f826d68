#include "shell/setup_dialog.h"

const WindowSizeEntry windowSizes[WindowSizeCount] = {
    {"800 x 450 ", 800, 450},
    {"1024 x 576", 1024, 576},
    {"1280 x 720", 1280, 720},
    {"1920 x 1080", 1920, 1080},
};

void SetupDialog::opened(platform::DialogControls& controls)
{
    using namespace dialog_id;
    for (const WindowSizeEntry& entry : windowSizes)
        controls.addComboString(WindowSize, entry.text);
    // Width and height are left alone: only a selection change writes them.
    controls.setComboSelection(WindowSize, 0);
    controls.setChecked(Fullscreen, false);
    settings.fullscreen = false;
    controls.setChecked(LowQuality, false);
    settings.lowQuality = false;
    controls.setChecked(MusicOn, true);
    settings.musicOn = true;
}

void SetupDialog::command(platform::DialogControls& controls, int controlId, platform::Notification notification)
{
    using namespace dialog_id;
    if (notification == platform::Notification::Clicked) {
        switch (controlId) {
        case Fullscreen:
            settings.fullscreen = controls.isChecked(Fullscreen);
            return;
        case LowQuality:
            settings.lowQuality = controls.isChecked(LowQuality);
            return;
        case MusicOn:
            settings.musicOn = controls.isChecked(MusicOn);
            return;
        default:
            break;
        }
    }
    if (notification == platform::Notification::SelectionChange && controlId == WindowSize) {
        const int index = controls.comboSelection(WindowSize);
        if (index >= 0 && index < WindowSizeCount) {
            settings.width = windowSizes[index].width;
            settings.height = windowSizes[index].height;
        }
        return;
    }
    if (controlId == Start || controlId == Exit)
        controls.endDialog(controlId);
}

SetupChoice runSetupDialog(DemoSettings& settings, std::function<bool()> whileWaiting)
{
    SetupDialog dialog(settings, std::move(whileWaiting));
    const int result = platform::runSetupDialog(dialog);
    if (result == platform::DialogUnavailable)
        return SetupChoice::NoDialog;
    settings = dialog.settings;
    return result == dialog_id::Exit ? SetupChoice::Exit : SetupChoice::Start;
}
