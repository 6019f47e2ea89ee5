// Frames of play on each of the ten screens, as a child plays them: the game runs in a session of
// the in-process driver (the recording host, the virtual clock, the seeded random numbers), and a
// scripted player keeps touching the screen while the frames are timed: the shaver stroking the
// wool, cards turned, clothes tried on, the scythe cutting, the tomatoes growing, foods tapped on
// the running belt, the tractor steered, the horse rubbed and dried, the title tapped, the map
// dragged. Nothing in the timed frames is held still or set up by hand; whatever the player does
// (a touch, a drag) reaches the screen through the frame's input, as a host delivers it.
//
// BM_SteadyFrame<Screen>: whole frames on the session's own offscreen GLES2 context at 1024 × 768:
// the frame's update, its render submit and the wait for the rasteriser (every frame finished
// inside the timed region). main.cpp puts Mesa's rasteriser on one thread (LP_NUM_THREADS=0) before
// any context is made; the label says how many it ran with.
// BM_<Screen>UpdateMidPlay: the same play with nothing drawn (the null renderer): the frame's
// input, timers, actions and animations.
//
// Each benchmark times kFrames consecutive frames, one iteration a frame, and gives the median,
// the 99th percentile and the worst of them as counters beside the mean. When the activity comes
// to its end (the level won, the field cut), it is opened and played into its middle again between
// two frames, untimed, and "restarts" counts how often that happened.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "App.h"
#include "DressupView.h"
#include "GameState.h"
#include "Harvest_Crop_View.h"
#include "HelloWorld.h"
#include "MEMORY_GAME.h"
#include "Phase4_HenView.h"
#include "Phase5_TractorView.h"
#include "Phase6_HourseView.h"
#include "SHEEP_VIEW.h"
#include "TomatoView.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "level_screen.h"
#include "platform/common/Runner.h"
#include "platform/sdl/SdlDevices.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;
using clk = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 600;  // ten seconds of play

// --- the player's touches: one entry a frame ------------------------------------------------------

struct Touch {
    bool any = false;
    TouchPhase phase = TouchPhase::Began;
    Vec2 at;
};
using Gesture = std::vector<Touch>;

Touch at(TouchPhase phase, Vec2 p) { return {true, phase, p}; }
Gesture idle(int frames) { return Gesture(size_t(std::max(0, frames))); }
Gesture& then(Gesture& g, const Gesture& more) {
    g.insert(g.end(), more.begin(), more.end());
    return g;
}
// A tap (down, up on the next frame) and `after` frames without a touch.
Gesture tap(Vec2 p, int after) {
    Gesture g{at(TouchPhase::Began, p), at(TouchPhase::Ended, p)};
    return then(g, idle(after));
}
// The held finger moving from `from` to `to`, a move a frame for `frames` frames.
Gesture stroke(Vec2 from, Vec2 to, int frames) {
    Gesture g;
    for (int i = 1; i <= frames; ++i) g.push_back(at(TouchPhase::Moved, from + (to - from) * (float(i) / float(frames))));
    return g;
}
// Down at `from`, the stroke to `to`, up there.
Gesture drag(Vec2 from, Vec2 to, int frames) {
    Gesture g{at(TouchPhase::Began, from)};
    then(g, stroke(from, to, frames));
    g.push_back(at(TouchPhase::Ended, to));
    return g;
}

Vec2 centre(Node* n) {
    const Rect b = n->getWorldBoundingBox();
    return {b.getMidX(), b.getMidY()};
}

// --- the driver: the game in a session of its own -------------------------------------------------

class Driver {
public:
    explicit Driver(bool draw)
        : writable_((fs::temp_directory_path() / ("pf-bench-" + std::to_string(::getpid()))).string()) {
        resetGameGlobals();
        host::Options o;
        o.headless = true;
        o.noRender = !draw;
        o.width = 1024;
        o.height = 768;
        o.seed = 1;
        o.run.deviceLanguage = "en";
        o.writable = writable_;
        o.assets = PF_ASSETS_DIR;
        o.devices = host::sdlDevices();
        session_ = std::make_unique<host::Session>(o, host::createGameApp(), PF_ASSETS_DIR);
        engine::setLogToStderr(getenv("PF_BENCH_LOG") != nullptr);
        if (session_->ok()) session_->launch();
    }
    ~Driver() {
        session_.reset();
        std::error_code ec;
        fs::remove_all(writable_, ec);
    }
    bool ok() const { return session_->ok(); }
    host::Session& session() { return *session_; }

