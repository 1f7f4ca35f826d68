// The shell's arithmetic and the setup dialog's table, without a display.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "clock.h"
#include "loading_screen.h"
#include "settings.h"
#include "setup_dialog.h"
#include "window.h"

TEST(WindowTitle, FormatsMinutesSecondsAndSixtiethsModulo100)
{
    // The last field is floor(60 t) modulo 100, so it doesn't restart with the second: 1.0 gives
    // 60, 59.999 gives 3599 and so 99, 75.5 gives 4530 and so 30.
    struct Case {
        float t;
        int width, height;
        const char* title;
    };
    const Case cases[] = {
        {75.5f, 800, 450, "Orbidane - 01:15:30  (800 x 450)"},
        {59.999f, 1024, 576, "Orbidane - 00:59:99  (1024 x 576)"},
        {600.001f, 800, 450, "Orbidane - 10:00:00  (800 x 450)"},
        {0.0f, 0, 0, "Orbidane - 00:00:00  (0 x 0)"},
        {1.0f, 1920, 1080, "Orbidane - 00:01:60  (1920 x 1080)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatWindowTitle(c.t, c.width, c.height), c.title) << c.t;
    EXPECT_EQ(formatWindowTitle(75.5f, 800, 450, true), "Orbidane - 01:15:30  (800 x 450) - paused");
}

TEST(LoadingLayout, MatchesTheGeometryAt800x450)
{
    const LoadingLayout start = loadingLayout(800, 450, 0);
    EXPECT_EQ(start.textX, 265);
    EXPECT_EQ(start.textY, 206);
    EXPECT_EQ(start.barLeft, 150);
    EXPECT_EQ(start.barRight, 650);
    EXPECT_EQ(start.barTop, 242);
    EXPECT_EQ(start.barBottom, 263);
    EXPECT_EQ(start.fillRight, start.barLeft);  // empty bar
    // Eight steps share 500 pixels, 62.5 each, with the half pixel cut off: step 1 ends at 212,
    // step 2 at 275, step 3 at 337.
    for (int step = 0; step <= 8; ++step)
        EXPECT_EQ(loadingLayout(800, 450, step).fillRight, 150 + static_cast<int>(62.5 * step)) << step;
}

TEST(LoadingLayout, FullBarAtStepEightForEveryDialogSize)
{
    for (const WindowSizeEntry& size : windowSizes) {
        const LoadingLayout full = loadingLayout(size.width, size.height, 8);
        EXPECT_EQ(full.fillRight, full.barRight) << size.text;
    }
    // Small windows shift the text off the left edge with an arithmetic shift.
    EXPECT_EQ(loadingLayout(100, 20, 0).textX, -85);
    EXPECT_EQ(loadingLayout(0, 0, 8).fillRight, 0);
}

TEST(WindowPlacement, CentresAndRoundsNegativePositionsDown)
{
    const WindowPlacement centred = centredPlacement(1024, 768, {0, 0, 800, 450});
    EXPECT_EQ(centred.x, 112);
    EXPECT_EQ(centred.y, 159);
    EXPECT_EQ(centred.outerWidth, 800);
    EXPECT_EQ(centred.outerHeight, 450);
    // The rectangle holds edges, not a size, so the frame makes it 806 x 479 outside: (1024 - 806)
    // / 2 is 109, and (768 - 479) / 2 is 144.5, taken as 144.
    const WindowPlacement framed = centredPlacement(1024, 768, {-3, -26, 803, 453});
    EXPECT_EQ(framed.x, 109);
    EXPECT_EQ(framed.y, 144);
    // Plain integer division would give x = -560 here, as it cuts towards zero.
    const WindowPlacement larger = centredPlacement(800, 600, {0, 0, 1921, 1080});
    EXPECT_EQ(larger.x, -561);  // -1121 / 2 rounded down
    EXPECT_EQ(larger.y, -240);
}

TEST(DemoClock, ConvertsMillisecondsAcrossTheWrap)
{
    EXPECT_EQ(demoTime(1000, 1000 + 600000), 600.0f);
    EXPECT_GT(demoTime(0, 600001), 600.0f);
    EXPECT_EQ(demoTime(0, 18000), 18.0f);
    EXPECT_EQ(demoTime(0xFFFFFF00u, 0x00000100u), demoTime(0, 0x200u));
    // 0xFFFFFFF0 is 16 ms before the wrap, so tick 1000 lies 1016 ms after it.
    EXPECT_FLOAT_EQ(demoTime(0xFFFFFFF0u, 1000u), 1.016f);
}

namespace {

// Stands in for the dialog's controls: remembers states and records the end result.
class FakeControls final : public platform::DialogControls {
public:
    void addComboString(int, const char* text) override { entries.push_back(text); }
    // Records the index without sending a notification; select() is the way to act as the user.
    void setComboSelection(int, int index) override { selection = index; }
    int comboSelection(int) override { return selection; }
    void setChecked(int id, bool checked) override { checks[id] = checked; }
    // An id not seen yet reads as unchecked, since the map adds it as false.
    bool isChecked(int id) override { return checks[id]; }
    void endDialog(int result) override { ended = result; }

    // A click on an auto check box toggles it, then notifies.
    void click(int id)
    {
        // The state changes before the notification, so that isChecked gives the new state while
        // the message is handled.
        checks[id] = !checks[id];
        command(id, NotifyClicked);
    }
    void select(int index)
    {
        selection = index;
        command(dialog_id::WindowSize, NotifySelectionChange);
    }
    bool command(int id, int notification)
    {
        return setupDialogProc(*this, platform::DialogMessage::Command, id, notification);
    }

    std::vector<std::string> entries;
    int selection = -1;
    std::map<int, bool> checks;
    int ended = 0;
};

// Runs the dialog procedure against the fake controls. The procedure writes to the globals
// demoSettings and demoWindow, so SetUp gives each test the same start and TearDown puts the
// defaults back for whatever test runs next.
class SetupDialog : public testing::Test {
protected:
    // Every setting starts opposite to what the dialog shows, and the size off the list, so that
    // what the dialog writes (and what it leaves alone) shows.
    void SetUp() override
    {
        demoSettings = DemoSettings{};
        demoSettings.musicOn = false;
        demoSettings.lowQuality = true;
        demoSettings.width = 1234;
        demoSettings.height = 567;
        demoWindow = DemoWindow{};
        demoWindow.fullscreen = 1;
        // Has to come after the settings are turned round, or the values the dialog writes on
        // opening would be overwritten.
        EXPECT_TRUE(setupDialogProc(controls, platform::DialogMessage::InitDialog, 0, 0));
    }
    void TearDown() override
    {
        demoSettings = DemoSettings{};
        demoWindow = DemoWindow{};
    }
    FakeControls controls;
};

}  // namespace

TEST_F(SetupDialog, OpensWithMusicOnAndFirstSizeWithoutWritingTheSize)
{
    // The blank after "800 x 450" is part of the entry.
    EXPECT_EQ(controls.entries, (std::vector<std::string>{"800 x 450 ", "1024 x 576", "1280 x 720", "1920 x 1080"}));
    EXPECT_EQ(controls.selection, 0);
    EXPECT_TRUE(controls.checks[dialog_id::MusicOn]);
    EXPECT_FALSE(controls.checks[dialog_id::Fullscreen]);
    EXPECT_FALSE(controls.checks[dialog_id::LowQuality]);
    EXPECT_TRUE(demoSettings.musicOn);
    EXPECT_FALSE(demoSettings.lowQuality);
    EXPECT_EQ(demoWindow.fullscreen, 0);
    // The first entry shows as selected, yet the settings keep 1234 x 567: setting the box up
    // doesn't count as choosing a size.
    EXPECT_EQ(demoSettings.width, 1234);
    EXPECT_EQ(demoSettings.height, 567);
}

TEST_F(SetupDialog, ClicksAndSelectionsDriveTheSettings)
{
    controls.click(dialog_id::Fullscreen);
    EXPECT_EQ(demoWindow.fullscreen, 1);
    controls.click(dialog_id::Fullscreen);
    EXPECT_EQ(demoWindow.fullscreen, 0);
    controls.click(dialog_id::LowQuality);
    EXPECT_TRUE(demoSettings.lowQuality);
    // Music opened checked, so one click turns it off.
    controls.click(dialog_id::MusicOn);
    EXPECT_FALSE(demoSettings.musicOn);

    controls.select(3);
    EXPECT_EQ(demoSettings.width, 1920);
    EXPECT_EQ(demoSettings.height, 1080);
    // Entry 0 was already shown on opening without its size being written; chosen by a selection
    // change, it is written.
    controls.select(0);
    EXPECT_EQ(demoSettings.width, 800);
    EXPECT_EQ(demoSettings.height, 450);
    // A click notification on the combo box is not a selection change.
    controls.selection = 2;
    // The index was set directly, without a notification. False means the procedure did not handle
    // the message, and the width stays at 800 instead of becoming 1280.
    EXPECT_FALSE(controls.command(dialog_id::WindowSize, NotifyClicked));
    EXPECT_EQ(demoSettings.width, 800);
    EXPECT_EQ(controls.ended, 0);
}

TEST_F(SetupDialog, StartAndExitEndTheDialogWithTheirIds)
{
    for (int id : {dialog_id::Start, dialog_id::Exit}) {
        // Cleared so that the result of Start can't pass for that of Exit. The dialog's result is
        // the button's own id, which tells the two apart.
        controls.ended = 0;
        EXPECT_TRUE(controls.command(id, NotifyClicked));
        EXPECT_EQ(controls.ended, id);
    }
}
