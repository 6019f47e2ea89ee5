// Keyboard and switch play through the in-process driver: keys on the virtual clock move the
// focus and press what it is on, one switch waits for the scanning highlight, two switches step it.
#include <algorithm>

#include "Activities.h"
#include "DressupView.h"
#include "Harvest_Crop_View.h"
#include "HelloWorld.h"
#include "MEMORY_GAME.h"
#include "Phase4_HenView.h"
#include "Phase5_TractorView.h"
#include "Phase6_HourseView.h"
#include "SHEEP_VIEW.h"
#include "SettingPanel.h"
#include "TomatoView.h"
#include "engine/director/FocusManager.h"
#include "engine/director/FocusRing.h"
#include "engine/scene/Menu.h"
#include "game_fixture.h"
#include "level_screen.h"

namespace {

using engine::AccessMode;
using engine::Key;
using engine::Node;
using engine::Vec2;

class Access : public gametest::GameFixture {
public:
    using GameFixture::screenClass;
    engine::FocusManager& focus() { return engine::Director::instance().getFocus(); }
    void use(AccessMode mode, float scan = 1.0f) {
        focus().setMode(mode);
        focus().setScanSeconds(scan);
    }
    void key(Key k) {
        engine::Director::instance().queueKey(k, true);
        frames(1);
        engine::Director::instance().queueKey(k, false);
        frames(1);
    }
    // Brings the focus to `wanted` the way the mode does (Tab, the moving switch, or waiting for
    // the scan) and takes it with Space.
    ::testing::AssertionResult choose(Node* wanted) {
        const AccessMode mode = focus().getMode();
        for (int i = 0; i < 60 * 60 && focus().focused() != wanted; ++i) {
            if (mode == AccessMode::Switch1) frames(1);
            else key(mode == AccessMode::Switch2 ? Key::Right : Key::Tab);
        }
        if (focus().focused() != wanted) return ::testing::AssertionFailure() << "the focus never came to the target";
        key(Key::Space);
        return ::testing::AssertionSuccess();
    }
    bool isTarget(Node* n) const {
        auto t = engine::Director::instance().getFocus().targets();
        return std::find(t.begin(), t.end(), n) != t.end();
    }
    // Like choose(), for a target that may go meanwhile (a food leaving): false when it went.
    bool take(Node* wanted) {
        const AccessMode mode = focus().getMode();
        for (int i = 0; i < 60 * 60 && focus().focused() != wanted; ++i) {
            if (!isTarget(wanted)) return false;
            if (mode == AccessMode::Switch1) frames(1);
            else key(mode == AccessMode::Switch2 ? Key::Right : Key::Tab);
        }
        if (focus().focused() != wanted) return false;
        key(Key::Space);
        return true;
    }
    Node* stationOf(int viewNo) {
        auto* map = screen<level_screen>();
        if (!map) return nullptr;
        for (const auto& st : map->stations)
            if (st.viewNo == viewNo) return st.sprite;
        return nullptr;
    }
    template <class T>
    T* screen() const {
        auto found = findAll([](Node* n) { return dynamic_cast<T*>(n) != nullptr; });
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    void openMap() {
        engine::Director::instance().replaceScene(level_screen::scene());
        wait(4.0);
    }
    // Every target now is shown, on screen and in a shown parent chain.
    void expectTargetsShown() {
        for (Node* n : focus().targets()) {
            ASSERT_TRUE(n->isRunning());
            ASSERT_TRUE(!n->getParent() || n->getParent()->isVisibleInTree());
            engine::Vec2 c = centre(n);
            if (!dynamic_cast<level_screen*>(n->getParent() ? n->getParent()->getParent() : nullptr)) {
                EXPECT_TRUE(c.x >= 0 && c.x <= 1024 && c.y >= 0 && c.y <= 768) << c.x << "," << c.y;
            }
        }
    }
};

class AccessModes : public Access, public ::testing::WithParamInterface<AccessMode> {};

// From the map to the celebration: the memory station, then three levels of cards, each pair
// found by the focus alone.
TEST_P(AccessModes, TheMemoryGameFromTheMapToTheCelebration) {
    use(GetParam());
    openMap();
    ASSERT_EQ(screenClass(), "level_screen");
    auto* map = screen<level_screen>();
    Node* station = nullptr;
    for (const auto& st : map->stations)
        if (st.viewNo == MEMORY_GAME::kViewNo) station = st.sprite;
    ASSERT_TRUE(choose(station));
    wait(3.5);
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(screenClass(), "MEMORY_GAME");
        MEMORY_GAME* game = screen<MEMORY_GAME>();
        const int cards = game->cardCount();
        for (int k = 0; k < cards / 2; ++k) {
            for (int face : {2 * k, 2 * k + 1}) {
                Node* back = nullptr;
                for (int i = 0; i < cards; ++i)
                    if (game->cardBack(i)->getPosition() == game->cardFace(face)->getPosition()) back = game->cardBack(i);
                ASSERT_TRUE(back);
                ASSERT_TRUE(choose(back));
            }
            wait(1.1);
        }
        EXPECT_EQ(game->pairsFound(), cards / 2);
        wait(level < 2 ? 3.5 : 1.5);
    }
    EXPECT_EQ(screenClass(), "CompleteScreen");
}

INSTANTIATE_TEST_SUITE_P(Modes, AccessModes,
                         ::testing::Values(AccessMode::Keyboard, AccessMode::Switch1, AccessMode::Switch2),
                         [](const auto& info) { return std::string(engine::accessModeName(info.param)); });

// The sheep's shaver, taken by one press, travels over the wool by itself until the sheep is done
// and the next sheep (or its celebration) comes.
TEST_P(AccessModes, TheSheepIsShornWithOnePress) {
    use(GetParam());
    sheep_level_no = 1;
    engine::Director::instance().replaceScene(SHEEP_VIEW::scene());
    wait(4.0);
    auto* sheep = screen<SHEEP_VIEW>();
    ASSERT_TRUE(sheep);
    Node* shaver = nullptr;
    for (Node* n : focus().targets())
        if (n->getLocalZOrder() == 100) shaver = n;
    ASSERT_TRUE(shaver);
    ASSERT_TRUE(choose(shaver));
    EXPECT_TRUE(focus().isCarrying());
    clearTrace();
    for (int i = 0; i < 60 * 60 && events("scene").empty(); ++i) frames(1);
    EXPECT_FALSE(focus().isCarrying()) << "the shaver is put down when the wool is gone";
    ASSERT_EQ(events("scene").size(), 1u) << "the sheep was finished and the next screen came";
}

// The dress-up cap with keys or switches: once one is worn, a press takes it and a press on the
// rocking horse or on the girl's head puts it there; it is no choice before a cap is worn or
// after Done.
TEST_P(AccessModes, TheCapGoesWhereTheFocusTakesIt) {
    use(GetParam());
    engine::Director::instance().replaceScene(activities::open(*activities::byViewNo(DressupView::kViewNo)));
    wait(4.0);
    auto* room = screen<DressupView>();
    ASSERT_TRUE(room);
    EXPECT_FALSE(isTarget(room->cap())) << "nothing worn yet";
    ASSERT_TRUE(choose(room->categoryButton(DressupView::kCap)));
    wait(1.2);
    ASSERT_TRUE(choose(room->choiceButton(3)));
    wait(0.5);
    ASSERT_EQ(room->cap()->getTag(), 3);
    const Vec2 head = room->convertToWorldSpace(room->cap()->getPosition());
    const Vec2 horse = room->convertToWorldSpace({771, 368});  // the rocking horse
    auto spot = [&](Vec2 near) -> Node* {
        for (Node* n : focus().targets())
            if (centre(n).distance(near) < 40) return n;
        return nullptr;
    };
    for (Vec2 to : {horse, head}) {
        SCOPED_TRACE(to.x);
        ASSERT_TRUE(choose(room->cap()));
        ASSERT_TRUE(focus().isCarrying());
        ASSERT_EQ(focus().targets().size(), 2u) << "the head and the horse";
        ASSERT_TRUE(spot(to));
        ASSERT_TRUE(choose(spot(to)));
        wait(1.5);
        EXPECT_FALSE(focus().isCarrying());
        EXPECT_FALSE(room->isCapGrabbed());
        EXPECT_LT(room->cap()->getPosition().distance(room->convertToNodeSpace(to)), 3);
    }
    ASSERT_TRUE(choose(room->doneButton()));
    wait(1.0);
    EXPECT_FALSE(isTarget(room->cap())) << "after Done";
}

// Each press drives the tractor one lane on: from its start up to the top of its steering range,
// then down through the middle to the bottom and up again.
TEST_P(AccessModes, TheTractorGoesThroughTheBottomMiddleAndTopLanes) {
    use(GetParam());
    engine::Director::instance().replaceScene(activities::open(*activities::byViewNo(Phase5_TractorView::kViewNo)));
    wait(4.0);
    auto* view = screen<Phase5_TractorView>();
    ASSERT_TRUE(view);
    const float start = view->restPoint().y;
    std::vector<float> rests;  // the first press starts the drive as it steers
    for (int i = 0; i < 5; ++i) {
        const float before = view->restPoint().y;
        ASSERT_TRUE(choose(view->tractorHitBox()));
        for (int f = 0; f < 120 && (focus().isBusy() || view->restPoint().y == before); ++f) frames(1);
        rests.push_back(view->restPoint().y);
    }
    EXPECT_TRUE(view->hasStarted());
    EXPECT_NEAR(start, 190, 1);
    const std::vector<float> lanes = {333, 167.5f, 2, 167.5f, 333};
    for (size_t i = 0; i < lanes.size(); ++i) EXPECT_NEAR(rests[i], lanes[i], 1.5f) << "press " << i + 1;
    if (GetParam() == AccessMode::Switch1) {
        auto t = focus().targets();
        EXPECT_EQ(t, std::vector<Node*>{view->tractorHitBox()}) << "one switch: the tractor alone while it drives";
    }
}

// A food the highlight comes to stands still, with the whole belt, for the scanning time when a
// switch plays (the fast third level, the slowest scan), and a press on it is free again at once;
// with the keyboard the belt never waits.
TEST_P(AccessModes, TheBeltWaitsWhileASwitchUsersHighlightIsOnAFood) {
    use(GetParam(), engine::kScanSecondsMax);
    LevelNo = 3;
    engine::Director::instance().replaceScene(Phase4_HenView::scene());
    wait(4.0);
    auto* hens = screen<Phase4_HenView>();
    ASSERT_TRUE(hens);
    ASSERT_TRUE(choose(hens->hint()));
    wait(0.5);
    ASSERT_TRUE(hens->started());
    // The first hen food the highlight comes to.
    auto henFoodFocused = [&]() -> Node* {
        Node* f = focus().focused();
        return f && f->getVertexZ() == Phase4_HenView::kHenFood ? f : nullptr;
    };
    for (int i = 0; i < 60 * 60 && !henFoodFocused(); ++i) {
        if (GetParam() == AccessMode::Switch1) frames(1);
        else key(GetParam() == AccessMode::Switch2 ? Key::Right : Key::Tab);
    }
    engine::WeakRef<Node> food(henFoodFocused());
    ASSERT_TRUE(food);
    const float x = food->getPositionX();
    const int strip = int(hens->strip(0)->getPositionX());
    if (GetParam() == AccessMode::Keyboard) {
        wait(0.5);
        ASSERT_TRUE(food);
        EXPECT_LT(food->getPositionX(), x - 100) << "the keyboard does not hold the belt";
        return;
    }
    wait(engine::kScanSecondsMax - 0.2);
    ASSERT_TRUE(food);
    EXPECT_EQ(food->getPositionX(), x) << "the food waits for the child";
    EXPECT_EQ(int(hens->strip(0)->getPositionX()), strip) << "and the belt with it";
    key(Key::Space);
    EXPECT_EQ(hens->rightTaps(), 1);
    wait(0.4);
    EXPECT_FALSE(focus().isBusy()) << "a press on a food does not wait for the belt to stop";
    if (GetParam() == AccessMode::Switch2) {
        // Two switches: the belt runs on after the wait even while the highlight stays on a food.
        const float before = hens->wheel(0)->getRotation();
        wait(engine::kScanSecondsMax + 0.5);
        EXPECT_LT(hens->wheel(0)->getRotation(), before);
    }
}

// --- every activity from the map to its celebration, by each mode -------------------------------

// What a child playing by the focus alone takes next on the activity's screen (null: waits).
using NextChoice = Node* (*)(Access&);

// The first play target (not a home or panel button): a tool, a sapling, a hole, a tomato.
Node* firstPlayTarget(Access& t) {
    for (Node* n : t.focus().targets())
        if (!dynamic_cast<engine::MenuItem*>(n)) return n;
    return nullptr;
}

// Hen food only: the start, then the grain on the belt (the other foods are left to pass).
Node* henFood(Access& t) {
    auto* hens = t.screen<Phase4_HenView>();
    if (!hens) return nullptr;
    if (!hens->started()) return firstPlayTarget(t);
    for (Node* n : t.focus().targets())
        if (n->getVertexZ() == Phase4_HenView::kHenFood) return n;
    return nullptr;
}

// The tractor's three lanes (the rest heights a press drives to) and the height of a thing on
// the road each collects: the hit box spans the tractor's height plus 9 to 135.
constexpr float kLanes[] = {2, 167.5f, 333};
bool laneMeets(float lane, float thingY) { return thingY > lane - 45 && thingY < lane + 190; }

// Steers for the nearest star still to come, in a lane clear of the obstacles before it.
Node* tractorLane(Access& t) {
    auto* view = t.screen<Phase5_TractorView>();
    if (!view || !view->isTouchEnabled()) return nullptr;
    if (!view->hasStarted()) return view->tractorHitBox();
    const float x = view->tractorHitBox()->getWorldBoundingBox().getMinX();
    engine::Node* star = nullptr;
    std::vector<float> obstacles;
    for (int tag = view->oldestObjectTag(); tag < view->nextTag(); ++tag) {
        Node* o = view->getChildByTag(tag);
        if (!o || o->getWorldBoundingBox().getMaxX() < x) continue;
        if (o->getVertexZ() == Phase5_TractorView::kStar && (!star || o->getPositionX() < star->getPositionX())) star = o;
    }
    for (int tag = view->oldestObjectTag(); tag < view->nextTag(); ++tag) {
        Node* o = view->getChildByTag(tag);
        if (o && o->getVertexZ() == Phase5_TractorView::kObstacle && o->getWorldBoundingBox().getMaxX() >= x &&
            (!star || o->getPositionX() < star->getPositionX()))
            obstacles.push_back(o->getPositionY());
    }
    const float at = view->tractorCharacter()->getPositionY();
    float want = at;
    float best = INFINITY;
    for (float lane : kLanes) {
        float cost = star && !laneMeets(lane, star->getPositionY()) ? 10 : 0;
        for (float y : obstacles) cost += laneMeets(lane, y) ? 1 : 0;
        cost += std::fabs(lane - at) / 1000;  // the nearest of equals
        if (cost < best) best = cost, want = lane;
    }
    return std::fabs(want - at) > 3 ? view->tractorHitBox() : nullptr;
}

// Every category worn once (the first choice of each), then Done; after Done nothing more.
Node* dressUp(Access& t) {
    auto* room = t.screen<DressupView>();
    if (!room || room->isDressingDone()) return nullptr;
    for (int c = 1; c <= DressupView::kCategories; ++c) {
        if (room->used(c)) continue;
        if (room->category() != c) return room->categoryButton(c);
        return room->choiceButton(1);
    }
    return room->doneButton();
}

bool atCelebration(Access& t) { return t.screenClass() == "CompleteScreen"; }
bool sheepCelebration(Access& t) { return t.screenClass() == "complated_screen_sheep"; }
bool dressedAndDone(Access& t) {
    auto* room = t.screen<DressupView>();
    SettingPanel* panel = activities::panelHandle(DressupView::kViewNo).get();
    return room && room->isDressingDone() && panel && t.isTarget(panel->homeItem) && t.isTarget(panel->shareItem);
}

struct ActivityPlay {
    const char* name;
    int viewNo;
    NextChoice next;
    bool (*finished)(Access&);
};

void PrintTo(const ActivityPlay& play, std::ostream* os) { *os << play.name; }

const ActivityPlay kActivityPlays[] = {
    {"sheep", SHEEP_VIEW::kViewNo, firstPlayTarget, sheepCelebration},
    {"horse", Phase6_HourseView::kViewNo, firstPlayTarget, atCelebration},
    {"harvest", Harvest_Crop_View::kViewNo, firstPlayTarget, atCelebration},
    {"tomato", TomatoView::kViewNo, firstPlayTarget, atCelebration},
    {"hen", Phase4_HenView::kViewNo, henFood, atCelebration},
    {"tractor", Phase5_TractorView::kViewNo, tractorLane, atCelebration},
    {"dressup", DressupView::kViewNo, dressUp, dressedAndDone},
};

class ActivityByMode : public Access,
                       public ::testing::WithParamInterface<std::tuple<ActivityPlay, AccessMode>> {};

// The whole activity played by the mode alone: the station on the map, then whatever the child
// takes next, until the celebration (the dressed girl with her home and share buttons). One switch
// scans at its default pace.
TEST_P(ActivityByMode, FromTheMapToTheCelebration) {
    const auto& [play, mode] = GetParam();
    use(mode, engine::kScanSecondsDefault);
    openMap();
    ASSERT_TRUE(choose(stationOf(play.viewNo)));
    wait(4.0);
    const std::string started = screenClass();
    ASSERT_EQ(started, activities::byViewNo(play.viewNo)->className);
    int presses = 0;
    for (int i = 0; i < 60 * 900 && !play.finished(*this); ++i) {
        ASSERT_NE(screenClass(), "level_screen") << "back on the map after " << presses << " presses";
        if (focus().isBusy()) {
            frames(1);
            continue;
        }
        Node* want = play.next(*this);
        if (!want || !isTarget(want)) {
            // Nothing to take yet: with keys the child looks on now and then.
            if (mode != AccessMode::Switch1 && i % 90 == 0) key(mode == AccessMode::Switch2 ? Key::Right : Key::Tab);
            else frames(1);
            continue;
        }
        if (take(want)) ++presses;
    }
    ASSERT_TRUE(play.finished(*this)) << "still on " << screenClass() << " after " << presses << " presses";
    EXPECT_EQ(engine::Director::instance().getTouchDispatcher().activeTouches(), 0u) << "no finger left down";
}

INSTANTIATE_TEST_SUITE_P(Activities, ActivityByMode,
                         ::testing::Combine(::testing::ValuesIn(kActivityPlays),
                                            ::testing::Values(AccessMode::Keyboard, AccessMode::Switch1,
                                                              AccessMode::Switch2)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    engine::accessModeName(std::get<1>(info.param));
                         });

TEST_F(Access, TheMenuPanelSwitchesChangeByKeyboard) {
    use(AccessMode::Keyboard);
    wait(6.0);
    ASSERT_EQ(screenClass(), "HelloWorld");
    auto* menu = screen<HelloWorld>();
    ASSERT_TRUE(choose(menu->gearItem));
    wait(1.2);
    const int before = sound_flag;
    ASSERT_TRUE(choose(menu->musicItem));
    wait(0.2);
    EXPECT_NE(sound_flag, before) << "the music switch flipped";
    const int effects = music;
    ASSERT_TRUE(choose(menu->effectsItem));
    wait(0.2);
    EXPECT_NE(music, effects) << "the effects switch flipped";
    // A closed panel's buttons are no targets.
    ASSERT_TRUE(choose(menu->gearItem));
    wait(1.5);
    auto t = focus().targets();
    EXPECT_EQ(std::count(t.begin(), t.end(), menu->musicItem), 0);
}

TEST_F(Access, TheFocusNeverRestsOnHiddenOrOffScreenNodesAndFollowsTheScreen) {
    use(AccessMode::Switch1, 0.5f);
    openMap();
    for (int i = 0; i < 40; ++i) {
        wait(0.5);
        ASSERT_NO_FATAL_FAILURE(expectTargetsShown());
        Node* f = focus().focused();
        ASSERT_TRUE(f);
        auto t = focus().targets();
        EXPECT_EQ(std::count(t.begin(), t.end(), f), 1);
    }
    // The chooser covers the map: only its flags and its close button are targets.
    auto* map = screen<level_screen>();
    ASSERT_TRUE(choose(map->languageSprite));
    wait(1.0);
    auto t = focus().targets();
    ASSERT_FALSE(t.empty());
    for (Node* n : t) EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(n)) << "a map node under the chooser";
}

