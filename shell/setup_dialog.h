// The setup dialog's logic: turns clicks into DemoSettings.
#pragma once
#include "platform.h"
#include "settings.h"

namespace dialog_id = platform::dialog_id;

struct WindowSizeEntry {
    const char* text;
    int width;
    int height;
};
constexpr int WindowSizeCount = 4;
extern const WindowSizeEntry windowSizes[WindowSizeCount];

class SetupDialog final : public platform::DialogLogic {
public:
    // The settings the dialog starts from and writes into.
    explicit SetupDialog(const DemoSettings& settings) : settings(settings) {}

    void opened(platform::DialogControls& controls) override;
    void command(platform::DialogControls& controls, int controlId, platform::Notification notification) override;

    DemoSettings settings;
};

enum class SetupChoice { Start, Exit, NoDialog };

// Shows the modal dialog, starting from `settings` and writing the choices back into it. Without
// a display for the dialog the settings stay as they are (NoDialog).
SetupChoice runSetupDialog(DemoSettings& settings);
