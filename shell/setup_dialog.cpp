/*
 * Fills the setup dialog's controls and turns the user's clicks into settings. SetupDialog works
 * on its own copy: opened sets the starting state, command updates it for each notification, and
 * runSetupDialog copies it back once the dialog has been answered.
 */
#include "shell/setup_dialog.h"

void SetupDialog::opened(platform::DialogControls& controls)
{
    using namespace dialog_id;
    for (const WindowSizeChoice& choice : windowSizeChoices)
        controls.addComboString(WindowSize, choice.text);
    // Width and height are left alone: only a selection change writes them.
    controls.setComboSelection(WindowSize, openingSizeChoice);
    // Each box and its field are set together, because command writes a field only on a click: a
    // box left untouched would otherwise show one value while the settings held another.
    controls.setChecked(Fullscreen, openingSettings.fullscreen);
    settings.fullscreen = openingSettings.fullscreen;
    controls.setChecked(LowQuality, openingSettings.lowQuality);
    settings.lowQuality = openingSettings.lowQuality;
    controls.setChecked(MusicOn, openingSettings.musicOn);
    settings.musicOn = openingSettings.musicOn;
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
        case Gentle:
            settings.gentle = controls.isChecked(Gentle);
            return;
        default:
            break;
        }
    }
    if (notification == platform::Notification::SelectionChange && controlId == WindowSize) {
        const int index = controls.comboSelection(WindowSize);
        // An index outside the list leaves the size as it was; index 2 gives 1280 x 720.
        if (index >= 0 && index < windowSizeChoiceCount) {
            settings.width = windowSizeChoices[index].width;
            settings.height = windowSizeChoices[index].height;
        }
        return;
    }
    // Clicks on the buttons arrive here through the switch's default case. The control's id
    // becomes the dialog's result, which runSetupDialog compares with Exit.
    if (controlId == Start || controlId == Exit)
        controls.endDialog(controlId);
}

SetupChoice runSetupDialog(DemoSettings& settings, std::function<bool()> whileWaiting)
{
    SetupDialog dialog(settings, std::move(whileWaiting));
    const int result = platform::runSetupDialog(dialog);
    if (result == platform::DialogUnavailable)
        return SetupChoice::NoDialog;
    if (result == platform::DialogPending)
        return SetupChoice::Pending;
    // Reached for Exit as well as Start, so the choices are copied back either way; the two
    // returns above leave the caller's settings untouched.
    settings = dialog.settings;
    return result == dialog_id::Exit ? SetupChoice::Exit : SetupChoice::Start;
}
