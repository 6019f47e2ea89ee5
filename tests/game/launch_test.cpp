// Launch: screen classes from the surface size, design size, language at start, the frame
// interval, the music, background and foreground, the re-created surface, the host callbacks.
#include <cmath>
#include <fstream>

#include "GameApp.h"
#include "MultiLanguage.h"
#include "engine/base/Notifications.h"
#include "game_fixture.h"

namespace {

using gametest::GameFixture;

// One surface size with the flags and side margins expected for it. No row has both flags set, and
// a margin of 44 goes with iphone5 only: to the width in landscape, to the height in portrait.
struct SizeCase {
    int w, h;
    bool iphone, iphone5;
    int i5w, i5h;
};

// Every row of the classification, both orientations, and the sizes that fall through.
const SizeCase kSizes[] = {
    {1024, 768, false, false, 0, 0},   {2048, 1536, false, false, 0, 0}, {768, 1024, false, false, 0, 0},
    {1536, 2048, false, false, 0, 0},  {480, 320, true, false, 0, 0},    {960, 640, true, false, 0, 0},
    {568, 320, false, true, 44, 0},    {1136, 640, false, true, 44, 0},  {1334, 750, false, true, 44, 0},
    {2208, 1242, false, true, 44, 0},  {320, 480, true, false, 0, 0},    {640, 960, true, false, 0, 0},
    {320, 568, false, true, 0, 44},    {640, 1136, false, true, 0, 44},  {750, 1334, false, true, 0, 44},
    {1242, 2208, false, true, 0, 44},  {800, 480, false, false, 0, 0},   {480, 800, true, false, 0, 0},
    {1920, 1080, false, false, 0, 0},  {1080, 1920, false, false, 0, 0}, {1000, 1000, true, false, 0, 0},
    {1001, 1001, false, false, 0, 0},  {1536, 900, false, false, 0, 0},  {900, 2048, false, false, 0, 0},
};

// The classification needs no running game. It depends on more than the aspect: 480x800 is a phone
// but 800x480 is not, and 1000x1000 is one while 1001x1001 falls through, with both flags off and
// no margin.
TEST(ScreenClassification, EveryRowOfTheTable) {
    for (const SizeCase& c : kSizes) {
        ScreenClass s = classifyScreen(float(c.w), float(c.h));
        EXPECT_EQ(s.isIphone, c.iphone) << c.w << "x" << c.h;
        EXPECT_EQ(s.isIphone5, c.iphone5) << c.w << "x" << c.h;
        EXPECT_EQ(s.I5_Width, c.i5w) << c.w << "x" << c.h;
        EXPECT_EQ(s.I5_Height, c.i5h) << c.w << "x" << c.h;
    }
}

class WidePhoneLaunch : public GameFixture {
protected:
    WidePhoneLaunch() { width = 1136, height = 640; }
};

TEST_F(WidePhoneLaunch, SurfaceSizeClassifiesAndTheDesignStaysFixed) {
    EXPECT_TRUE(isIphone5);
    EXPECT_FALSE(isIphone);
    EXPECT_EQ(I5_Width, 44);
    EXPECT_EQ(I5_Height, 0);
    EXPECT_EQ(My_ScreenSize.width, 1024);
    EXPECT_EQ(My_ScreenSize.height, 768);
    auto& dir = engine::Director::instance();
    EXPECT_EQ(dir.getWinSize().width, 1024);
    EXPECT_EQ(dir.getWinSize().height, 768);
    // Exact fit: a touch at the right edge of the surface is the right edge of the design.
    EXPECT_NEAR(dir.convertToGL({1136, 0}).x, 1024, 1e-3);
    // The axes scale separately and y turns over: x by 1024 / 1136, y by 768 / 640 = 1.2, with
    // surface row 640, the bottom, at design y 0.
    EXPECT_NEAR(dir.convertToGL({0, 640}).y, 0, 1e-3);
}

TEST_F(GameFixture, LaunchSetsUpTrackerLanguageIntervalSplashAndMusic) {
    // Only the first two calls are fixed, so others may follow. Their order matters to further
    // tests, which read the language report as calls()[1].
    auto& calls = recordingHost().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].cls, hostclass::kAnalytics);
    EXPECT_EQ(calls[0].method, "setTrackerWithTrackingId");
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0], analyticsTrackingId());
    EXPECT_FALSE(analyticsTrackingId().empty());
    EXPECT_EQ(calls[1].method, "call_multilang");
    // Without a stored choice the host is told the language id itself, 13, not a chooser index.
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"13"});
    EXPECT_EQ(LanguageID, 13);

    EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(screenClass(), "SplashScreen");
    auto music = events("music");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["op"], "play");
    EXPECT_EQ(music[0]["file"], "Music 34_BGM.mp3");
    EXPECT_EQ(music[0]["loop"], true);
    EXPECT_EQ(engine::AudioEngine::instance().currentMusic(), "Music 34_BGM.mp3");
    EXPECT_FLOAT_EQ(engine::AudioEngine::instance().backgroundMusicVolume(), 1.0f);
}

