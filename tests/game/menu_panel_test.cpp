// The main menu's gear panel: the slide out and back, a quick second tap, the two switches and
// their stored values surviving a restart, and the share picture (full height, no panel, with alpha) handed to the host.
#include "HelloWorld.h"
#include "engine/render/Image.h"
#include "game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Tests here read the menu's own fields next to what a touch does. toMenu() brings up the menu, a
// tap at (60, 700) opens the panel, and tapItem() needs the slide to be over, because the buttons
// are disabled until then.
class MenuPanel : public gametest::GameFixture {
protected:
    // Steps frame by frame and stops at the first one that shows the menu, so extra counts from
    // the menu's entry. 120 frames are 2 s at 60 a second, enough for the 1 s splash. The cast
    // relies on the menu layer being the scene's first child.
    HelloWorld* toMenu(double extra = 0) {
        for (int i = 0; i < 120 && screenClass() != "HelloWorld"; ++i) frames(1);
        auto* m = dynamic_cast<HelloWorld*>(scene()->getChildren().front());
        wait(extra);
        return m;
    }
    // Expected resting place once the panel is open. An i of 1 means music, 2 effects and any
    // other value share. The button's own width sets its step: one 85 wide moves by 100 per place,
    // so as i = 2 it rests at x 60 + 100 * 2 = 260.
    engine::Vec2 slidOut(HelloWorld* m, int i) {
        engine::MenuItem* item = i == 1 ? m->musicItem : i == 2 ? m->effectsItem : m->shareItem;
        return {60 + (item->getBoundingBox().size.width + 15) * float(i), 430};
    }
    void tapItem(engine::Node* item) { tap(centre(item).x, centre(item).y); }
};

TEST_F(MenuPanel, GearSlidesTheButtonsOutAndBack) {
    HelloWorld* m = toMenu(0.1);
    // The items stand at (60, 430) inside this menu, so on the screen they are at (60, 270 + 430)
    // = (60, 700), the point the taps below use.
    EXPECT_EQ(m->panelMenu->getPosition(), engine::Vec2(0, 270));
    EXPECT_EQ(m->panelMenu->getLocalZOrder(), 100);
    for (auto* i : {m->gearItem, m->musicItem, m->effectsItem, m->shareItem})
        EXPECT_EQ(i->getPosition(), engine::Vec2(60, 430));
    EXPECT_TRUE(m->gearItem->isEnabled());
    // The four items lie on one spot while the panel is closed, so a tap there must find the gear
    // alone enabled.
    EXPECT_FALSE(m->musicItem->isEnabled() || m->effectsItem->isEnabled() || m->shareItem->isEnabled());
    EXPECT_EQ(m->musicItem->getImageFile(), "setting_soundon.png");
    EXPECT_EQ(m->effectsItem->getImageFile(), "mainscreen_bg_sound_on.png");

    tap(60, 700);
    EXPECT_EQ(m->panelOpen, 1);
    EXPECT_EQ(playedSounds().back(), "Other button.mp3");
    wait(0.9);
    EXPECT_FALSE(m->musicItem->isEnabled()) << "enabled only after the 1 s slide";
    wait(0.15);
    EXPECT_TRUE(m->musicItem->isEnabled() && m->effectsItem->isEnabled() && m->shareItem->isEnabled());
    for (int i = 1; i <= 3; ++i) {
        engine::MenuItem* item = i == 1 ? m->musicItem : i == 2 ? m->effectsItem : m->shareItem;
        EXPECT_NEAR(item->getPositionX(), slidOut(m, i).x, 1e-3) << i;
        EXPECT_NEAR(item->getPositionY(), 430, 1e-3) << i;
    }
    EXPECT_GT(m->shareItem->getPositionX(), m->effectsItem->getPositionX());

    tap(60, 700);
    EXPECT_EQ(m->panelOpen, 0);
    EXPECT_FALSE(m->musicItem->isEnabled()) << "disabled at once on closing";
    wait(1.05);
    for (auto* i : {m->musicItem, m->effectsItem, m->shareItem}) EXPECT_EQ(i->getPosition(), engine::Vec2(60, 430));
}

