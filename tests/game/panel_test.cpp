// The in-game settings panel: the next-activity order from every activity, the arrow's places,
// a second tap during the transition, home from the dress-up, and the shared screenshot (opaque,
// without the panel or the dressing panels, at full height) on the offscreen GLES2 context.
#include <fstream>

#include "Activities.h"
#include "CompleteScreen.h"
#include "DressupView.h"
#include "Harvest_Crop_View.h"
#include "Phase4_HenView.h"
#include "Phase5_TractorView.h"
#include "Phase6_HourseView.h"
#include "SettingPanel.h"
#include "TomatoView.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game_fixture.h"

namespace {

using engine::Director;
using engine::Vec2;

// Tests the settings panel from the outside: a test shows a screen, takes its SettingPanel from a
// global or activities::panelHandle, taps a button and reads the result from the trace, the
// recorded host calls, the game's globals or the saved picture. Globals such as View_No,
// Complete_Screen_Active and I5_Width decide where a new panel puts its arrow, so they are set
// before the panel is created. Home and share start out disabled, so bringIn has to run before
// they can be tapped. The picture tests derive from this fixture and switch rendering on, because
// share hands over nothing when nothing is drawn.
class InGamePanel : public gametest::GameFixture {
protected:
    template <class Screen>
    Screen* show() {
        // One frame runs before the scene is read. The cast gives null if the scene's first child
        // is not a Screen, so tests that go on to use the pointer assert it first.
        Director::instance().replaceScene(Screen::scene());
        frames(1);
        return dynamic_cast<Screen*>(scene()->getChildren().front());
    }
    // Brings a hidden button into view and switches it on, as the dress-up does after Done.
    static Vec2 bringIn(engine::MenuItem* item, Vec2 at) {
        // The position is in the parent's coordinates while a tap needs world coordinates, hence
        // the conversion of the same point on return.
        item->setPosition(at);
        item->setEnabled(true);
        return item->getParent()->convertToWorldSpace(at);
    }
    // The count covers everything in the recorder, so a test that wants the calls of one step
    // alone clears the recorder just before that step.
    int hostCalls(const std::string& method) const {
        int n = 0;
        for (auto& c : recordingHost().calls()) n += c.method == method;
        return n;
    }
};

TEST_F(InGamePanel, NextArrowWalksTheFixedOrderOfActivities) {
    struct Case {
        int viewNo;
        const char* next;  // null: the arrow opens nothing
        int levelNo;
    };
    // Each row is the activity just finished, the screen the arrow must open and the LevelNo
    // expected afterwards. Going by the view numbers in the screen table further down, the arrow
    // leads to the next number: 1 opens Phase6_HourseView (2), 2 opens Phase4_HenView (3). Numbers
    // 8 and 0 have no successor.
    const Case cases[] = {{1, "Phase6_HourseView", 7}, {2, "Phase4_HenView", 1},   {3, "Harvest_Crop_View", 7},
                          {4, "TomatoView", 7},        {5, "Phase5_TractorView", 1}, {6, "SHEEP_VIEW", 7},
                          {7, "DressupView", 7},       {8, nullptr, 7},           {0, nullptr, 7}};
    for (const Case& c : cases) {
        View_No = c.viewNo;
        CompleteScreen* cs = show<CompleteScreen>();
        ASSERT_NE(cs, nullptr);
        // 7 is a marker set after the screen is built, so a later change can only come from the
        // tap. The rows for 2 and 5 expect it reset to 1, the others expect it untouched.
        LevelNo = 7;
        clearTrace();
        // The celebration's panel is reached through this global, not through
        // activities::panelHandle.
        SettingPanel* panel = setting_completescrn;
        Vec2 at = centre(panel->nextItem);
        tap(at.x, at.y);
        EXPECT_FALSE(Complete_Screen_Active) << c.viewNo;
        EXPECT_FALSE(panel->nextItem->isEnabled());
        EXPECT_FALSE(panel->nextMenu->isEnabled());
        // Actions and timers must be stopped even when the arrow opens nothing, which is why these
        // checks come before the null case leaves the loop.
        EXPECT_EQ(cs->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(cs->isScheduled(&CompleteScreen::Girl1_EyeBlink)) << "the screen's timers stopped";
        auto shown = events("scene");
        if (!c.next) {
            EXPECT_TRUE(shown.empty()) << c.viewNo;
            continue;
        }
        EXPECT_TRUE(shownOneScene(c.next, "radial", 1.5f)) << c.viewNo;
        EXPECT_EQ(LevelNo, c.levelNo) << c.viewNo;
        EXPECT_EQ(playedSounds().front(), "Other button.mp3");
        // A second tap while the round fade runs does nothing.
        wait(0.5);
        tap(at.x, at.y);
        wait(1.2);
        EXPECT_EQ(events("scene").size(), 1u) << c.viewNo;
        EXPECT_EQ(screenClass(), c.next);
    }
}

TEST_F(InGamePanel, ArrowStandsWhereEachActivityWantsIt) {
    struct Case {
        int viewNo;
        bool celebrationLeft, wide;
        float x;
    };
    // These are the places the panel picks by itself. For view 1 the celebration flag moves the
    // arrow from 950 to 834, and for view 8 the arrow is put at 10000, far outside the 1024 wide
    // design. The wide case expects 874, which is the 830 of view 4 plus the I5_Width of 44.
    for (Case c : {Case{1, false, false, 950}, Case{1, true, false, 834}, Case{7, false, false, 950},
                   Case{8, false, false, 10000}, Case{4, false, false, 830}, Case{2, false, true, 874}}) {
        View_No = c.viewNo;
        Complete_Screen_Active = c.celebrationLeft;
        isIphone5 = c.wide;
        I5_Width = c.wide ? 44 : 0;
        // Created without a screen around it, since a screen may move the arrow afterwards, as the
        // harvest does at the end of this test.
        SettingPanel* panel = SettingPanel::create();
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->nextMenu->getPositionX(), c.x) << c.viewNo << " " << c.celebrationLeft;
        EXPECT_FLOAT_EQ(panel->nextItem->getScale(), c.wide ? 1.2f : 1.0f);
        EXPECT_FALSE(panel->homeItem->isEnabled());
        EXPECT_FALSE(panel->shareItem->isEnabled());
        // The home button shifts left by I5_Width: 80 normally, 80 - 44 = 36 on the wide screen.
        EXPECT_FLOAT_EQ(panel->homeItem->getPositionX(), 80 - I5_Width) << "before Hide_Buttons";
        panel->Hide_Buttons();
        for (engine::Node* n : {(engine::Node*)panel->homeItem, (engine::Node*)panel->shareItem,
                                (engine::Node*)panel->gearItem, (engine::Node*)panel->prevMenu})
            EXPECT_FLOAT_EQ(n->getPositionX(), SettingPanel::kParked);
        EXPECT_FLOAT_EQ(panel->nextMenu->getPositionX(), c.x) << "the arrow stays";
    }
    // The last case leaves the wide layout switched on, which would shift the panels of the
    // screens shown next.
    isIphone5 = false;
    I5_Width = 0;
    Complete_Screen_Active = false;
    show<Harvest_Crop_View>();
    // View 4 alone gives 830 in the cases above, and 830 + 120 = 950.
    EXPECT_FLOAT_EQ(activities::panelHandle(Harvest_Crop_View::kViewNo)->nextMenu->getPositionX(), 950) << "the harvest moves it 120 right";
    show<Phase4_HenView>();
    EXPECT_FLOAT_EQ(activities::panelHandle(Phase4_HenView::kViewNo)->nextMenu->getPositionX(), 865);
    EXPECT_EQ(activities::panelHandle(Phase4_HenView::kViewNo)->getLocalZOrder(), 10000);
}

TEST_F(InGamePanel, HomeFromTheDressupResetsTheRoundsAndRoundFadesToTheMap) {
    DressupView* d = show<DressupView>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(View_No, 8);
    auto* choice = engine::Sprite::create("done.png");
    d->addChild(choice);
    SettingPanel* panel = activities::panelHandle(DressupView::kViewNo);
    // Hands the panel extra nodes that have to disappear when home is tapped, here the choice
    // sprite.
    panel->hideOnHome({choice});
    // Values other than the reset ones, so the checks after the tap prove that home wrote 1, 0 and
    // false.
    sheep_level_no = 3;
    MemoryGame_Done = 2;
    Complete_Screen_Active = true;
    Vec2 at = bringIn(panel->homeItem, {80, 711});
    clearTrace();
    tap(at.x, at.y);
    EXPECT_FALSE(choice->isVisible());
    EXPECT_FALSE(panel->homeItem->isEnabled());
    EXPECT_FALSE(panel->shareItem->isEnabled());
    EXPECT_EQ(sheep_level_no, 1);
    EXPECT_EQ(MemoryGame_Done, 0);
    EXPECT_FALSE(Complete_Screen_Active);
    EXPECT_TRUE(shownOneScene("level_screen", "radial", 1.5f));
}

// Rendering is not switched on in this fixture, so there is no picture to save. The panel must
// still be visible afterwards, and neither a file nor a host call may result.
TEST_F(InGamePanel, ShareWithoutAPictureHandsNothingToTheHost) {
    show<TomatoView>();
    SettingPanel* panel = activities::panelHandle(TomatoView::kViewNo);
    Vec2 at = bringIn(panel->shareItem, {300, 300});
    tap(at.x, at.y);
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI"), 0) << "the null renderer draws nothing";
    EXPECT_FALSE(std::filesystem::exists(engine::FileUtils::instance().writablePath() + "Image_Save.png"));
    EXPECT_TRUE(panel->isVisible());
}

// The activities still to come: each sets its number, reports itself, and carries its panel at its
// own z-order with the arrow where it belongs, its home button, and its back key to the map.
TEST_F(InGamePanel, EveryActivityScreenCarriesItsPanelHomeButtonAndBackKey) {
    struct Case {
        engine::Scene* (*scene)();
        const char* cls;
        int viewNo;
        bool reports;
        int z;
        float arrowX;
    };
    const Case cases[] = {
        {&DressupView::scene, "DressupView", 8, true, 100, 10000},
        {&Harvest_Crop_View::scene, "Harvest_Crop_View", 4, true, 100, 950},
        {&TomatoView::scene, "TomatoView", 5, false, 100, 950},
        {&Phase4_HenView::scene, "Phase4_HenView", 3, true, 10000, 865},
        {&Phase5_TractorView::scene, "Phase5_TractorView", 6, true, 100, 950},
        {&Phase6_HourseView::scene, "Phase6_HourseView", 2, true, 10000000, 950},
    };
    for (const Case& c : cases) {
        recordingHost().clear();
        // Cleared so that the number checked below must have been set by the screen itself and not
        // left by the previous row.
        View_No = 0;
        Director::instance().replaceScene(c.scene());
        frames(1);
        EXPECT_EQ(screenClass(), c.cls);
        EXPECT_EQ(View_No, c.viewNo) << c.cls;
        EXPECT_EQ(hostCalls("sendScreen"), c.reports ? 1 : 0) << c.cls;
        EXPECT_GE(hostCalls("hideMore"), 1) << c.cls;
        SettingPanel* panel = activities::panelHandle(c.viewNo);
        ASSERT_NE(panel, nullptr) << c.cls;
        EXPECT_EQ(panel->getLocalZOrder(), c.z) << c.cls;
        EXPECT_FLOAT_EQ(panel->nextMenu->getPositionX(), c.arrowX) << c.cls;
        // The screen's own home button; the panel's stays parked far away.
        auto home = findAll([](engine::Node* n) {
            // The tag alone could also match the panel's parked button. The limit of 1024, the
            // design width, keeps only a button that stands on the screen.
            return n->getTag() == 1001 && dynamic_cast<engine::MenuItem*>(n) && n->getWorldBoundingBox().getMidX() < 1024;
        });
        ASSERT_EQ(home.size(), 1u) << c.cls;
        wait(3.6);
        // Cleared after the wait, so the single scene event counted below belongs to the back key
        // and not to the opening of the screen.
        clearTrace();
        back();
        auto shown = events("scene");
        ASSERT_EQ(shown.size(), 1u) << c.cls;
        EXPECT_EQ(shown[0]["class"], "level_screen");
        // The back key takes 0.5 s to reach the map, unlike the panel's home button with its 1.5 s
        // radial fade.
        EXPECT_FLOAT_EQ(shown[0]["duration"].get<float>(), 0.5f);
    }
}

// --- the screenshot, drawn for real ------------------------------------------------------------

class InGamePanelPicture : public InGamePanel {
protected:
    // Set in the constructor because gtest runs it before SetUp and the test body.
    InGamePanelPicture() { render = true; }