TEST_F(Access, OneSwitchScansOnTheVirtualClockAndWaitsAfterAChoice) {
    use(AccessMode::Switch1, 2.0f);
    wait(6.0);
    ASSERT_EQ(screenClass(), "HelloWorld");
    auto t = focus().targets();
    ASSERT_GE(t.size(), 2u);
    Node* before = focus().focused();
    while (focus().focused() == before) frames(1);  // the moment the highlight moves on
    Node* first = focus().focused();
    wait(1.9);
    EXPECT_EQ(focus().focused(), first) << "still resting";
    wait(0.2);
    EXPECT_NE(focus().focused(), first) << "moved on after 2 s";
    // Scanning starts from the first target again after a choice (the title's tap here).
    auto* menu = screen<HelloWorld>();
    ASSERT_TRUE(choose(menu->titleSprite));
    EXPECT_TRUE(focus().isBusy());
    int waited = 0;
    for (; waited < 600 && focus().isBusy(); ++waited) frames(1);
    EXPECT_FALSE(focus().isBusy());
    EXPECT_EQ(focus().focused(), focus().targets().front());
}

TEST_F(Access, KeysHeldRepeatedOrPressedDuringATransitionDoNoHarm) {
    use(AccessMode::Keyboard);
    wait(6.0);
    auto* menu = screen<HelloWorld>();
    ASSERT_TRUE(choose(menu->playItem));
    // Keys pressed while the fade runs, repeated downs of a held key, ups without downs.
    for (int i = 0; i < 30; ++i) {
        engine::Director::instance().queueKey(Key::Space, true);
        engine::Director::instance().queueKey(Key::Tab, true);
        engine::Director::instance().queueKey(Key::Enter, false);
        frames(1);
    }
    engine::Director::instance().queueKey(Key::Space, false);
    wait(8.0);
    EXPECT_EQ(screenClass(), "level_screen");
    EXPECT_EQ(engine::Director::instance().getTouchDispatcher().activeTouches(), 0u) << "no finger left down";
    EXPECT_TRUE(focus().focused());
}