    void frame() { session_->frame(kFrame); }
    void wait(double seconds) { session_->run(seconds); }
    void send(const Touch& t) {
        if (t.any) Director::instance().queueDesignTouches(t.phase, {{1, t.at.x, t.at.y}});
    }
    // Plays a gesture frame by frame (while setting a screen up).
    void play(const Gesture& g) {
        for (const Touch& t : g) {
            send(t);
            frame();
        }
    }
    // Shows `scene` as the map or the menu would, and runs two frames.
    void open(Scene* scene) {
        Director::instance().replaceScene(scene);
        frame();
        frame();
    }
    // Every picture the screen asked for is up (the loader thread done): the timed frames measure
    // play, not the pictures arriving (BM_ColdSwitch* times that).
    void loaded() { Director::instance().getTextureCache().finishLoading(); }
    std::string screen() const { return host::sceneClassName(Director::instance().getContentScene()); }
    // The shown screen's layer of class V, null when another screen shows.
    template <class V>
    V* view(const char* cls) const {
        Scene* s = Director::instance().getContentScene();
        if (!s || screen() != cls) return nullptr;
        for (Node* n : s->getChildren())
            if (auto* v = dynamic_cast<V*>(n)) return v;
        return nullptr;
    }

private:
    std::string writable_;
    std::unique_ptr<host::Session> session_;
};

// --- what a player does ---------------------------------------------------------------------------

class Player {
public:
    virtual ~Player() = default;
    // Opens the screen and plays it into its middle (untimed).
    virtual void start(Driver& d) = 0;
    // The next gesture, chosen from what the screen shows now.
    virtual Gesture next(Driver& d) = 0;
    // Still in the middle of play; when not, the benchmark starts again.
    virtual bool inPlay(Driver& d) = 0;
    // Counters that show how far the play got by the last timed frame.
    virtual void report(Driver&, benchmark::UserCounters&) {}
};

// The sheep: the shaver held and stroked up and down over the first 25 dots of the wool, the brush
// on a dot every five frames (the sheep is done at 104 of its 106 dots; the brush is wide and takes
// many dots on its way, and the sheep is started again when it is done).
class SheepPlayer final : public Player {
public:
    static constexpr int kStrokeDots = 25;
    void start(Driver& d) override {
        sheep_level_no = 1;
        d.open(SHEEP_VIEW::scene());
        d.wait(1.2);  // the shaver slides in
        finger_ = sheep(d)->shaver()->getPosition();
        d.play({at(TouchPhase::Began, finger_)});
        n_ = 1;
        step_ = 1;
    }
    Gesture next(Driver& d) override {
        // The brush trails the finger by this much.
        const Vec2 to = sheep(d)->dot(n_)->getPosition() + Vec2(120, -92);
        Gesture g = stroke(finger_, to, 5);
        finger_ = to;
        if (n_ + step_ < 1 || n_ + step_ > kStrokeDots) step_ = -step_;
        n_ += step_;
        return g;
    }
    bool inPlay(Driver& d) override {
        SHEEP_VIEW* v = sheep(d);
        return v && v->isShaving() && v->isTouchEnabled();
    }
    void report(Driver& d, benchmark::UserCounters& c) override {
        if (SHEEP_VIEW* v = sheep(d)) c["dots_shaved"] = v->dotsVisited();
    }

private:
    static SHEEP_VIEW* sheep(Driver& d) { return d.view<SHEEP_VIEW>("SHEEP_VIEW"); }
    Vec2 finger_;
    int n_ = 1, step_ = 1;
};