    // The largest colour difference over a grid of points (design coordinates, y up).
    static int gridDiff(const engine::Image& a, const engine::Image& b) {
        // Samples 64 columns by 48 rows (x from 4 to 1012, y from 4 to 756) and keeps the worst
        // value, so one wrong point is enough to fail a caller. Both images must be at least that
        // large, and a difference lying wholly between the points goes unnoticed.
        int worst = 0;
        for (int y = 4; y < 768; y += 16)
            for (int x = 4; x < 1024; x += 16) worst = std::max(worst, channelDiff(a.pixel(x, y), b.pixel(x, y)));
        return worst;
    }
    static uint32_t at(const engine::Image& img, Vec2 p) { return pixelAt(img, p); }
    std::string shareFile() const { return engine::FileUtils::instance().writablePath() + "Image_Save.png"; }
    static int pngColourType(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A PNG starts with 8 signature bytes, then the IHDR chunk's length and type (4 + 4),
        // width and height (4 + 4) and the bit depth at offset 24, so the colour type is byte 25.
        // A missing or shorter file fails the read and gives -1.
        char header[26] = {};
        in.read(header, sizeof header);
        return in ? header[25] : -1;
    }
};

TEST_F(InGamePanelPicture, ShareIsOpaqueWithoutThePanelAndAtFullHeight) {
    // Must be set before the screen is shown: 80 gives the vertical scale of 0.8 checked below,
    // which the share then has to raise to 1.
    ScalePixels = 80;
    TomatoView* t = show<TomatoView>();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->getScaleY(), 0.8f);
    t->garden()->cleanup();  // the garden stands still, so the picture and a redraw compare
    SettingPanel* panel = activities::panelHandle(TomatoView::kViewNo);
    const Vec2 arrow = panel->nextMenu->getPosition();
    Vec2 tapAt = bringIn(panel->shareItem, {300, 300});
    recordingHost().clear();
    tap(tapAt.x, tapAt.y);