// Device language without a stored choice: the id of its code, English when it is not listed.
struct LanguageCase {
    const char* code;
    int id;
};
class DeviceLanguage : public GameFixture, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // googletest sets the parameter before it constructs the fixture, so GetParam works here, and
    // the launch that follows sees the language.
    DeviceLanguage() { language = GetParam().code; }
};
TEST_P(DeviceLanguage, LaunchUsesAndReportsTheDeviceId) {
    EXPECT_EQ(LanguageID, GetParam().id);
    auto calls = recordingHost().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1].args, std::vector<std::string>{std::to_string(GetParam().id)});
}
// The list takes in the first and last ids of the table, 0 and 54, and codes that are not listed,
// which give 13.
INSTANTIATE_TEST_SUITE_P(Codes, DeviceLanguage,
                         ::testing::Values(LanguageCase{"hr", 22}, LanguageCase{"de", 10}, LanguageCase{"zh", 54},
                                           LanguageCase{"ad", 0}, LanguageCase{"xx", 13}, LanguageCase{"", 13}));

TEST_F(GameFixture, StoredChoiceWinsAtLaunchAndTheHostIsToldTheChooserIndex) {
    auto& st = engine::Settings::shared();
    st.setBool("IsLocalAppLanguage", true);
    st.setInt("MyMultiLanguageID", 2);
    // The restart reads the settings from the file, so without the flush the choice would be lost.
    ASSERT_TRUE(st.flush());
    language = "fr";
    restart();
    // The report differs by source: a stored choice is told as its button index, 2 here, and a
    // device language as its id, which for German would be 10.
    EXPECT_EQ(LanguageID, 10);
    auto calls = recordingHost().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1].method, "call_multilang");
    EXPECT_EQ(calls[1].args, std::vector<std::string>{"2"});

    // An index the chooser never writes reads as English, and is reported as stored.
    st.setInt("MyMultiLanguageID", 42);
    ASSERT_TRUE(st.flush());
    restart();
    // 42 is outside 0 to 10 and falls back to 13, but the stored number itself is neither
    // corrected nor hidden from the host.
    EXPECT_EQ(LanguageID, 13);
    EXPECT_EQ(recordingHost().calls()[1].args, std::vector<std::string>{"42"});

    // The flag with no index (an older build's write cut short between the two) is no choice: the
    // device's language, not the first chooser button's.
    std::ofstream(writable + "/settings.json") << R"({"IsLocalAppLanguage": true})";
    restart();
    // 19 is the id for the device's "fr". Reading the absent index as 0 would have meant button 0
    // and id 54.
    EXPECT_EQ(LanguageID, 19);
    EXPECT_EQ(recordingHost().calls()[1].args, std::vector<std::string>{"19"});
}