TEST_F(Access, TouchModeHasNoFocusAndIgnoresKeysButBack) {
    wait(6.0);
    key(Key::Tab);
    key(Key::Space);
    EXPECT_FALSE(focus().focused());
    EXPECT_TRUE(focus().targets().empty());
    EXPECT_EQ(dump().dump().find("\"focus\""), std::string::npos);
}

class AccessPictures : public Access {
protected:
    AccessPictures() { render = true; }
};

TEST_F(AccessPictures, TheFocusRingIsDrawnOverEverything) {
    use(AccessMode::Keyboard);
    wait(6.0);
    auto* menu = screen<HelloWorld>();
    ASSERT_TRUE(choose(menu->playItem));  // not pressed for long: the ring is on it before the fade
    auto& dir = engine::Director::instance();
    if (!dir.getRenderer().drawsPixels()) GTEST_SKIP() << "no pixels";
    // Back on a fresh menu, the ring around the play button.
    start();
    use(AccessMode::Keyboard);
    wait(6.0);
    menu = screen<HelloWorld>();
    for (int i = 0; i < 10 && focus().focused() != menu->playItem; ++i) key(Key::Tab);
    ASSERT_EQ(focus().focused(), menu->playItem);
    dir.drawScene();
    engine::Image img;
    ASSERT_TRUE(dir.getRenderer().readPixels(img));
    img.unpremultiply();
    const engine::Rect box = menu->playItem->getWorldBoundingBox();
    // Just outside the button on its left edge, halfway up: the ring's bright band.
    int yellow = 0;
    for (float dx = 8; dx < 26; dx += 1) {
        const uint32_t p = pixelAt(img, {box.getMinX() - dx, box.getMidY()});
        if ((p >> 24) > 230 && ((p >> 16) & 255) > 180 && ((p >> 8) & 255) < 60) ++yellow;
    }
    EXPECT_GE(yellow, 6) << "a thick bright band beside the button";
}