    EXPECT_FLOAT_EQ(t->getScaleY(), 1.0f) << "the screen stays at full height after the share";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(hostCalls("SaveImageAndroidJNI"), 1);
    EXPECT_EQ(pngColourType(shareFile()), 2) << "RGB, no alpha channel";
    engine::Image shot = engine::Image::load(shareFile());
    ASSERT_TRUE(shot.isValid());
    ASSERT_EQ(shot.width(), 1024);
    ASSERT_EQ(shot.height(), 768);

    // Both redraws come after the share, when the screen already has its full height, so they can
    // be compared with the saved picture point by point.
    engine::Image withPanel = drawRunningScene();
    panel->setVisible(false);
    engine::Image withoutPanel = drawRunningScene();
    panel->setVisible(true);
    EXPECT_LE(gridDiff(shot, withoutPanel), 3) << "the whole full-height garden, nothing of the panel";
    // Shows that the arrow is really visible at this point when the panel is drawn. Without that,
    // the next check would pass even if the point never showed the arrow.
    EXPECT_GT(channelDiff(at(withPanel, arrow), at(withoutPanel, arrow)), 40) << "the arrow would show";
    EXPECT_LE(channelDiff(at(shot, arrow), at(withoutPanel, arrow)), 3);
    // The shift drops the lowest byte, so a value in that byte alone does not count as something
    // drawn.
    EXPECT_NE(at(shot, {512, 20}) >> 8, 0u) << "the bottom of the garden is drawn, not left black";

