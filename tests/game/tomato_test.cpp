// The tomato garden through the in-process driver: saplings carried into holes with real drags,
// the can held over the spots, the plants grown on the virtual clock and the tomatoes tapped, on
// to the celebration; leaving half-way, other fingers, missing files, and the wet soil's pixels.
#include <algorithm>
#include <filesystem>
#include <set>

#include "CompleteScreen.h"
#include "TomatoView.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/RenderTexture.h"
#include "game_fixture.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

constexpr const char* kPour = "water can water pour_1.mp3";

class TomatoGarden : public gametest::GameFixture {
protected:
    // The garden as the map opens it, with the basket in and the saplings grown.
    void openGarden() {
        engine::Director::instance().replaceScene(TomatoView::scene());
        frames(2);
        clearTrace();
        wait(3.1);
    }
    TomatoView* view() const {
        auto found = findAll([](engine::Node* n) { return n->className() == "TomatoView"; });
        return found.empty() ? nullptr : static_cast<TomatoView*>(found.front());
    }
    static Vec2 worldOf(engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

    // Picks basket sapling `sapling` up and moves it, a move a frame, to `to`; lets go there
    // unless `release` is false.
    void carry(int sapling, Vec2 to, bool release = true, int finger = 1) {
        const Vec2 from = centre(view()->basketSapling(sapling));
        down(from.x, from.y, finger);
        for (int i = 1; i <= 10; ++i) move(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10, finger);
        if (release) up(to.x, to.y, finger);
    }
    void plant(int sapling, int hole) {
        carry(sapling, worldOf(view()->hole(hole)));
        wait(0.3);
    }
    // Plants all five and waits for the can to arrive.
    void plantAll() {
        for (int n = 1; n <= TomatoView::kSaplings; ++n) plant(n, n);
        wait(1.6);
    }
    // Finger 1 on the can.
    void grabCan() {
        const Vec2 p = centre(view()->wateringCan());
        down(p.x, p.y);
        ASSERT_EQ(view()->currentStep(), TomatoView::kCanHeld);
    }
    // Moves the held can so that its water lands on `target`. The water point is the spout where
    // the can stood before each move, so two moves at a place settle it; the first pair, high
    // above the beds where no water meets a spot, measures where the spout is from the finger.
    void waterAt(Vec2 target) {
        TomatoView* v = view();
        const Vec2 measure{700, 700};
        move(measure.x, measure.y);
        move(measure.x, measure.y);
        const Vec2 to = target - (v->waterSpot() - measure);
        move(to.x, to.y);
        move(to.x, to.y);
        ASSERT_LT(v->waterSpot().distance(target), 5) << "the can pulses in the hand once a spot is wet";
    }
    // Holds the water on each spot until it is wet through.
    void waterAll() {
        grabCan();
        for (int n = 1; n <= TomatoView::kSaplings; ++n) {
            waterAt(worldOf(view()->spotMarker(n)));
            for (int f = 0; f < 120 && view()->wetSoil(n)->getOpacity() < 255; ++f) frames(1);
            ASSERT_EQ(view()->wetSoil(n)->getOpacity(), 255) << "spot " << n;
        }
        const Vec2 p = centre(view()->wateringCan());
        up(p.x, p.y);
    }
    // From the last spot to the zoomed view of the eight tomatoes.
    void growAll() {
        wait(0.5 + 4.5 + 0.8 * 13 + 1.3 + 1.1);
        ASSERT_EQ(view()->currentStep(), TomatoView::kPlucking);
    }
    void tapAt(Vec2 p) { tap(p.x, p.y); }

    int count(const std::string& file) const {
        auto s = playedSounds();
        return int(std::count(s.begin(), s.end(), file));
    }
    // Ids of `file` playing in a loop: started and not stopped, from the trace.
    std::set<int> loopsPlaying(const std::string& file = kPour) const {
        std::set<int> on;
        for (auto& e : events("sound")) {
            if (e["op"] == "play" && e["loop"] == true && e["file"] == file) on.insert(int(e["id"]));
            if (e["op"] == "stop" && e.contains("id")) on.erase(int(e["id"]));
            if (e["op"] == "stopAll") on.clear();
        }
        return on;
    }
    int bursts(const std::string& file) const {
        return int(findAll([&](engine::Node* n) {
                       auto* p = dynamic_cast<engine::ParticleSystem*>(n);
                       return p && p->getFileName() == file;
                   }).size());
    }
};

TEST_F(TomatoGarden, SaplingsGoIntoAnyFreeHoleInAnyOrderAndThenTheCanComes) {
    openGarden();
    TomatoView* v = view();
    EXPECT_TRUE(v->handHint()->isVisible());
    const std::pair<int, int> order[] = {{3, 5}, {1, 2}, {5, 1}, {2, 4}, {4, 3}};
    int planted = 0;
    for (auto [sapling, hole] : order) {
        SCOPED_TRACE(sapling);
        carry(sapling, worldOf(v->hole(hole)), false);
        EXPECT_FALSE(v->handHint()->isVisible());
        EXPECT_FALSE(v->isTouchEnabled()) << "touch is off while the sapling drops in";
        EXPECT_EQ(v->currentStep(), TomatoView::kIdle);
        for (int h = 1; h <= TomatoView::kSaplings; ++h) EXPECT_FALSE(v->holeMarker(h)->isVisible());
        EXPECT_FALSE(v->plantedSapling(hole)->isVisible());
        wait(0.25);
        EXPECT_TRUE(v->plantedSapling(hole)->isVisible());
        EXPECT_FALSE(v->draggedSapling()->isVisible());
        EXPECT_EQ(bursts("eventPartical1.plist"), ++planted);
        const Vec2 finger = worldOf(v->hole(hole));
        up(finger.x, finger.y);
        if (planted < 5) {
            EXPECT_TRUE(v->isTouchEnabled());
        }
    }
    EXPECT_EQ(count("WOW THAT'S PERFECT .mp3") + count("YOU GOING WONDERFUL .mp3"), 3) << "holes 1, 3 and 5";

    // The watering begins: the basket fades, the field shows, the can slides in and starts pouring.
    EXPECT_FLOAT_EQ(v->field()->getScale(), 1);
    EXPECT_EQ(count(kPour), 0);
    wait(1.55);
    EXPECT_EQ(v->basketSapling(1)->getOpacity(), 0);
    EXPECT_EQ(v->hole(1)->getOpacity(), 0);
    EXPECT_EQ(v->drySoil(1)->getOpacity(), 255);
    EXPECT_EQ(v->wetSoil(1)->getOpacity(), 0);
    EXPECT_LT(v->wateringCan()->getPosition().distance({110, 384}), 0.01f);
    EXPECT_EQ(count("TIME TO WATER THE SAPLINGS .mp3"), 1);
    EXPECT_EQ(count(kPour), 0) << "the resting can pours nothing";
    EXPECT_FALSE(v->pumpParticles()->isActive());
}

TEST_F(TomatoGarden, ASaplingDroppedOffAFreeHoleFliesBackAndTheHintResumes) {
    openGarden();
    TomatoView* v = view();
    plant(1, 1);
    struct Drop {
        const char* what;
        Vec2 at;
    };
    const Drop drops[] = {{"on the full hole", worldOf(v->hole(1))},
                          {"on the meadow", {640, 560}},
                          {"outside the window", {-60, 900}}};
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.what);
        const Vec2 home = v->basketSapling(2)->getPosition();
        carry(2, d.at, false);
        EXPECT_EQ(v->currentStep(), 2) << "still carried";
        EXPECT_FALSE(v->holeMarker(1)->isVisible()) << "a full hole shows no marker";
        for (int h = 2; h <= TomatoView::kSaplings; ++h) EXPECT_TRUE(v->holeMarker(h)->isVisible());
        EXPECT_FALSE(v->isScheduled(&TomatoView::Seed_Indication_Action));
        up(d.at.x, d.at.y);
        EXPECT_FALSE(v->isTouchEnabled());
        EXPECT_FALSE(v->basketSapling(2)->isVisible());
        wait(0.25);
        EXPECT_TRUE(v->basketSapling(2)->isVisible());
        EXPECT_EQ(v->basketSapling(2)->getPosition(), home);
        EXPECT_FALSE(v->draggedSapling()->isVisible());
        EXPECT_TRUE(v->isTouchEnabled());
        EXPECT_TRUE(v->isScheduled(&TomatoView::Seed_Indication_Action));
        EXPECT_TRUE(v->plantedSapling(1)->isVisible());
        for (int h = 2; h <= TomatoView::kSaplings; ++h) EXPECT_FALSE(v->plantedSapling(h)->isVisible());
    }
    EXPECT_EQ(bursts("eventPartical1.plist"), 1) << "only the planting burst";
}