// The ring is drawn around hit areas (invisible sprites over a picture: the tractor, the sheep's
// station) and stays whole in the window for a button in its corner.
TEST_F(AccessPictures, TheRingShowsOnHitAreasAndStaysInTheWindow) {
    auto& dir = engine::Director::instance();
    if (!dir.getRenderer().drawsPixels()) GTEST_SKIP() << "no pixels";
    use(AccessMode::Keyboard);
    engine::Director::instance().replaceScene(activities::open(*activities::byViewNo(Phase5_TractorView::kViewNo)));
    wait(4.0);
    auto* view = screen<Phase5_TractorView>();
    ASSERT_TRUE(view);
    auto isYellow = [](uint32_t p) { return (p >> 24) > 230 && ((p >> 16) & 255) > 180 && ((p >> 8) & 255) < 60; };
    auto yellowAlong = [&](Vec2 from, Vec2 step, int n) {
        dir.drawScene();
        engine::Image img;
        EXPECT_TRUE(dir.getRenderer().readPixels(img));
        img.unpremultiply();
        int yellow = 0;
        for (int i = 0; i < n; ++i) yellow += isYellow(pixelAt(img, from + step * float(i)));
        return yellow;
    };
    for (int i = 0; i < 10 && focus().focused() != view->tractorHitBox(); ++i) key(Key::Tab);
    ASSERT_EQ(focus().focused(), view->tractorHitBox());
    const engine::Rect box = view->tractorHitBox()->getWorldBoundingBox();
    EXPECT_GE(yellowAlong({box.getMinX() - 8, box.getMidY()}, {-1, 0}, 18), 6) << "a bright band beside the tractor";
    Node* home = nullptr;
    for (Node* n : focus().targets())
        if (centre(n).x < 200 && centre(n).y > 650) home = n;
    ASSERT_TRUE(home);
    for (int i = 0; i < 10 && focus().focused() != home; ++i) key(Key::Tab);
    ASSERT_EQ(focus().focused(), home);
    const engine::Rect hb = home->getWorldBoundingBox();
    ASSERT_GT(hb.getMaxY(), 768 - 30) << "the home button sits close to the top";
    const engine::Rect ring = engine::focusRingBounds(engine::fitFocusBox(hb, {1024, 768}), 0);
    EXPECT_GE(ring.getMinX(), 0);
    EXPECT_LE(ring.getMaxY(), 768);
    // Above the button, up to the window's top edge: the ring's bright band, whole.
    EXPECT_GE(yellowAlong({hb.getMidX(), hb.getMaxY() - 40}, {0, 1}, int(768 - (hb.getMaxY() - 40))), 9);
}

}  // namespace