TEST_F(MenuPanel, QuickSecondTapSlidesBackAndTheButtonsStayOff) {
    HelloWorld* m = toMenu(0.1);
    tap(60, 700);
    unsigned firstClick = m->panelSoundId;
    // 0.3 s is well inside the 1 s slide, so the second tap comes while the buttons are still
    // moving out.
    wait(0.3);
    float midway = m->shareItem->getPositionX();
    EXPECT_GT(midway, 60);
    tap(60, 700);
    bool stopped = false;
    for (auto& e : events("sound")) stopped |= e["op"] == "stop" && e["id"] == firstClick;
    EXPECT_TRUE(stopped) << "the second click stops the first";
    // This runs to 1.8 s after the first tap, past the 1.0 s at which the first slide would have
    // enabled the buttons; an enabling left pending would show up below.
    wait(1.5);
    EXPECT_EQ(m->panelOpen, 0);
    for (auto* i : {m->musicItem, m->effectsItem, m->shareItem}) {
        EXPECT_EQ(i->getPosition(), engine::Vec2(60, 430));
        EXPECT_FALSE(i->isEnabled());
    }
}

// The globals are named crosswise: the music button drives sound_flag and the background volume,
// while the effects button drives music, the effects volume and the stored sound_UI.
TEST_F(MenuPanel, SwitchesSetVolumesPicturesAndTheStoredEffectsFlag) {
    HelloWorld* m = toMenu(0.1);
    auto& audio = engine::AudioEngine::instance();
    tap(60, 700);
    wait(1.1);
    tapItem(m->musicItem);
    EXPECT_EQ(sound_flag, 0);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0);
    EXPECT_EQ(m->musicItem->getImageFile(), "setting_soundof.png");
    session->app().enterBackground();
    session->app().enterForeground();
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0) << "the switch holds over a return to the foreground";

    tapItem(m->effectsItem);
    EXPECT_EQ(music, 0);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0);
    EXPECT_EQ(m->effectsItem->getImageFile(), "mainscreen_bg_sound_off.png");
    // Opening the file anew shows that the value has already reached the disk, and the default of
    // -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::Settings(writable + "/settings.json").getInt("sound_UI", -1), 0);

    tapItem(m->musicItem);
    tapItem(m->effectsItem);
    EXPECT_EQ(sound_flag, 1);
    EXPECT_EQ(music, 1);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1);
    EXPECT_EQ(m->musicItem->getImageFile(), "setting_soundon.png");
    EXPECT_EQ(engine::Settings(writable + "/settings.json").getInt("sound_UI", -1), 1);

    // A new main menu shows the switches as they are.
    sound_flag = 0;
    // Only the global changed, with no tap, and the volume was still 1; the picture and the volume
    // 0 must therefore come from the new menu reading sound_flag as it opens.
    engine::Director::instance().replaceScene(HelloWorld::scene());
    frames(1);
    auto* fresh = dynamic_cast<HelloWorld*>(scene()->getChildren().front());
    EXPECT_EQ(fresh->musicItem->getImageFile(), "setting_soundof.png");
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0);
}

// Switches a grown-up turned off stay off in the next process, music and effects alike; a damaged
// value leaves the switch on.
TEST_F(MenuPanel, SwitchesSurviveARestart) {
    HelloWorld* m = toMenu(0.1);
    tap(60, 700);
    wait(1.1);
    tapItem(m->musicItem);
    tapItem(m->effectsItem);
    restart();
    EXPECT_EQ(sound_flag, 0);
    EXPECT_EQ(music, 0);
    EXPECT_FLOAT_EQ(engine::AudioEngine::instance().backgroundMusicVolume(), 0);
    EXPECT_FLOAT_EQ(engine::AudioEngine::instance().effectsVolume(), 0);
    m = toMenu(0.1);
    EXPECT_EQ(m->musicItem->getImageFile(), "setting_soundof.png");
    EXPECT_EQ(m->effectsItem->getImageFile(), "mainscreen_bg_sound_off.png");

    {
        // Both switches are stored as off at this point. music_UI, which sound_flag is read from,
        // gets 7, neither 0 nor 1, and sound_UI an ordinary 1, so both flags can come up as 1 only
        // through this edit. The block ends the Settings object before the restart reads the file.
        engine::Settings stored(writable + "/settings.json");
        stored.setInt("music_UI", 7);
        stored.setInt("sound_UI", 1);
        stored.flush();
    }
    restart();
    EXPECT_EQ(sound_flag, 1);
    EXPECT_EQ(music, 1);
}

TEST_F(MenuPanel, ShareWithoutPixelsWritesNothingAndCallsNoHost) {
    HelloWorld* m = toMenu(0.1);
    tap(60, 700);
    wait(1.1);
    recordingHost().clear();
    tapItem(m->shareItem);
    EXPECT_FALSE(fs::exists(writable + "/Image_Save.png"));
    EXPECT_TRUE(recordingHost().calls().empty());
    EXPECT_TRUE(m->gearItem->isVisible() && m->shareItem->isVisible());
}