// The memory cards: a level of six, one pair found and left open, then two cards of different
// hats turned again and again (they show their hats, are judged wrong and turn back).
class MemoryPlayer final : public Player {
public:
    void start(Driver& d) override {
        LevelNo_memory = 6;
        MemoryGame_Done = 1;
        d.open(MEMORY_GAME::scene());
        d.wait(2.5);  // the deal
        d.play(tap(face(d, 0), 1));
        d.play(tap(face(d, 1), 66));  // the pair found: faces 2k and 2k + 1 carry one hat
    }
    Gesture next(Driver& d) override {
        ++turns_;
        Gesture g = tap(face(d, 2), 10);
        return then(g, tap(face(d, 4), 70));
    }
    bool inPlay(Driver& d) override {
        MEMORY_GAME* m = game(d);
        return m && m->pairsFound() < m->pairsNeeded();
    }
    void report(Driver& d, benchmark::UserCounters& c) override {
        if (MEMORY_GAME* m = game(d)) c["pairs_found"] = m->pairsFound();
        c["turns"] = turns_;
    }

private:
    static MEMORY_GAME* game(Driver& d) { return d.view<MEMORY_GAME>("MEMORY_GAME"); }
    static Vec2 face(Driver& d, int i) { return game(d)->cardFace(i)->getPosition(); }
    int turns_ = 0;
};

// The dress-up room: a category chosen in the left column, a choice of it tapped in the right one
// (each scrolled with the finger until the button is in view), round the eight categories: the girl
// is dressed in one of each before the timed frames, which change her clothes on and on.
class DressupPlayer final : public Player {
public:
    void start(Driver& d) override {
        d.open(DressupView::scene());
        d.wait(2.6);  // the columns built, the choices on
        // Something of every category on before the timed frames.
        k_ = 0;
        for (int g = 0; g < 100 && k_ < DressupView::kCategories; ++g) d.play(next(d));
    }
    Gesture next(Driver& d) override {
        DressupView* v = room(d);
        const int c = 1 + k_ % DressupView::kCategories;
        const int n = 1 + (k_ * 3) % DressupView::kChoices;
        bool tapped = false;
        if (v->category() != c) return tapInColumn(v->categoryColumn(), v->categoryButton(c), 63, tapped);
        Gesture g = tapInColumn(v->choiceColumn(), v->choiceButton(n), 30, tapped);
        if (tapped) ++k_;
        return g;
    }
    bool inPlay(Driver& d) override {
        DressupView* v = room(d);
        return v && !v->isDressingDone();
    }
    void report(Driver& d, benchmark::UserCounters& c) override {
        int worn = 0;
        if (DressupView* v = room(d))
            for (int i = 1; i <= DressupView::kCategories; ++i) worn += v->used(i);
        c["categories_worn"] = worn;
        c["choices_tapped"] = k_;
    }

private:
    static DressupView* room(Driver& d) { return d.view<DressupView>("DressupView"); }
    // The tap on `item` when it sits well inside the column's visible band (or three drags did
    // not bring it further in); else a drag of the column bringing it nearer.
    Gesture tapInColumn(ScrollView* column, Node* item, int after, bool& tapped) {
        const float y = centre(item).y;
        tapped = (y > 180 && y < 590) || ++drags_ > 3;
        if (tapped) {
            drags_ = 0;
            return tap(centre(item), after);
        }
        const float x = centre(column).x;
        const float by = std::clamp(385 - y, -450.0f, 450.0f);  // the finger carries the content
        const float from = by > 0 ? 140 : 590;
        Gesture g = drag({x, from}, {x, from + by}, 12);
        return then(g, idle(20));
    }
    int k_ = 0, drags_ = 0;
};