TEST_F(TomatoGarden, OtherFingersLeaveTheCarriedSaplingAlone) {
    openGarden();
    TomatoView* v = view();
    // Two fingers land on two saplings at once: one sapling is picked.
    const Vec2 a = centre(v->basketSapling(1)), b = centre(v->basketSapling(5));
    touch(engine::TouchPhase::Began, {{1, a.x, a.y}, {2, b.x, b.y}});
    EXPECT_EQ(v->currentStep(), 1);
    EXPECT_TRUE(v->basketSapling(5)->isVisible());
    // The other finger taps elsewhere and lifts: the sapling stays in hand.
    const Vec2 c = centre(v->basketSapling(3));
    down(c.x, c.y, 2);
    up(c.x, c.y, 2);
    EXPECT_EQ(v->currentStep(), 1);
    EXPECT_TRUE(v->basketSapling(3)->isVisible());
    const Vec2 hole = worldOf(v->hole(4));
    move(hole.x, hole.y, 2);
    EXPECT_FALSE(v->plantedSapling(4)->isVisible()) << "only the carrying finger plants";
    move(hole.x, hole.y, 1);
    wait(0.25);
    EXPECT_TRUE(v->plantedSapling(4)->isVisible());
    up(hole.x, hole.y, 1);
    EXPECT_EQ(v->currentStep(), TomatoView::kIdle);
    EXPECT_TRUE(v->isTouchEnabled());
}

