/*
 * Carries the app from its first drawing surface to the splash screen, then through background,
 * foreground and host callbacks. surfaceCreated checks the activity table, stores the frame size
 * and runs the launch, which turns that size into the screen globals, settles language and sound
 * switches, shows the splash and starts the music. The switches live in the globals `music` and
 * `sound_flag`, which the foreground handler reads again to restore the volumes. Run preferences
 * have to arrive before the first surface, because the launch is where they are applied.
 */
#include "GameApp.h"

#include <algorithm>

#include "Activities.h"
#include "AndroidJNI.h"
#include "GameState.h"
#include "GoogleAnalytics.h"
#include "MultiLanguage.h"
#include "SplashScreen.h"
#include "demoClass.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Notifications.h"
#include "engine/director/Director.h"
#include "engine/io/Settings.h"

#ifndef PENNYFIELD_GA_TRACKING_ID
#define PENNYFIELD_GA_TRACKING_ID ""
#endif

namespace {

struct SizeRow {
    float w, h;
};
// Landscape sizes; portrait rows are the same sizes turned.
constexpr SizeRow kSmallPhones[] = {{480, 320}, {960, 640}};
constexpr SizeRow kWidePhones[] = {{568, 320}, {1136, 640}, {1334, 750}, {2208, 1242}};

// Expects the longer side first, so portrait callers swap width and height. The rows hold whole
// numbers that a float stores exactly, which makes == dependable here.
template <size_t N>
bool listed(const SizeRow (&rows)[N], float longSide, float shortSide) {
    for (const SizeRow& r : rows)
        if (r.w == longSide && r.h == shortSide) return true;
    return false;
}

constexpr const char* kMusic = "Music 34_BGM.mp3";

}  // namespace

// A 1136x640 surface sets isIphone5 and I5_Width 44; turned to 640x1136 it sets I5_Height 44
// instead. A square surface takes the portrait path. The catch-all for unlisted small screens
// exists in portrait alone: 480x800 becomes isIphone, while 800x480 keeps the defaults.
ScreenClass classifyScreen(float w, float h) {
    ScreenClass c;
    if (w > h) {
        if (listed(kSmallPhones, w, h)) c.isIphone = true;
        if (listed(kWidePhones, w, h)) {
            c.isIphone5 = true;
            c.I5_Width = 44;
        }
        return c;
    }
    if (listed(kSmallPhones, h, w)) c.isIphone = true;
    if (listed(kWidePhones, h, w)) {
        c.isIphone5 = true;
        c.I5_Height = 44;
    } else if (w != 1536 && h != 2048 && w <= 1000 && h <= 1000) {
        // Any other small portrait screen counts as a small phone.
        c.isIphone = true;
    }
    return c;
}

bool isSpokenLine(const std::string& file) {
    // Voice lines are named after what they say, in capitals; two are written otherwise.
    if (file == "Good Job.mp3" || file == "pennyfield .mp3") return true;
    // At least one character must precede the extension, or a bare ".mp3" would pass the capitals
    // test with nothing to check. The test stops before the lowercase extension and lets digits,
    // spaces and punctuation through; kMusic has lowercase letters, so the music does not count as
    // speech.
    if (file.size() < 5 || !file.ends_with(".mp3")) return false;
    return std::none_of(file.begin(), file.end() - 4, [](char c) { return c >= 'a' && c <= 'z'; });
}

const std::string& analyticsTrackingId() {
    static const std::string id = PENNYFIELD_GA_TRACKING_ID;
    return id;
}

GameApp::~GameApp() = default;

void GameApp::surfaceCreated(int width, int height) {
    auto& dir = engine::Director::instance();
    if (launched_) {
        // The host re-created its drawing context: only the drawing state is rebuilt.
        dir.restoreDeviceState();
        engine::postNotification("event_come_to_foreground");
        return;
    }
    // Set before the check, so the launch is attempted once per object; later surfaces take the
    // restore path above. The frame size below must be set before the launch, which classifies the
    // screen from it.
    launched_ = true;
    if (std::string why = startProblem(); !why.empty()) {
        engine::logFormat("the game cannot start: %s", why.c_str());
        return;
    }
    dir.setFrameSize(width, height);
    applicationDidFinishLaunching();
}

// Turns the table's exception into text; an empty result means the game may start.
std::string GameApp::startProblem() const {
    try {
        activities::checkTable();
    } catch (const activities::TableError& e) {
        return e.what();
    }
    return {};
}

