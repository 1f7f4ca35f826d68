// The shell's arithmetic and the setup dialog's table, without a display.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_placement.h"
#include "shell/loading_screen.h"
#include "shell/settings.h"
#include "shell/setup_dialog.h"
#include "shell/window_title.h"

// The third field is not the fraction of the current second: it is the count of whole sixtieths
// since zero, modulo 100. For 75.5 s that is 4530, which leaves 30; for 59.999 s it is 3599, which
// leaves 99, although the fraction alone would give 59. At exactly 1 s it reads 60.
TEST(WindowTitle, FormatsMinutesSecondsAndSixtiethsModulo100)
{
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
    // The paused suffix follows the size, and the calls above that omit the flag get the title
    // without it.
    EXPECT_EQ(formatWindowTitle(75.5f, 800, 450, true), "Orbidane - 01:15:30  (800 x 450) - paused");
}

TEST(LoadingLayout, MatchesTheGeometryAt800x450)
{
    // Step 0 is the state before any loading progress, so the bar has its full frame but no fill.
    const LoadingLayout start = loadingLayout(800, 450, 0);
    EXPECT_EQ(start.textX, 265);
    EXPECT_EQ(start.textY, 206);
    EXPECT_EQ(start.barLeft, 150);
    EXPECT_EQ(start.barRight, 650);
    EXPECT_EQ(start.barTop, 242);
    EXPECT_EQ(start.barBottom, 263);
    EXPECT_EQ(start.fillRight, start.barLeft);  // empty bar
    // The fill is cut to whole pixels after multiplying, not per step. Step 3 gives 187.5, so the
    // edge lies at 150 + 187 = 337; adding a truncated 62 each time would end at 646 instead of
    // 650 at step 8.
    for (int step = 0; step <= 8; ++step)
        EXPECT_EQ(loadingLayout(800, 450, step).fillRight, 150 + static_cast<int>(62.5 * step)) << step;
}

TEST(LoadingLayout, FullBarAtStepEightForEveryDialogSize)
{
    // Eight steps must land exactly on the right edge for each listed width, so a rounding loss in
    // the fill would show here.
    for (const WindowSizeChoice& size : windowSizeChoices) {
        const LoadingLayout full = loadingLayout(size.width, size.height, 8);
        EXPECT_EQ(full.fillRight, full.barRight) << size.text;
    }
    // Small windows shift the text off the left edge with an arithmetic shift.
    EXPECT_EQ(loadingLayout(100, 20, 0).textX, -85);
    // The bar scales with the window and collapses to nothing at width 0, while the text keeps a
    // fixed offset from the centre: 50 - 135 = -85 above.
    EXPECT_EQ(loadingLayout(0, 0, 8).fillRight, 0);
}

TEST(WindowPlacement, CentresAndRoundsNegativePositionsDown)
{
    using platform::centredPlacement;
    const platform::Placement centred = centredPlacement(1024, 768, {0, 0, 800, 450});
    EXPECT_EQ(centred.x, 112);
    EXPECT_EQ(centred.y, 159);
    EXPECT_EQ(centred.outerWidth, 800);
    EXPECT_EQ(centred.outerHeight, 450);
    // The rectangle's left and top may be negative, so the outer size is right minus left and
    // bottom minus top: 806 x 479. Centring gives (1024 - 806) / 2 = 109 and (768 - 479) / 2 =
    // 144.5, rounded down to 144.
    const platform::Placement framed = centredPlacement(1024, 768, {-3, -26, 803, 453});
    EXPECT_EQ(framed.x, 109);
    EXPECT_EQ(framed.y, 144);
    // A window wider than the screen gets a negative position. Plain integer division would
    // truncate -560.5 toward zero and give -560, one pixel off.
    const platform::Placement larger = centredPlacement(800, 600, {0, 0, 1921, 1080});
    EXPECT_EQ(larger.x, -561);  // -1121 / 2 rounded down
    EXPECT_EQ(larger.y, -240);
}

namespace {

// Stands in for the dialog's controls: remembers states and records the end result.
class FakeControls final : public platform::DialogControls {
public:
    // The combo box calls ignore the control id, because the fake keeps one list and one selection
    // for the whole dialog.
    void addComboString(int, const char* text) override { entries.push_back(text); }
    void setComboSelection(int, int index) override { selection = index; }
    int comboSelection(int) override { return selection; }
    void setChecked(int id, bool checked) override { checks[id] = checked; }
    bool isChecked(int id) override { return checks[id]; }
    void endDialog(int result) override { ended = result; }