// Between spots 1 and 4 the water meets both markers; only the first takes it, and once full it
// keeps taking it, so spot 4 stays dry until the water moves onto it alone.
TEST_F(TomatoGarden, OnlyTheFirstSpotUnderTheWaterFillsInAFrame) {
    openGarden();
    plantAll();
    TomatoView* v = view();
    grabCan();
    for (int n = 1; n <= TomatoView::kSaplings; ++n) EXPECT_TRUE(v->spotMarker(n)->isVisible());
    waterAt({360, 230});
    // The markers pulse, so the water meets both of them only part of the time.
    int changes = v->wetnessOf(1) / 3;  // a check may have run in the last move's frame
    for (int f = 0; f < 900 && (f < 100 || v->wetnessOf(1) < 255); ++f) {
        const int before1 = v->wetnessOf(1);
        frames(1);
        const int now1 = v->wetnessOf(1);
        EXPECT_EQ(v->wetnessOf(4), 0) << "frame " << f;
        EXPECT_EQ(v->drySoil(1)->getOpacity() + v->wetSoil(1)->getOpacity(), 255) << "wet and dry trade places";
        if (now1 < 255) EXPECT_LE(v->wetSoil(1)->getOpacity(), 150) << "an unfinished spot still looks dry";
        if (now1 != before1) {
            EXPECT_TRUE(now1 == before1 + 3 || now1 == 255) << before1 << " -> " << now1;
            ++changes;
        }
    }
    frames(100);
    EXPECT_EQ(v->wetnessOf(4), 0) << "the full spot 1 still takes the water";
    EXPECT_EQ(v->wetSoil(1)->getOpacity(), 255);
    EXPECT_EQ(v->drySoil(1)->getOpacity(), 0);
    EXPECT_EQ(changes, 85) << "84 steps of 3 and the last to full";
    EXPECT_FALSE(v->spotMarker(1)->isVisible());
    EXPECT_EQ(count("AWESOME .mp3"), 1) << "spot 1 is odd";
    // On spot 4 alone it fills, in 85 checks as well.
    waterAt(worldOf(v->spotMarker(4)));
    int checks = 2;  // the two moves of waterAt each ran one check over spot 4 at most
    while (v->wetnessOf(4) < 255 && checks < 200) {
        frames(1);
        ++checks;
    }
    EXPECT_NEAR(checks, 85, 2);
    EXPECT_EQ(count("WONDERFUL .mp3"), 1) << "spot 4 is even";
}

