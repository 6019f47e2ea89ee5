// Seeded random play over every screen: the main menu, the map, every activity of the activity
// table (so screens that land later are played too), both celebration screens. Each screen gets
// a stretch of taps, drags, several fingers, back keys, trips to the background, surface
// re-creation and host callbacks with bad text, at a screen size of its own. A sanitizer report
// or a crash ends the run; any log line but the analytics one fails it.
#include <limits>
#include <random>
#include <set>

#include "Activities.h"
#include "CompleteScreen.h"
#include "HelloWorld.h"
#include "complated_screen_sheep.h"
#include "every_screen.h"
#include "game_fixture.h"

namespace {

using engine::TouchPhase;

// What the game says on purpose: the analytics debug line, and its answers to the host's callbacks.
bool expected(const std::string& line) {
    for (const char* start : {"GoogleAnalyticsJni: called", "message box: AdColony", "Sharing Done",
                              "ScaleMyView: '"})
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

class RandomPlay : public gametest::GameFixture {
protected:
    std::mt19937 rng{20261224};

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    // Mostly on the screen, sometimes off its edges, rarely absurd.
    engine::Vec2 point() {
        int kind = below(40);
        if (kind == 0) return {below(2) ? 3e9f : -1e30f, uniform(-1e9f, 1e9f)};
        if (kind == 1) return {std::numeric_limits<float>::quiet_NaN(), 100};
        if (kind < 6) return {uniform(-150, 1174), uniform(-150, 918)};
        return {uniform(0, 1024), uniform(0, 768)};
    }

    // One random thing a child, the system or the host does.
    void act() {
        const char* const badText[] = {"", "abc", "-", "12x", "99999999999999999999", "-2147483649", "1e9",
                                       "\xff\xfe\x01", " 96", "0x60", "NaN"};
        int roll = below(100);
        if (roll < 35) {
            engine::Vec2 p = point();
            tap(p.x, p.y);
        } else if (roll < 50) {
            engine::Vec2 a = point(), b = point();
            drag(a.x, a.y, b.x, b.y, uniform(0.05f, 0.6f));
        } else if (roll < 60) {
            int fingers = 2 + below(4);
            std::vector<testsupport::DesignPoint> pts;
            for (int i = 0; i < fingers; ++i) {
                engine::Vec2 p = point();
                pts.push_back({i + 1, p.x, p.y});
            }
            touch(TouchPhase::Began, pts);
            for (auto& p : pts) p.x += uniform(-60, 60);
            touch(TouchPhase::Moved, pts);
            pts.resize(1 + below(fingers));  // some fingers lift, the rest are cancelled
            touch(TouchPhase::Ended, pts);
            touch(TouchPhase::Cancelled, {{fingers, 0, 0}});
        } else if (roll < 75) {
            wait(uniform(0.1f, 2.5f));
        } else if (roll < 81) {
            back();
        } else if (roll < 85) {
            session->app().enterBackground();
            frames(1 + below(20));
            session->app().enterForeground();
        } else if (roll < 88) {
            engine::Size s = engine::Director::instance().getFrameSize();
            session->app().surfaceCreated(int(s.width), int(s.height));
        } else if (roll < 94) {
            hostCallback("ScaleMyView", below(3) ? badText[below(int(std::size(badText)))] : std::to_string(below(200) - 100));
        } else {
            const char* names[] = {"isAdColonyAdAvailable", "AdColonyVideoShown", "saveShareCallback", "", "nope"};
            hostCallback(names[below(int(std::size(names)))], below(4) ? "" : "x");
        }
    }
};

TEST_F(RandomPlay, EveryScreenHoldsUpUnderSeededRandomPlay) {
    // Small surfaces also draw for real (offscreen GLES2), so surface re-creation rebuilds real
    // textures; the big ones only lay out, which keeps the run short.
    struct Size {
        int w, h;
        bool draws;
    };
    const Size sizes[] = {{1024, 768, false}, {480, 320, true},    {1136, 640, false}, {768, 1024, false},
                          {1, 1, true},       {2048, 1536, false}, {800, 480, false},  {568, 320, true},
                          {1920, 1080, false}, {640, 1136, false}, {4000, 3000, false}};
    const std::vector<gametest::ScreenStop> stops = gametest::everyScreen();
    std::set<std::string> shown;
    double played = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
        SCOPED_TRACE(stops[i].name);
        const Size& size = sizes[i % std::size(sizes)];
        width = size.w;
        height = size.h;
        render = size.draws;
        start();
        wait(0.2);
        engine::Director::instance().replaceScene(stops[i].scene());
        frames(2);
        shown.insert(screenClass());
        const double until = engine::Director::instance().getTotalTime() + 25.0;
        while (engine::Director::instance().getTotalTime() < until) act();
        played += engine::Director::instance().getTotalTime();
        for (auto& e : session->trace().events()) {
            if (e["ev"] == "scene") shown.insert(e["class"].get<std::string>());
            if (e["ev"] == "log") {
                EXPECT_TRUE(expected(e["text"])) << e["text"] << " at " << e["t"];
            }
        }
        ASSERT_NE(scene(), nullptr);
    }
    for (const gametest::ScreenStop& s : stops) EXPECT_TRUE(shown.count(s.name)) << s.name << " was never shown";
    EXPECT_GT(played, 5 * 60.0) << "minutes of game time";
}

}  // namespace