    // A click on an auto check box toggles it, then notifies.
    void click(int id)
    {
        // The new state must be stored before the notification, since the logic may read the box
        // back through isChecked while handling it.
        checks[id] = !checks[id];
        command(id, platform::Notification::Clicked);
    }
    void select(int index)
    {
        selection = index;
        command(dialog_id::WindowSize, platform::Notification::SelectionChange);
    }
    // Needs the logic pointer set first; the fixture does this before it opens the dialog. The
    // pointer does not own the dialog.
    void command(int id, platform::Notification notification) { logic->command(*this, id, notification); }

    ::SetupDialog* logic = nullptr;
    std::vector<std::string> entries;
    // Starts at -1, which is no valid index, so a selection of 0 after opening shows that the
    // dialog set it.
    int selection = -1;
    std::map<int, bool> checks;
    int ended = 0;
};

class SetupDialogTest : public testing::Test {
protected:
    // Every setting starts opposite to what the dialog shows, and the size off the list, so that
    // what the dialog writes (and what it leaves alone) shows.
    void SetUp() override
    {
        DemoSettings opposite;
        opposite.musicOn = false;
        opposite.lowQuality = true;
        opposite.fullscreen = true;
        opposite.width = 1234;
        opposite.height = 567;
        dialog = std::make_unique<SetupDialog>(opposite);
        controls.logic = dialog.get();
        dialog->opened(controls);
    }
    // Reads the dialog's live settings, so a test sees each change right after the command that
    // caused it.
    const DemoSettings& settings() const { return dialog->settings; }
    std::unique_ptr<SetupDialog> dialog;
    FakeControls controls;
};

}  // namespace

TEST_F(SetupDialogTest, OpensWithMusicOnAndFirstSizeWithoutWritingTheSize)
{
    // The order matters as well as the text, because the index of an entry picks the size. The
    // comparison is exact, including the trailing space of the first entry.
    EXPECT_EQ(controls.entries, (std::vector<std::string>{"800 x 450 ", "1024 x 576", "1280 x 720", "1920 x 1080"}));
    EXPECT_EQ(controls.selection, 0);
    EXPECT_TRUE(controls.checks[dialog_id::MusicOn]);
    EXPECT_FALSE(controls.checks[dialog_id::Fullscreen]);
    EXPECT_FALSE(controls.checks[dialog_id::LowQuality]);
    EXPECT_TRUE(settings().musicOn);
    EXPECT_FALSE(settings().lowQuality);
    EXPECT_FALSE(settings().fullscreen);
    // Opening selects the first entry but leaves the stored size alone; the size changes only on a
    // selection change, so a caller's own size survives until then.
    EXPECT_EQ(settings().width, 1234);
    EXPECT_EQ(settings().height, 567);
}

TEST_F(SetupDialogTest, ClicksAndSelectionsDriveTheSettings)
{
    controls.click(dialog_id::Fullscreen);
    EXPECT_TRUE(settings().fullscreen);
    controls.click(dialog_id::Fullscreen);
    EXPECT_FALSE(settings().fullscreen);
    controls.click(dialog_id::LowQuality);
    EXPECT_TRUE(settings().lowQuality);
    controls.click(dialog_id::MusicOn);
    EXPECT_FALSE(settings().musicOn);
    // The page's form has the gentle picture among its choices; the desktop dialog never clicks it.
    EXPECT_FALSE(settings().gentle);
    controls.click(dialog_id::Gentle);
    EXPECT_TRUE(settings().gentle);

    // Index 3 is the last entry, and going back to index 0 afterwards shows that the first size is
    // written too once it is chosen explicitly.
    controls.select(3);
    EXPECT_EQ(settings().width, 1920);
    EXPECT_EQ(settings().height, 1080);
    controls.select(0);
    EXPECT_EQ(settings().width, 800);
    EXPECT_EQ(settings().height, 450);
    // A click notification on the combo box is not a selection change.
    controls.selection = 2;
    controls.command(dialog_id::WindowSize, platform::Notification::Clicked);
    EXPECT_EQ(settings().width, 800);
    // The fake starts with 0 here, so this shows that none of the clicks and selections above
    // closed the dialog.
    EXPECT_EQ(controls.ended, 0);
}

TEST_F(SetupDialogTest, StartAndExitEndTheDialogWithTheirIds)
{
    for (int id : {dialog_id::Start, dialog_id::Exit}) {
        // Cleared on each pass so that the result of the previous button cannot be mistaken for
        // this one.
        controls.ended = 0;
        controls.command(id, platform::Notification::Clicked);
        EXPECT_EQ(controls.ended, id);
    }
}