bool GameApp::applicationDidFinishLaunching() {
    GoogleAnalytics::setTrackerWithTrackingId(analyticsTrackingId());
    auto& dir = engine::Director::instance();

    engine::Size frame = dir.getFrameSize();
    ScreenClass c = classifyScreen(frame.width, frame.height);
    isIphone = c.isIphone;
    isIphone5 = c.isIphone5;
    I5_Width = c.I5_Width;
    I5_Height = c.I5_Height;
    My_ScreenSize = {1024, 768};
    dir.setDesignResolutionSize(1024, 768);

    multilang::applyEffectiveLanguage();
    demoClass::My_LanguageCodeIs(multilang::languageReportAtLaunch());
    // Has to precede the volume calls below, which read the two flags it fills.
    restoreSoundSwitches();

    dir.setAnimationInterval(1.0 / 60.0);
    // The characters' skeletons parse in the background while the splash shows (when frames are
    // drawn: a logic-only run has no frame to keep smooth).
    if (dir.getRenderer().drawsPixels()) engine::SkeletonData::preloadAll();
    dir.runWithScene(SplashScreen::scene());

    auto& audio = engine::AudioEngine::instance();
    // The music steps back while the narrator speaks, so a child hears every word.
    audio.setDucking(isSpokenLine, 0.35f);
    audio.playBackgroundMusic(kMusic, true);
    // The names mislead: `sound_flag` governs the background music and `music` governs the
    // effects. A switched-off track still plays, at volume 0.
    audio.setBackgroundMusicVolume(sound_flag == 1 ? 1.0f : 0.0f);
    audio.setEffectsVolume(music == 1 ? 1.0f : 0.0f);
    return true;
}

void GameApp::restoreSoundSwitches() {
    // The switches a grown-up set on the main menu's panel, as stored there; anything but 0 or 1
    // (a damaged file) leaves the switch on.
    auto& st = engine::Settings::shared();
    // A missing key leaves the flag as it was; a stored 7 counts as 1.
    auto stored = [&](const char* key, int& flag) {
        if (!st.hasInt(key)) return;
        int v = st.getInt(key, 1);
        flag = v == 0 ? 0 : 1;
    };
    stored(kEffectsSwitchKey, music);
    stored(kMusicSwitchKey, sound_flag);
    // Run preferences come last so that they win over the stored switches; an unset one changes
    // nothing, and neither is written back here.
    if (prefs_.effects) music = *prefs_.effects ? 1 : 0;
    if (prefs_.music) sound_flag = *prefs_.music ? 1 : 0;
}

void GameApp::setRunPreferences(const host::RunPreferences& prefs) {
    prefs_ = prefs;
    settingsLocked = prefs.settingsLocked;
    multilang::setRunLanguages(prefs.deviceLanguage, prefs.language);
}

void GameApp::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    auto& audio = engine::AudioEngine::instance();
    audio.pauseBackgroundMusic();
    audio.pauseAllEffects();
    // The volumes go to zero but the switch flags stay untouched, so the return to the foreground
    // can tell which volumes to raise.
    audio.setBackgroundMusicVolume(0.0f);
    audio.setEffectsVolume(0.0f);
}

void GameApp::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    auto& audio = engine::AudioEngine::instance();
    audio.resumeBackgroundMusic();
    audio.resumeAllEffects();
    if (sound_flag == 1) audio.setBackgroundMusicVolume(1.0f);
    if (music == 1) audio.setEffectsVolume(1.0f);
}

// Returns false with a reason for a bad argument or an unknown name; `error` may be null when the
// caller does not want the text.
bool GameApp::hostCallback(const std::string& name, const std::string& arg, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (name == "ScaleMyView") {
        if (!AndroidJNI::ScaleMyView(arg)) return fail("'" + arg + "' is not a whole number");
        return true;
    }
    // Runs before the name is looked up, so an unknown name with an argument is reported as taking
    // none.
    if (!arg.empty()) return fail(name + " takes no argument");
    if (name == "isAdColonyAdAvailable") AndroidJNI::isAdColonyAdAvailable();
    else if (name == "AdColonyVideoShown") AndroidJNI::AdColonyVideoShown();
    else if (name == "saveShareCallback") AndroidJNI::saveShareCallback();
    else return fail("no host callback named " + name);
    return true;
}

nlohmann::json GameApp::globals() const { return gameGlobalsJson(); }

std::unique_ptr<host::App> host::createGameApp() { return std::make_unique<GameApp>(); }
