// The setup dialog's logic: turns clicks into DemoSettings.
#pragma once
#include <functional>
#include <utility>

#include "platform/platform.h"
#include "shell/settings.h"

namespace dialog_id = platform::dialog_id;

class SetupDialog final : public platform::DialogLogic {
public:
    // The settings the dialog starts from and writes into, and the work to do while it waits
    // for the user (a short piece a call, until it returns false).
    explicit SetupDialog(const DemoSettings& settings, std::function<bool()> whileWaiting = {})
        : settings(settings), whileWaiting_(std::move(whileWaiting))
    {
    }

    void opened(platform::DialogControls& controls) override;
    void command(platform::DialogControls& controls, int controlId, platform::Notification notification) override;
    bool idle() override { return whileWaiting_ && whileWaiting_(); }

    DemoSettings settings;

private:
    std::function<bool()> whileWaiting_;
};

enum class SetupChoice { Start, Exit, NoDialog, Pending };

// Shows the modal dialog, starting from `settings` and writing the choices back into it, doing
// `whileWaiting` while it waits for the user. Without a display for the dialog the settings stay
// as they are (NoDialog); Pending where it is not answered yet and the platform cannot wait (ask
// again on a later frame).
SetupChoice runSetupDialog(DemoSettings& settings, std::function<bool()> whileWaiting = {});