// The harvest: the scythe held and swept from stalk to stalk of the field in play, ten frames a
// stalk, on through the wipe into the next field.
class HarvestPlayer final : public Player {
public:
    void start(Driver& d) override {
        d.open(Harvest_Crop_View::scene());
        d.wait(0.6);  // past the opening line
        finger_ = field(d)->scythe->getPosition();
        d.play({at(TouchPhase::Began, finger_)});
        field_ = 1;
        i_ = 0;
    }
    Gesture next(Driver& d) override {
        Harvest_Crop_View* h = field(d);
        if (h->fieldNo < 1 || h->fieldNo > Harvest_Crop_View::kFields) return stroke(finger_, finger_ + Vec2(2, 0), 10);
        if (h->fieldNo != field_) field_ = h->fieldNo, i_ = 0;
        // The finger that puts the blade's hit area over stalk i.
        const Vec2 place = Harvest_Crop_View::stalkPlaces(field_)[size_t(i_)] - Vec2(0, Harvest_Crop_View::hitAreaDrop(field_));
        const Vec2 to = place - Vec2(Harvest_Crop_View::kBladeDx, Harvest_Crop_View::kBladeDy);
        Gesture g = stroke(finger_, to, 10);
        finger_ = to;
        i_ = (i_ + 1) % int(h->stalks(field_).size());
        return g;
    }
    bool inPlay(Driver& d) override {
        Harvest_Crop_View* h = field(d);
        return h && h->fieldNo <= Harvest_Crop_View::kFields;
    }
    void report(Driver& d, benchmark::UserCounters& c) override {
        if (Harvest_Crop_View* h = field(d)) {
            c["field"] = h->fieldNo;
            c["standing"] = h->fieldNo >= 1 && h->fieldNo <= 3 ? h->standingStalks(h->fieldNo) : 0;
        }
    }

private:
    static Harvest_Crop_View* field(Driver& d) { return d.view<Harvest_Crop_View>("Harvest_Crop_View"); }
    Vec2 finger_;
    int field_ = 1, i_ = 0;
};