TEST_F(GameFixture, BackgroundSilencesAndForegroundHonoursTheSwitches) {
    auto& audio = engine::AudioEngine::instance();
    auto& app = session->app();
    app.enterBackground();
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0);
    app.enterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1);

    // The names cross over: sound_flag decides the music volume and music the effects volume. {0,
    // 1} therefore gives music 0 and effects 1.
    struct Switches {
        int sound_flag, music;
        float musicVolume, effectsVolume;
    };
    for (Switches s : {Switches{0, 1, 0, 1}, Switches{1, 0, 1, 0}, Switches{0, 0, 0, 0}}) {
        sound_flag = s.sound_flag;
        music = s.music;
        // The second round starts from the volumes the first one left, so it catches a return that
        // restores or toggles instead of setting them from the switches.
        for (int round = 0; round < 2; ++round) {
            app.enterBackground();
            app.enterForeground();
            EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), s.musicVolume) << s.sound_flag << s.music;
            EXPECT_FLOAT_EQ(audio.effectsVolume(), s.effectsVolume) << s.sound_flag << s.music;
        }
    }
    auto pauses = events("music");
    EXPECT_EQ(pauses.back()["op"], "resume");
    EXPECT_EQ(playedSounds().size(), 0u);  // nothing was restarted either
}

TEST_F(GameFixture, RecreatedSurfaceKeepsGameAndMusic) {
    wait(2.0);
    ASSERT_EQ(screenClass(), "HelloWorld");
    engine::Scene* before = scene();
    size_t calls = recordingHost().calls().size();
    auto musicBefore = events("music").size();
    int comeBacks = 0;
    // The observer holds comeBacks by reference and must be removed before that variable goes
    // away.
    int observer = engine::addObserver("event_come_to_foreground", [&] { ++comeBacks; });
    session->app().surfaceCreated(1024, 768);
    engine::removeObserver(observer);
    EXPECT_EQ(comeBacks, 1);
    frames(2);
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(events("music").size(), musicBefore);
    EXPECT_EQ(events("scene").size(), 2u);  // splash and main menu only
    // Starts at the earlier count, so the launch's own call_multilang is left out of the check.
    for (size_t i = calls; i < recordingHost().calls().size(); ++i)
        EXPECT_NE(recordingHost().calls()[i].method, "call_multilang");
}

TEST_F(GameFixture, HostCallbacksReachTheBridge) {
    EXPECT_TRUE(hostCallback("ScaleMyView", "96"));
    // Stored plus one for either sign: 96 gives 97, -98 gives -97.
    EXPECT_FLOAT_EQ(ScalePixels, 97);
    EXPECT_TRUE(IsScaleWithAnimation);
    // The whole text must be an integer that fits: trailing letters, a fraction and a number
    // beyond 32 bits are refused, and the old value stays.
    for (const char* bad : {"", "abc", "12px", "9.5", "99999999999"}) {
        EXPECT_FALSE(hostCallback("ScaleMyView", bad)) << bad;
        EXPECT_FLOAT_EQ(ScalePixels, 97) << bad;
    }
    EXPECT_TRUE(hostCallback("ScaleMyView", "-98"));
    EXPECT_FLOAT_EQ(ScalePixels, -97);

    EXPECT_TRUE(hostCallback("isAdColonyAdAvailable"));
    EXPECT_TRUE(engine::Settings::shared().getBool("isAdColonyAdAvailable"));
    engine::Settings reread(writable + "/settings.json");
    EXPECT_TRUE(reread.getBool("isAdColonyAdAvailable"));
    EXPECT_TRUE(hostCallback("AdColonyVideoShown"));
    // The default is true here, so the check passes only if false was really written to the file;
    // an absent key would fail.
    EXPECT_FALSE(engine::Settings(writable + "/settings.json").getBool("isAdColonyAdAvailable", true));
    EXPECT_TRUE(hostCallback("saveShareCallback"));
    std::vector<std::string> logs;
    // Gathered first and searched afterwards, so the order of the messages and other log lines do
    // not matter.
    for (auto& e : events("log")) logs.push_back(e["text"]);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "message box: AdColony ad Available: AdColony ad Available"), logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "message box: AdColony Video Compelte: AdColony Video Compelte"), logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Sharing Done"), logs.end());
    EXPECT_FALSE(hostCallback("noSuchCallback"));
}

}  // namespace