TEST_F(TomatoGarden, TheCanPoursOnlyInTheHandUntilTheLastSpotIsWet) {
    openGarden();
    plantAll();
    TomatoView* v = view();
    EXPECT_TRUE(loopsPlaying().empty()) << "the resting can pours nothing";
    EXPECT_FALSE(v->pumpParticles()->isActive());
    grabCan();
    EXPECT_EQ(count("Tap button.mp3"), 6) << "five saplings and the can";
    EXPECT_EQ(loopsPlaying().size(), 1u) << "the can in the hand pours";
    EXPECT_EQ(loopsPlaying(), std::set<int>{int(v->pourSound())});
    EXPECT_TRUE(v->pumpParticles()->isActive());
    // Let go half-way over spot 2: the can goes back and stops pouring, and spot 2 stays as wet as
    // it got, neither filling on nor drying.
    waterAt(worldOf(v->spotMarker(2)));
    frames(30);
    up(700, 700);
    EXPECT_EQ(v->currentStep(), TomatoView::kIdle);
    EXPECT_LT(v->wateringCan()->getPosition().distance({110, 384}), 0.01f);
    EXPECT_TRUE(loopsPlaying().empty());
    EXPECT_EQ(v->pourSound(), 0u);
    EXPECT_FALSE(v->pumpParticles()->isActive());
    const int half = v->wetnessOf(2);
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 255);
    for (int n = 1; n <= TomatoView::kSaplings; ++n) EXPECT_FALSE(v->spotMarker(n)->isVisible()) << n;
    frames(70);
    EXPECT_EQ(v->wetnessOf(2), half) << "no water falls from the resting can";
    // Each grab starts the one loop again and each letting go ends it, up to the last spot.
    for (int n : {2, 1, 3, 4, 5}) {
        grabCan();
        EXPECT_EQ(loopsPlaying().size(), 1u) << "held for spot " << n;
        waterAt(worldOf(v->spotMarker(n)));
        frames(90);
        EXPECT_EQ(v->wetnessOf(n), 255) << "spot " << n;
        const Vec2 p = centre(v->wateringCan());
        up(p.x, p.y);
        EXPECT_TRUE(loopsPlaying().empty()) << "let go after spot " << n;
    }
    EXPECT_EQ(v->pourSound(), 0u);
    EXPECT_EQ(v->currentStep(), TomatoView::kWateringDone);
    EXPECT_FALSE(v->pumpParticles()->isActive());
    wait(0.6);
    EXPECT_FLOAT_EQ(v->wateringCan()->getPositionX(), -500);
    EXPECT_FALSE(v->isScheduled(&TomatoView::intersect));
}