    EXPECT_FALSE(panel->shareItem->isEnabled());
    // Checks both sides of the 1.5 s limit: still off after 1.45 s, on again after 1.55 s.
    wait(1.45);
    EXPECT_FALSE(panel->shareItem->isEnabled());
    wait(0.1);
    EXPECT_TRUE(panel->shareItem->isEnabled()) << "share works again 1.5 s later";
}

TEST_F(InGamePanelPicture, DressupPictureLeavesOutTheDressingPanelsAndDone) {
    DressupView* d = show<DressupView>();
    ASSERT_NE(d, nullptr);
    wait(2.6);  // both columns in view
    engine::Node* panels = d->panels();
    engine::Node* done = d->doneButtonMenu();
    SettingPanel* panel = activities::panelHandle(DressupView::kViewNo);
    Vec2 tapAt = bringIn(panel->shareItem, {80, 711});
    // Taken before the tap, while the dressing panels and Done are still showing, as the
    // counterpart to the bare picture below.
    engine::Image withPanels = drawRunningScene();
    tap(tapAt.x, tapAt.y);
    EXPECT_TRUE(panels->isVisible()) << "shown again after the picture";
    EXPECT_TRUE(done->isVisible());

    engine::Image shot = engine::Image::load(shareFile());
    ASSERT_TRUE(shot.isValid());
    // The share has made its nodes visible again, so they are hidden by hand here to draw the
    // scene the saved picture should match.
    panels->setVisible(false);
    done->setVisible(false);
    panel->setVisible(false);
    engine::Image bare = drawRunningScene();
    EXPECT_LE(gridDiff(shot, bare), 3);
    // The two points lie on Done and on the panels. A clear difference there proves these nodes
    // were on screen, so the match above means they were really left out.
    EXPECT_GT(channelDiff(at(withPanels, {950, 711}), at(bare, {950, 711})), 40) << "Done would show";
    EXPECT_GT(channelDiff(at(withPanels, {40, 400}), at(bare, {40, 400})), 40) << "the panels would show";
}

}  // namespace
