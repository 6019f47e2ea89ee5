// Sheep shearing through the in-process driver: real touches on the shaver and the wool dots,
// the virtual clock, and (in one test) the offscreen renderer to look at the wool's pixels.
#include <algorithm>
#include <set>

#include "SHEEP_VIEW.h"
#include "engine/director/FocusTarget.h"
#include "game_fixture.h"

namespace {

using engine::Vec2;

class SheepShearing : public gametest::GameFixture {
protected:
    // The shearing scene as the map opens it, for sheep number `sheep`.
    void openSheep(int sheep = 1) {
        sheep_level_no = sheep;
        engine::Director::instance().replaceScene(SHEEP_VIEW::scene());
        frames(2);
        clearTrace();
    }
    SHEEP_VIEW* view() const {
        auto found = findAll([](engine::Node* n) { return n->className() == "SHEEP_VIEW"; });
        return found.empty() ? nullptr : static_cast<SHEEP_VIEW*>(found.front());
    }
    // Puts a finger on the shaver once it has slid in.
    void grabShaver() {
        Vec2 p = view()->shaver()->getPosition();
        down(p.x, p.y);
        ASSERT_TRUE(view()->isShaving());
    }
    // Moves the held shaver so that the brush lands on a point: the brush trails the finger by one
    // move, so a second, tiny move settles it exactly there.
    // `pause` seconds pass between the two moves (to let the particle gate open at the target).
    void brushTo(Vec2 target, double pause = 0) {
        Vec2 finger = target + Vec2(120, -92);
        move(finger.x, finger.y);
        if (pause > 0) wait(pause);
        move(finger.x + 0.5f, finger.y);
    }
    // Lets the brush settle under the held shaver (it lands near the grab point on the first move).
    void settle() {
        Vec2 p = view()->shaver()->getPosition();
        move(p.x + 0.5f, p.y);
        move(p.x, p.y);
    }
    // Brings the brush to a point, then takes the dots there one move at a time, each move with
    // the particle gate open again (a move over the face then counts exactly one dot).
    void nibble(Vec2 target) {
        brushTo(target);
        Vec2 finger = target + Vec2(120, -92);
        for (int i = 0; i < 12 && view()->isTouchEnabled(); ++i) {
            wait(0.25);
            int before = view()->dotsVisited();
            move(finger.x + (i % 2 ? 0.5f : -0.5f), finger.y);
            if (view()->dotsVisited() == before) break;
        }
    }
    Vec2 dotAt(int n) const { return view()->dot(n)->getPosition(); }
    int count(const std::string& file) const {
        auto s = playedSounds();
        return int(std::count(s.begin(), s.end(), file));
    }
    bool played(const std::string& file) const { return count(file) > 0; }
    int dotParticles() const {
        return int(findAll([](engine::Node* n) {
                       auto* p = dynamic_cast<engine::ParticleSystem*>(n);
                       return p && p->getFileName() == "food_particle_left1.plist";
                   }).size());
    }
};

TEST_F(SheepShearing, ShavingFinishesAtTheHundredAndFourthDotAndNotBefore) {
    openSheep(1);
    wait(1.2);
    grabShaver();
    EXPECT_TRUE(played("trimmer.mp3"));
    for (int n = 1; n <= SHEEP_VIEW::kWoolDots && !played("particle 2.mp3"); ++n) {
        brushTo(dotAt(n));
        if (view()->dotsVisited() < SHEEP_VIEW::kFinishDots) {
            ASSERT_FALSE(played("particle 2.mp3")) << "finished at " << view()->dotsVisited();
            ASSERT_TRUE(view()->isTouchEnabled());
        }
    }
    ASSERT_TRUE(played("particle 2.mp3"));
    EXPECT_EQ(view()->dotsVisited(), SHEEP_VIEW::kFinishDots);
    EXPECT_FALSE(view()->isTouchEnabled());
    EXPECT_EQ(sheep_level_no, 2);
    // The shaver buzzes on as it slides away: its frames keep changing while it moves.
    std::set<std::string> frames_shown;
    for (int i = 0; i < 6; ++i) {
        engine::NodeInfo info;
        view()->shaver()->describe(info);
        frames_shown.insert(info.image);
        wait(0.1);
    }
    EXPECT_EQ(frames_shown.size(), 3u);
    wait(1.5);
    EXPECT_FLOAT_EQ(view()->shaver()->getPositionX(), 1500) << "gone off the right edge";
    // Further moves change nothing: the touch is off.
    brushTo(dotAt(106));
    EXPECT_EQ(view()->dotsVisited(), SHEEP_VIEW::kFinishDots);
    // The next sheep comes through a round fade after 3 s.
    wait(5.0);
    EXPECT_EQ(screenClass(), "SHEEP_VIEW");
    EXPECT_EQ(view()->dotsVisited(), 0);
}

TEST_F(SheepShearing, ATouchAwayFromTheShaverOnlyMovesTheEyes) {
    openSheep(1);
    wait(1.2);
    Vec2 home = view()->leftEyeballHome();
    down(100, 650);
    for (int n = 1; n <= SHEEP_VIEW::kWoolDots; n += 5) brushTo(dotAt(n));
    EXPECT_NE(view()->leftEyeball()->getPosition(), home);
    EXPECT_EQ(view()->dotsVisited(), 0);
    EXPECT_FALSE(played("trimmer.mp3"));
    EXPECT_FALSE(played("Scissor.mp3"));
    EXPECT_EQ(view()->lips()->getImageFile(), "SHEEP_VIEW_Sheep_2_lips.png");
    up(100, 650);
    EXPECT_EQ(view()->leftEyeball()->getPosition(), home);
}

TEST_F(SheepShearing, LettingGoStopsTheHumAndASecondGrabDoesNotLeaveOneLooping) {
    openSheep(1);
    wait(1.2);
    grabShaver();
    brushTo(dotAt(30));
    EXPECT_EQ(view()->lips()->getImageFile(), "SHEEP_VIEW_Sheep_3_lips.png");
    Vec2 p = view()->shaver()->getPosition();
    up(p.x, p.y);
    EXPECT_FALSE(view()->isShaving());
    EXPECT_EQ(view()->lips()->getImageFile(), "SHEEP_VIEW_Sheep_1_lips.png");
    EXPECT_EQ(view()->shaver()->getPosition(), p) << "the shaver stays where it was let go";
    // Two grabs without a let-go between them (a second finger): every hum started is stopped.
    down(p.x, p.y, 1);
    down(p.x, p.y, 2);
    up(p.x, p.y, 1);
    std::set<int> humming;
    for (auto& e : events("sound")) {
        if (e["op"] == "play" && e["file"] == "trimmer.mp3") humming.insert(int(e["id"]));
        if (e["op"] == "stop" && e.contains("id")) humming.erase(int(e["id"]));
    }
    EXPECT_TRUE(humming.empty()) << humming.size() << " hum(s) left looping";
}

// The mid-way line fires on dot 50 itself, unless a line played less than 1.5 s before.
TEST_F(SheepShearing, DotFiftyPlaysTheMidwayLineUnlessTheGateIsShut) {
    struct Case {
        double after;  // seconds after the opening line
        bool line;
    };
    for (Case c : {Case{2.0, true}, Case{1.1, false}}) {
        SCOPED_TRACE(c.after);
        openSheep(1);
        wait(c.after - 0.05);
        grabShaver();
        brushTo(dotAt(50));
        ASSERT_TRUE(view()->dotVisited(50));
        EXPECT_LT(view()->dotsVisited(), 20);
        EXPECT_EQ(played("YOU GOING GOOD .mp3") || played("THAT'S GREAT .mp3"), c.line);
        Vec2 p = view()->shaver()->getPosition();
        up(p.x, p.y);
    }
}

TEST_F(SheepShearing, TheThirdSheepLeadsToTheCompletionScreenWithoutTheAnotherSheepLine) {
    for (int sheep : {1, 3}) {
        SCOPED_TRACE(sheep);
        openSheep(sheep);
        wait(1.2);
        grabShaver();
        for (int n = 1; n <= SHEEP_VIEW::kWoolDots && view()->isTouchEnabled(); ++n) {
            brushTo(dotAt(n));
            frames(2);  // keeps the last voice line more than 1.5 s before the finish
        }
        ASSERT_TRUE(played("particle 2.mp3"));
        EXPECT_EQ(played("LET'S CUT THE WOOL FROM ANOTHER SHEEP .mp3"), sheep != 3);
        EXPECT_EQ(sheep_level_no, sheep == 3 ? 1 : sheep + 1);
        wait(2.9);
        EXPECT_EQ(screenClass(), "SHEEP_VIEW");
        wait(0.2);
        if (sheep == 3) {
            EXPECT_EQ(screenClass(), "complated_screen_sheep");
        }
    }
}

// Over the face, a dot that opens the particle gate counts but the move snips only: no particle,
// no erasing, no further dots.
TEST_F(SheepShearing, ADotReachedOverTheFaceCountsButThatMoveDoesNothingElse) {
    openSheep(1);
    wait(1.2);
    grabShaver();
    settle();
    wait(0.3);
    const int dots = view()->dotsVisited(), snips = count("Scissor.mp3"), particles = dotParticles();
    Vec2 head = dotAt(100);
    ASSERT_TRUE(view()->face()->getBoundingBox().containsPoint(head));
    brushTo(head);
    EXPECT_EQ(view()->dotsVisited(), dots + 1) << "the move ends at the first dot it counts";
    EXPECT_EQ(count("Scissor.mp3"), snips + 1);
    EXPECT_EQ(dotParticles(), particles);
    // With the gate shut the next move counts every dot under the brush.
    move(head.x + 120.5f, head.y - 92);
    EXPECT_GT(view()->dotsVisited(), dots + 1);
    // Away from the face, with the gate open again, a dot brings its particle.
    brushTo(dotAt(30), 0.3);
    EXPECT_EQ(dotParticles(), particles + 1);
}

// The face rule must not swallow the dot that completes the sheep, or it could never finish.
TEST_F(SheepShearing, TheFinishingDotReachedOverTheFaceStillFinishes) {
    openSheep(1);
    wait(1.2);
    grabShaver();
    for (int n = 9; n <= 96; ++n) brushTo(dotAt(n));
    std::vector<int> rest = {1, 2, 3, 4, 5, 6, 7, 8, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106};
    for (int n : rest) {
        if (!view()->isTouchEnabled()) break;
        nibble(dotAt(n));
    }
    EXPECT_FALSE(view()->isTouchEnabled());
    EXPECT_TRUE(played("particle 2.mp3"));
    EXPECT_EQ(view()->dotsVisited(), SHEEP_VIEW::kFinishDots);
    EXPECT_TRUE(view()->face()->getBoundingBox().containsPoint(view()->brush()->getPosition()))
        << "the last dot was taken over the face";
}

TEST_F(SheepShearing, LeavingKeepsTheSheepNumberAndTheBackKeyWaitsThreeAndAHalfSeconds) {
    openSheep(2);
    back();
    EXPECT_EQ(screenClass(), "SHEEP_VIEW");
    wait(3.6);
    back();
    wait(1.0);
    EXPECT_EQ(screenClass(), "level_screen");
    EXPECT_EQ(sheep_level_no, 2);
}

class SheepWoolPixels : public SheepShearing {
protected:
    static constexpr int kClear = 6;  // what is left of the alpha under the brush's centre
    SheepWoolPixels() { render = true; }
    // Alpha of a wool picture at a layer point (the picture is top row first and starts at `origin`).
    static int alphaAt(engine::RenderTexture* wool, Vec2 origin, Vec2 p) {
        engine::Image img = wool->newImage();
        if (!img.isValid()) return -1;
        int x = int(p.x - origin.x), y = img.height() - 1 - int(p.y - origin.y);
        if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return 0;  // outside: nothing there
        return int(img.pixel(x, y) & 0xff);
    }
    int woolAlpha(Vec2 p) { return alphaAt(view()->bodyWoolTexture(), view()->bodyWoolOrigin(), p); }
    int headAlpha(Vec2 p) { return alphaAt(view()->headWoolTexture(), view()->headWoolOrigin(), p); }
};

TEST_F(SheepWoolPixels, TheWoolUnderTheBrushIsTransparentAfterwardsAndTheFaceMoveDrawsNothing) {
    openSheep(1);
    wait(1.2);
    Vec2 body = dotAt(30), far = dotAt(13), head = dotAt(100);
    ASSERT_GT(woolAlpha(body), 200);
    ASSERT_GT(woolAlpha(far), 200);
    ASSERT_GT(headAlpha(head), 200);
    grabShaver();
    settle();
    wait(0.3);
    // Over the face with the gate open: the head wool keeps its pixels.
    brushTo(head);
    EXPECT_GT(headAlpha(head), 200);
    // The next move, with the gate shut, erases it.
    move(head.x + 120.5f, head.y - 92);
    EXPECT_LE(headAlpha(view()->brush()->getPosition()), kClear);
    brushTo(body, 0.3);
    EXPECT_LE(woolAlpha(view()->brush()->getPosition()), kClear);
    EXPECT_GT(woolAlpha(far), 200) << "wool away from the brush stays";
}

// The wool pictures hold the wool, not the screen, and still show on screen exactly where the
// wool is: a shorn patch shows what lies under the wool, the wool beside it stays.
TEST_F(SheepWoolPixels, TheWoolPicturesCoverOnlyTheWoolAndAShornPatchShowsWhereItWasShorn) {
    openSheep(1);
    wait(1.2);
    struct Wool {
        engine::RenderTexture* picture;
        Vec2 origin;
        const char* image;
    };
    for (Wool w : {Wool{view()->bodyWoolTexture(), view()->bodyWoolOrigin(), "SHEEP_VIEW_body_hair.png"},
                   Wool{view()->headWoolTexture(), view()->headWoolOrigin(), "SHEEP_VIEW_head_hair.png"}}) {
        SCOPED_TRACE(w.image);
        auto found = findAll([&](engine::Node* n) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            return s && s->getImageFile() == w.image;
        });
        ASSERT_EQ(found.size(), 1u);
        const engine::Rect box = found.front()->getBoundingBox();
        const int pw = w.picture->getPixelWidth(), ph = w.picture->getPixelHeight();
        // The picture lies within the sprite's box (and a few clear pixels round it) and is cut
        // to the wool it shows: much smaller than the screen, no larger than the box.
        EXPECT_GE(w.origin.x, box.getMinX() - 3);
        EXPECT_GE(w.origin.y, box.getMinY() - 3);
        EXPECT_LE(w.origin.x + pw, box.getMaxX() + 3);
        EXPECT_LE(w.origin.y + ph, box.getMaxY() + 3);
        EXPECT_LT(pw * ph, 1024 * 768 / 2);
        // Nothing of the wool is cut off: the picture's outermost pixels are clear, the ones
        // within are not all clear.
        engine::Image img = w.picture->newImage();
        ASSERT_TRUE(img.isValid());
        int edge = 0, inside = 0;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                bool border = x == 0 || y == 0 || x == pw - 1 || y == ph - 1;
                (border ? edge : inside) += (img.pixel(x, y) & 0xff) != 0;
            }
        EXPECT_EQ(edge, 0);
        EXPECT_GT(inside, pw * ph / 4);
        // Its sprite on screen lies over the picture's place (the sway moves it by a few points).
        const Vec2 shown = engine::worldCentre(w.picture->getSprite());
        EXPECT_NEAR(shown.x, w.origin.x + pw / 2.0f, 12);
        EXPECT_NEAR(shown.y, w.origin.y + ph / 2.0f, 12);
    }
    const Vec2 shorn = dotAt(30), kept = dotAt(13);
    auto* wool = view()->bodyWoolTexture();
    // What lies under the wool there, and the wool shown before shearing.
    wool->setVisible(false);
    engine::Image under = drawRunningScene();
    wool->setVisible(true);
    engine::Image before = drawRunningScene();
    ASSERT_GT(channelDiff(pixelAt(before, shorn), pixelAt(under, shorn)), 20) << "wool covers the spot";
    ASSERT_GT(channelDiff(pixelAt(before, kept), pixelAt(under, kept)), 20);

    grabShaver();
    settle();
    wait(0.3);
    brushTo(shorn, 0.3);
    ASSERT_TRUE(view()->dotVisited(30));
    const Vec2 brush = view()->brush()->getPosition();
    wool->setVisible(false);
    under = drawRunningScene();
    wool->setVisible(true);
    engine::Image after = drawRunningScene();
    EXPECT_LE(channelDiff(pixelAt(after, brush), pixelAt(under, brush)), 8) << "the shorn patch shows what is under it";
    EXPECT_GT(channelDiff(pixelAt(after, kept), pixelAt(under, kept)), 20) << "the wool away from it stays";
}

}  // namespace