TEST_F(TomatoGarden, FourteenTomatoesGrowAndTheEightInViewArePickedToTheCelebration) {
    openGarden();
    plantAll();
    waterAll();
    TomatoView* v = view();
    clearTrace();
    wait(0.5);  // the growing starts here
    EXPECT_FLOAT_EQ(v->plants()->getScale(), 1);
    // The clock comes in and counts the days, a page turn each 1.2 s.
    wait(3.0);
    EXPECT_FLOAT_EQ(v->clock()->getPositionX(), 170);
    EXPECT_EQ(v->dayLabel()->getString(), std::to_string(v->day()));
    EXPECT_GE(v->day(), 2);
    EXPECT_EQ(v->grownTomatoes(), 0);
    wait(1.6);
    EXPECT_EQ(v->grownTomatoes(), 1);
    EXPECT_FLOAT_EQ(v->branch(1)->getScale(), 1);
    EXPECT_FLOAT_EQ(v->leaf(5, 15)->getScale(), 1);
    EXPECT_EQ(v->leaf(5, 15)->getOpacity(), 255);
    wait(0.8 * 5);
    EXPECT_EQ(v->grownTomatoes(), 6);
    EXPECT_EQ(count("AW SO MANY TOMATOES .mp3"), 0);
    wait(0.8);
    EXPECT_EQ(count("AW SO MANY TOMATOES .mp3"), 1);
    wait(0.8 * 7);
    EXPECT_EQ(v->grownTomatoes(), 14);
    EXPECT_EQ(count("fruit grow.mp3"), 14);
    EXPECT_EQ(count("TIME TO PLUCK THE TOMATOES .mp3"), 1);
    EXPECT_TRUE(v->clock()->isVisible());
    wait(1.4);
    EXPECT_FALSE(v->clock()->isVisible());
    EXPECT_EQ(v->currentStep(), TomatoView::kPlucking);
    wait(1.0);
    EXPECT_FLOAT_EQ(v->garden()->getScale(), 1.4f);
    EXPECT_EQ(v->garden()->getAnchorPoint(), Vec2(0.6f, 0.1f));
    EXPECT_EQ(count("Page turn.mp3"), 12);
    for (auto& e : events("sound"))
        if (e["op"] == "play" && e["file"] == "Page turn.mp3") {
            bool stopped = false;
            for (auto& f : events("sound"))
                if (f["op"] == "stop" && f["id"] == e["id"]) {
                    EXPECT_NEAR(f["t"].get<double>() - e["t"].get<double>(), 1.2, 0.02);
                    stopped = true;
                }
            EXPECT_TRUE(stopped);
        }
    wait(10.0);  // the hint bounces the eight in view, never the six shrunk away
    for (int n = 9; n <= 14; ++n) EXPECT_FLOAT_EQ(v->tomato(n)->getScale(), 0) << n;

    // Shrunk tomatoes cannot be picked; a picked one's place does nothing the second time.
    clearTrace();
    tapAt(centre(v->tomato(10)));
    EXPECT_EQ(count("fruit tap.mp3"), 0);
    for (int n = 1; n <= TomatoView::kPluckable; ++n) {
        SCOPED_TRACE(n);
        const Vec2 p = centre(v->tomato(n));
        tapAt(p);
        EXPECT_FALSE(v->tomato(n)->isVisible());
        EXPECT_EQ(count("fruit tap.mp3"), n);
        if (n == 1) {
            tapAt(p);
            EXPECT_EQ(count("fruit tap.mp3"), 1) << "the place is empty now";
        }
    }
    EXPECT_EQ(count("WONDERFUL .mp3") + count("HEY THAT'S AWESOME .mp3"), 4) << "tomatoes 1, 3, 5 and 7";
    EXPECT_FALSE(v->isTouchEnabled());
    frames(2);
    EXPECT_EQ(bursts("PhaseCompleteParticle.plist"), 1);
    wait(2.1);
    EXPECT_EQ(count("YOU COLLECTED SO MANY FRESH TOMATOES .mp3"), 1);
    EXPECT_EQ(screenClass(), "TomatoView");
    wait(4.0);
    ASSERT_EQ(screenClass(), "CompleteScreen");
    EXPECT_EQ(events("scene").back()["transition"], "none");
    auto* done = static_cast<CompleteScreen*>(findAll([](engine::Node* n) { return n->className() == "CompleteScreen"; }).front());
    EXPECT_EQ(done->girls[2]->getPosition(), Vec2(552, 32));
    EXPECT_EQ(done->girls[2]->getCurrentAnimationName(0), "Tomato");
    for (int g : {0, 1, 3}) EXPECT_GT(done->girls[g]->getPositionX(), 10000) << "girl " << g + 1 << " out of sight";
}