class MenuSharePicture : public MenuPanel {
protected:
    // GoogleTest runs the constructor before SetUp and the test body, so the flag is in place
    // before either.
    MenuSharePicture() { render = true; }
};

// A picture that cannot be written whole (the disk is full) is neither announced nor handed over.
TEST_F(MenuSharePicture, APictureTheDiskCannotHoldIsNotAnnouncedNorHandedOver) {
    HelloWorld* m = toMenu(0.1);
    tap(60, 700);
    wait(1.1);
    const std::string path = writable + "/Image_Save.png";
    fs::create_symlink("/dev/full", path);  // every write there fails as on a full disk
    recordingHost().clear();
    clearTrace();

    tapItem(m->shareItem);
    EXPECT_TRUE(recordingHost().calls().empty()) << "nothing is handed to the host";
    int full = 0;
    for (auto& e : events("log")) {
        const std::string text = e["text"];
        EXPECT_NE(text, "Image Captured Successfully");
        full += text.find("Image_Save.png") != std::string::npos && text.find("No space left on device") != std::string::npos;
    }
    EXPECT_EQ(full, 1) << "one line names the picture and the full disk";
    // Removes the link itself, not the device it points to.
    fs::remove(path);
}

TEST_F(MenuSharePicture, FullHeightWithoutThePanelAndHandedToTheHost) {
    HelloWorld* m = toMenu(0.1);
    tap(60, 700);
    wait(1.1);
    // Shrinks the layer first; otherwise a picture taken at the current scale could not be told
    // from one taken at full height.
    ASSERT_TRUE(hostCallback("ScaleMyView", "-98"));
    wait(0.6);
    ASSERT_NEAR(m->getScaleY(), 0.97f, 1e-4);
    recordingHost().clear();
    clearTrace();

    tapItem(m->shareItem);
    std::string path = writable + "/Image_Save.png";
    ASSERT_TRUE(fs::exists(path));
    auto calls = recordingHost().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].cls, hostclass::kBridge);
    EXPECT_EQ(calls[0].method, "SaveImageAndroidJNI");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"Image_Save.png"});
    bool logged = false;
    for (auto& e : events("log")) logged |= e["text"] == "Image Captured Successfully";
    EXPECT_TRUE(logged);
    EXPECT_NEAR(m->getScaleY(), 0.97f, 1e-4) << "positive after a share, whatever the sign";
    EXPECT_TRUE(m->gearItem->isVisible());
    EXPECT_FALSE(m->shareItem->isEnabled());

    engine::Image shot = engine::Image::load(path);
    ASSERT_EQ(shot.width(), 1024);
    ASSERT_EQ(shot.height(), 768);
    // The top rows are the farm's sky: the picture was taken at full height (the screen itself,
    // shrunk toward the bottom edge, leaves them black).
    EXPECT_GT(shot.pixel(512, 3) & 0xff, 200u) << "opaque sky at the top";
    // Alpha is the low byte, so the shift leaves just the colours; zero would be black.
    EXPECT_NE(shot.pixel(512, 3) >> 8, 0u);

    // Same frame, the panel hidden by hand and the layer at full height: the shared picture matches
    // it where the gear and the three buttons stand.
    m->HideSettingPanel();
    m->setScaleY(1);
    std::string plain = writable + "/plain.png";
    ASSERT_TRUE(session->screenshot(plain));
    engine::Image ref = engine::Image::load(plain);
    for (engine::Node* item : {static_cast<engine::Node*>(m->gearItem), static_cast<engine::Node*>(m->shareItem)}) {
        engine::Vec2 c = centre(item);
        // Scene y counts up from the bottom and image rows count down from the top: the gear at y
        // 700 is in row 68.
        int x = int(c.x), y = 768 - int(c.y);
        for (int ch = 0; ch < 32; ch += 8)
            EXPECT_NEAR(int((shot.pixel(x, y) >> ch) & 0xff), int((ref.pixel(x, y) >> ch) & 0xff), 3) << x << "," << y;
    }
    m->ShowSettingPanel();
    m->setScaleY(0.97f);
    wait(2.0);
    EXPECT_TRUE(m->shareItem->isEnabled()) << "the buttons come back 2 s after a share";
}

}  // namespace