// The tomato garden, growing: the five saplings carried into their holes, the can held over each
// spot until it is wet through, then three and a half seconds into the growing (leaves growing and
// wiggling, the clock ticking, the first tomatoes coming), which the child watches to its end.
class TomatoPlayer final : public Player {
public:
    void start(Driver& d) override {
        d.open(TomatoView::scene());
        d.wait(3.1);  // the basket in, the saplings grown
        for (int n = 1; n <= TomatoView::kSaplings; ++n) {
            const Vec2 from = centre(garden(d)->basketSapling(n)), to = worldOf(garden(d)->hole(n));
            d.play(drag(from, to, 10));
            d.wait(0.3);
        }
        d.wait(1.6);  // the can comes
        TomatoView* g = garden(d);
        d.play({at(TouchPhase::Began, centre(g->wateringCan()))});
        for (int n = 1; n <= TomatoView::kSaplings; ++n) {
            // The water falls from where the spout stood before the move: two moves at a place
            // settle it; the first pair, high above the beds, measures the spout from the finger.
            const Vec2 measure{700, 700};
            d.play({at(TouchPhase::Moved, measure), at(TouchPhase::Moved, measure)});
            const Vec2 to = worldOf(g->spotMarker(n)) - (g->waterSpot() - measure);
            d.play({at(TouchPhase::Moved, to), at(TouchPhase::Moved, to)});
            for (int f = 0; f < 180 && g->wetSoil(n)->getOpacity() < 255; ++f) d.frame();
        }
        d.play({at(TouchPhase::Ended, centre(g->wateringCan()))});
        d.wait(0.5 + 3.0);
    }
    Gesture next(Driver&) override { return idle(60); }
    bool inPlay(Driver& d) override {
        TomatoView* g = garden(d);
        return g && g->currentStep() >= TomatoView::kWateringDone && g->currentStep() < TomatoView::kPlucking;
    }
    void report(Driver& d, benchmark::UserCounters& c) override {
        if (TomatoView* g = garden(d)) {
            c["step"] = g->currentStep();
            c["tomatoes"] = g->grownTomatoes();
        }
    }

private:
    static TomatoView* garden(Driver& d) { return d.view<TomatoView>("TomatoView"); }
    static Vec2 worldOf(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
};

// The hen yard at level 3: the belt started with a tap on the wheels, then every hen food that
// rides fully into the window tapped (the hens eat and lay), now and then a wrong food; the yard
// is started again before the tenth right tap would win it.
class HenPlayer final : public Player {
public:
    void start(Driver& d) override {
        LevelNo = 3;
        d.open(Phase4_HenView::scene());
        d.play(tap({512, 60}, 12));  // the first touch starts the belt
        k_ = 0;
    }
    Gesture next(Driver& d) override {
        Phase4_HenView* y = yard(d);
        Sprite *hen = nullptr, *wrong = nullptr;
        for (int t = y->oldestFoodTag(); t < y->newFoodTag(); ++t) {
            Sprite* f = y->food(t);
            if (!f) continue;
            const Rect b = f->getWorldBoundingBox();
            if (b.getMinX() <= 0 || b.getMaxX() >= 1024 || b.getMaxY() >= 768) continue;
            if (f->getVertexZ() == Phase4_HenView::kHenFood && !hen) hen = f;
            if (f->getVertexZ() != Phase4_HenView::kHenFood && f->getVertexZ() != Phase4_HenView::kFedFood && !wrong)
                wrong = f;
        }
        ++k_;
        if (wrong && k_ % 5 == 0) return tap(centre(wrong), 30);
        if (hen) return tap(centre(hen), 30);
        return idle(10);
    }
    bool inPlay(Driver& d) override {
        Phase4_HenView* y = yard(d);
        return y && y->rightTaps() < Phase4_HenView::kRightTapsToWin - 1;
    }
    void report(Driver& d, benchmark::UserCounters& c) override {
        if (Phase4_HenView* y = yard(d)) c["right_taps"] = y->rightTaps();
    }

private:
    static Phase4_HenView* yard(Driver& d) { return d.view<Phase4_HenView>("Phase4_HenView"); }
    int k_ = 0;
};

// The tractor at level 3: driving, steered with strokes of the finger onto the stars and hearts
// ahead and away from the obstacles (stars only until two short of the win), and from side to
// side of the road while nothing is coming.
class TractorPlayer final : public Player {
public:
    void start(Driver& d) override {
        LevelNo = 3;
        d.open(Phase5_TractorView::scene());
        d.play(tap({600, 384}, 15));  // the first touch starts the drive
    }
    Gesture next(Driver& d) override {
        using TV = Phase5_TractorView;
        TV* v = drive(d);
        const float boxLeft = v->tractorHitBox()->getBoundingBox().getMinX();
        Node* ahead = nullptr;
        for (int t = v->oldestObjectTag(); t < v->nextTag(); ++t) {
            Node* o = v->getChildByTag(t);
            if (!o) continue;
            const float kind = o->getVertexZ();
            if (kind != TV::kStar && kind != TV::kObstacle && kind != TV::kHeart) continue;
            if (o->getBoundingBox().getMaxX() < boxLeft - 5) continue;
            if (!ahead || o->getPositionX() < ahead->getPositionX()) ahead = o;
        }
        const float y = v->tractorCharacter()->getPositionY();
        float target = y;
        if (ahead) {
            // The tractor height that puts the hit box's middle on the object's height.
            const Rect box = v->tractorHitBox()->getBoundingBox();
            const float on = y + (ahead->getPositionY() - box.getMidY());
            const float kind = ahead->getVertexZ();
            const bool wanted = kind == TV::kHeart || (kind == TV::kStar && v->starsCollected() < TV::kStarsToWin - 2);
            target = std::clamp(wanted ? on : (on > 170 ? on - 220 : on + 220), 2.0f, 333.0f);
        } else if (++wander_ % 15 == 0) {
            // Nothing ahead: the child steers from one side of the road to the other.
            target = y > 170 ? 60.0f : 280.0f;
        }
        if (std::fabs(target - y) <= 4) return idle(5);
        // One stroke centred on the screen's middle, so both its ends stay inside the window.
        const float delta = target - y;
        ++steers_;
        Gesture g = drag({600, 384 - delta}, {600, 384 + delta}, 1);
        return then(g, idle(5));
    }
    bool inPlay(Driver& d) override {
        Phase5_TractorView* v = drive(d);
        return v && v->hasStarted() && v->livesLeft() > 0 && v->starsCollected() < Phase5_TractorView::kStarsToWin;
    }
    void report(Driver& d, benchmark::UserCounters& c) override {
        if (Phase5_TractorView* v = drive(d)) {
            c["stars"] = v->starsCollected();
            c["lives"] = v->livesLeft();
        }
        c["steers"] = steers_;
    }

private:
    static Phase5_TractorView* drive(Driver& d) { return d.view<Phase5_TractorView>("Phase5_TractorView"); }
    int steers_ = 0, wander_ = 0;
};

// The horse wash: the tool of the stage picked up and rubbed from spot to spot over the body,
// four frames a spot (sponge, then shower, then blower: the wash and the drying), let go when its
// stage is over while the next tool slides in.
class HorsePlayer final : public Player {
public:
    using View = Phase6_HourseView;
    void start(Driver& d) override {
        d.open(View::scene());
        d.wait(2.2);  // the sponge has slid in
        finger_ = View::toolRest();
        d.play({at(TouchPhase::Began, finger_)});
        stage_ = horse(d)->stage();
        n_ = 0;
    }
    Gesture next(Driver& d) override {
        View* v = horse(d);
        if (v->stage() != stage_) {
            // The stage is over: let go, and take the next tool once it has slid in.
            Gesture g{at(TouchPhase::Ended, finger_)};
            then(g, idle(132));
            finger_ = View::toolRest();
            g.push_back(at(TouchPhase::Began, finger_));
            stage_ = v->stage();
            n_ = 0;
            return g;
        }
        // Fingers that put the sponge, the shower's water and the blower's air over the spot.
        const Vec2 grip[] = {{20, 70}, {230, 72}, {210, 130}};
        const Vec2 to = v->spotOnScreen(n_) - grip[std::clamp(stage_, 0, 2)];
        Gesture g = stroke(finger_, to, 4);
        finger_ = to;
        n_ = (n_ + 1) % View::kSpots;
        return g;
    }
    bool inPlay(Driver& d) override {
        View* v = horse(d);
        return v && v->stage() < 3;
    }
    void report(Driver& d, benchmark::UserCounters& c) override {
        if (View* v = horse(d)) {
            c["stage"] = v->stage();
            c["spots_treated"] = v->spotsTreated();
        }
    }

private:
    static View* horse(Driver& d) { return d.view<View>("Phase6_HourseView"); }
    Vec2 finger_;
    int stage_ = 0, n_ = 0;
};

// The main menu: the title tapped every four seconds (the rain over the plants the first time,
// the title's wiggle after), the characters and buttons in their idle animations.
class MenuPlayer final : public Player {
public:
    void start(Driver& d) override {
        d.open(HelloWorld::scene());
        d.wait(3.2);  // touch comes on after 3 s
    }
    Gesture next(Driver& d) override { return tap(centre(menu(d)->titleSprite), 238); }
    bool inPlay(Driver& d) override { return menu(d) != nullptr; }
    void report(Driver& d, benchmark::UserCounters& c) override {
        if (HelloWorld* m = menu(d)) c["rained"] = m->rainStarted;
    }

private:
    static HelloWorld* menu(Driver& d) { return d.view<HelloWorld>("HelloWorld"); }
};

// The farm map: dragged from one end to the other and back, its characters, particles and
// fountain running.
class MapPlayer final : public Player {
public:
    void start(Driver& d) override {
        FirstStart = 1;  // a later visit: no opening slide
        d.open(level_screen::scene());
        d.wait(0.5);
        right_ = false;
        leftmost_ = 0;
    }
    Gesture next(Driver& d) override {
        if (auto* m = d.view<level_screen>("level_screen")) leftmost_ = std::min(leftmost_, m->mapLayer->getPositionX());
        right_ = !right_;
        Gesture g = right_ ? drag({900, 400}, {150, 400}, 40) : drag({150, 400}, {900, 400}, 40);
        return then(g, idle(20));
    }
    bool inPlay(Driver& d) override { return d.view<level_screen>("level_screen") != nullptr; }
    void report(Driver& d, benchmark::UserCounters& c) override {
        c["leftmost_map_x"] = leftmost_;  // 0: the farm's left end, -1024 its right end
    }

private:
    bool right_ = false;
    float leftmost_ = 0;
};

// The value below which a share `q` of `v` lies (q = 0.5: the median, 1: the largest).
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::ceil(q * double(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// Plays the screen of a player of class P and times kFrames of its frames, drawn (`draw`) or not.
template <class P>
void timePlay(benchmark::State& state, bool draw) {
    Driver d(draw);
    if (!d.ok()) {
        state.SkipWithError("no offscreen GLES2 context");
        return;
    }
    P player;
    player.start(d);
    d.loaded();
    const host::FrameStats& stats = d.session().stats();
    std::deque<Touch> pending;
    std::vector<double> frameMs, updateMs, submitMs, rasterMs, drawnPx, drawCalls;
    frameMs.reserve(kFrames);
    int restarts = 0;
    for (auto _ : state) {
        if (!player.inPlay(d)) {
            // A player that cannot keep its screen in play (the screen changed under it) fails
            // rather than timing the frames of another screen.
            if (++restarts > 20) {
                state.SkipWithError("the screen does not stay in play");
                break;
            }
            player.start(d);
            d.loaded();
            pending.clear();
        }
        if (pending.empty()) {
            Gesture g = player.next(d);
            pending.assign(g.begin(), g.end());
            if (pending.empty()) pending.emplace_back();
        }
        d.send(pending.front());
        pending.pop_front();
        const size_t drawn = stats.renderMs.size();
        const auto t0 = clk::now();
        d.frame();
        const double ms = std::chrono::duration<double, std::milli>(clk::now() - t0).count();
        state.SetIterationTime(ms / 1000.0);
        frameMs.push_back(ms);
        updateMs.push_back(stats.updateMs.back());
        if (stats.renderMs.size() > drawn) {
            submitMs.push_back(stats.renderMs.back());
            rasterMs.push_back(stats.rasterMs.back());
            drawnPx.push_back(stats.drawnPx.back());
            drawCalls.push_back(double(stats.drawCalls.back()));
        }
    }
    // Drawn frames in milliseconds, updates in microseconds.
    const double scale = draw ? 1.0 : 1000.0;
    const std::string unit = draw ? "_ms" : "_us";
    state.counters["median" + unit] = quantile(frameMs, 0.5) * scale;
    state.counters["p99" + unit] = quantile(frameMs, 0.99) * scale;
    state.counters["max" + unit] = quantile(frameMs, 1.0) * scale;
    state.counters["restarts"] = restarts;
    player.report(d, state.counters);
    // PF_BENCH_SHOTS=DIR: the last timed frame of each drawn benchmark as DIR/<screen class>.png.
    if (const char* dir = getenv("PF_BENCH_SHOTS"); dir && draw)
        d.session().screenshot(std::string(dir) + "/" + host::sceneClassName(Director::instance().getContentScene()) + ".png");
    if (draw) {
        state.counters["update_median_us"] = quantile(updateMs, 0.5) * 1000.0;
        state.counters["submit_median_ms"] = quantile(submitMs, 0.5);
        state.counters["raster_median_ms"] = quantile(rasterMs, 0.5);
        state.counters["drawn_px_median"] = quantile(drawnPx, 0.5);  // in screens: 1 = the whole frame once
        state.counters["draw_calls_median"] = quantile(drawCalls, 0.5);
        const char* threads = getenv("LP_NUM_THREADS");
        state.SetLabel(std::string("LP_NUM_THREADS=") + (threads ? threads : "(Mesa's default)"));
    }
}

// The two benchmarks of each screen, under its name.
template <class P>
int registerPlay(const char* screen) {
    benchmark::RegisterBenchmark(("BM_SteadyFrame" + std::string(screen)).c_str(),
                                 [](benchmark::State& state) { timePlay<P>(state, true); })
        ->Iterations(kFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_" + std::string(screen) + "UpdateMidPlay").c_str(),
                                 [](benchmark::State& state) { timePlay<P>(state, false); })
        ->Iterations(kFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return 0;
}

const int registered = (registerPlay<MenuPlayer>("Menu"), registerPlay<MapPlayer>("Map"),
                        registerPlay<SheepPlayer>("Sheep"), registerPlay<MemoryPlayer>("Memory"),
                        registerPlay<DressupPlayer>("Dressup"), registerPlay<HarvestPlayer>("Harvest"),
                        registerPlay<TomatoPlayer>("Tomato"), registerPlay<HenPlayer>("Hen"),
                        registerPlay<TractorPlayer>("Tractor"), registerPlay<HorsePlayer>("Horse"), 0);

}  // namespace