// A back key or the home button half-way: the map follows and nothing of the garden goes on there.
TEST_F(TomatoGarden, LeavingHalfWayLeavesNothingOfTheGardenRunning) {
    const std::set<std::string> gardenSounds = {
        kPour, "TIME TO WATER THE SAPLINGS .mp3", "Page turn.mp3", "fruit grow.mp3", "particle 1.mp3",
        "HEY THAY GROWING SO WELL .mp3", "plant grow.mp3", "AWESOME .mp3", "WONDERFUL .mp3", "Tap button.mp3",
        "WOW THAT'S PERFECT .mp3", "YOU GOING WONDERFUL .mp3", "TIME TO PLUCK THE TOMATOES .mp3"};
    enum class Moment { FlyingBack, LastSaplingFlying, CanHeld, Zooming };
    for (Moment m : {Moment::FlyingBack, Moment::LastSaplingFlying, Moment::CanHeld, Moment::Zooming}) {
        SCOPED_TRACE(int(m));
        openGarden();
        TomatoView* v = view();
        for (int n = 1; n < 5; ++n) plant(n, n);
        if (m == Moment::FlyingBack)
            carry(5, {640, 560});  // let go on the meadow
        else
            carry(5, worldOf(v->hole(5)), false);
        if (m == Moment::CanHeld || m == Moment::Zooming) {
            wait(0.25);
            up(0, 0);
            wait(1.4);
            grabCan();
            waterAt(worldOf(v->spotMarker(1)));
            frames(20);
        }
        if (m == Moment::Zooming) {
            for (int n = 1; n <= 5; ++n) {
                waterAt(worldOf(v->spotMarker(n)));
                frames(90);
            }
            up(0, 0);
            wait(0.5 + 4.5 + 0.8 * 13 + 1.3 + 0.5);
            ASSERT_EQ(v->currentStep(), TomatoView::kPlucking);
        }
        const size_t before = events("sound").size();
        if (m == Moment::Zooming) {
            tap(80, 711);  // home
        } else {
            back();
        }
        wait(1.5);
        ASSERT_EQ(screenClass(), "level_screen");
        wait(3.0);
        const auto sounds = events("sound");
        for (size_t i = before; i < sounds.size(); ++i)
            if (sounds[i]["op"] == "play") {
                EXPECT_EQ(gardenSounds.count(sounds[i]["file"]), 0u) << sounds[i].dump();
            }
        EXPECT_TRUE(loopsPlaying().empty());
    }
}

// Without the pictures the child touches and a few sounds, each missing file logs one line and
// the garden is still played from the first sapling to the celebration.
TEST_F(TomatoGarden, MissingPicturesAndSoundsStillPlayToTheEnd) {
    const std::set<std::string> missing = {"tomatoview_seed_01.png", "Indication2.png", "tomatoview_watering_can.png",
                                           "tomatoview_tomato01.png", kPour, "fruit tap.mp3"};
    const fs::path dir = fs::path(writable) / "assets-with-gaps";
    fs::create_directories(dir);
    // Every other asset, each picture as its own file (the atlas pages would still hold the ones left out).
    for (auto& entry : fs::directory_iterator(PF_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        if (!missing.count(name) && name != "atlas") fs::create_symlink(entry.path(), dir / name);
    }
    engine::FileUtils::instance().setSearchPaths({dir.string()});
    LogCapture log;

    openGarden();
    plantAll();
    waterAll();
    growAll();
    TomatoView* v = view();
    for (int n = 1; n <= TomatoView::kPluckable; ++n) tapAt(centre(v->tomato(n)));
    wait(6.5);
    EXPECT_EQ(screenClass(), "CompleteScreen");
    for (const std::string& file : missing) {
        const auto lines = std::count_if(log.lines.begin(), log.lines.end(),
                                         [&](const std::string& l) { return l.find(file) != std::string::npos; });
        EXPECT_EQ(lines, 1) << file;
    }
}

class TomatoGardenPixels : public TomatoGarden {
protected:
    TomatoGardenPixels() { render = true; }
};

// The soil under the water turns dark next to the dry patches, and the can shows where it is held.
TEST_F(TomatoGardenPixels, WateredSoilReadsAsWetNextToTheDry) {
    openGarden();
    plantAll();
    TomatoView* v = view();
    grabCan();
    waterAt(worldOf(v->spotMarker(1)));
    frames(90);
    engine::Image img = drawRunningScene();
    auto luma = [&](Vec2 p) {
        const uint32_t c = pixelAt(img, p);
        return 0.3 * ((c >> 24) & 255) + 0.59 * ((c >> 16) & 255) + 0.11 * ((c >> 8) & 255);
    };
    // Left of each patch's middle, clear of the young plant's stem.
    const Vec2 wet = worldOf(v->wetSoil(1)) + Vec2(-40, -8), dry = worldOf(v->wetSoil(2)) + Vec2(-40, -8);
    EXPECT_LT(luma(wet) + 60, luma(dry)) << "wet " << luma(wet) << ", dry " << luma(dry);
    const Vec2 canAt = centre(v->wateringCan());
    EXPECT_GT(std::abs(luma(canAt) - luma(canAt + Vec2(0, 200))), 10) << "the can is drawn";
}

}  // namespace
