// The memory card game through the in-process driver: the cards' places are read from the scene
// after the deal and tapped with real touches on the virtual clock.
#include <algorithm>

#include "MEMORY_GAME.h"
#include "game_fixture.h"

namespace {

using engine::Vec2;

const char* kOpening = "LET'S PLAY A MEMORY GAME.mp3";
const std::vector<std::string> kClosing = {"LEVEL COMPLETED .mp3", "YOU PLAYED VERY WELL .mp3"};
const std::vector<std::string> kWrong = {"BETTER LUCK NEXT TIME .mp3", "A  AAA THAT'S WRONG .mp3", "TRY AGAIN .mp3"};

class MemoryGame : public gametest::GameFixture {
protected:
    // A level as the map or the previous level opens it, dealt and ready for touches.
    void openLevel(int cards, int done) {
        LevelNo_memory = cards;
        MemoryGame_Done = done;
        engine::Director::instance().replaceScene(MEMORY_GAME::scene());
        frames(2);
        waitForDeal();
    }
    void waitForDeal() { wait(2.5); }
    MEMORY_GAME* game() const {
        auto found = findAll([](engine::Node* n) { return n->className() == "MEMORY_GAME"; });
        return found.empty() ? nullptr : static_cast<MEMORY_GAME*>(found.front());
    }
    Vec2 slotOf(int face) const { return game()->cardFace(face)->getPosition(); }
    void tapFace(int face) {
        Vec2 p = slotOf(face);
        tap(p.x, p.y);
    }
    // Finds every pair (faces 2k and 2k + 1 carry the same hat) and waits out the turn lock.
    void playLevel() {
        const int pairs = game()->cardCount() / 2;
        for (int k = 0; k < pairs; ++k) {
            tapFace(2 * k);
            tapFace(2 * k + 1);
            wait(1.1);
        }
    }
    int count(const std::string& file) const {
        auto s = playedSounds();
        return int(std::count(s.begin(), s.end(), file));
    }
    int countAny(const std::vector<std::string>& files) const {
        int n = 0;
        for (auto& f : files) n += count(f);
        return n;
    }
};

TEST_F(MemoryGame, ThreeLevelsOfFourSixAndSixCardsEndInTheCelebration) {
    openLevel(4, 0);
    const int expected[] = {4, 6, 6};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(screenClass(), "MEMORY_GAME");
        ASSERT_EQ(game()->cardCount(), expected[level]);
        EXPECT_EQ(count(kOpening), level == 0 ? 1 : 0) << "only a run's first level opens with the invitation";
        // The hats of a level are distinct and every face shows its pair's hat.
        for (int k = 0; k < expected[level] / 2; ++k)
            for (int j = k + 1; j < expected[level] / 2; ++j) EXPECT_NE(game()->hatNumber(k), game()->hatNumber(j));
        // Every card has a slot of its own.
        for (int i = 0; i < expected[level]; ++i)
            for (int j = i + 1; j < expected[level]; ++j) EXPECT_NE(slotOf(i), slotOf(j));
        playLevel();
        EXPECT_EQ(game()->pairsFound(), expected[level] / 2);
        EXPECT_FALSE(game()->isTouchEnabled());
        EXPECT_EQ(countAny(kClosing), level < 2 ? 1 : 0) << "the last level plays no closing line";
        EXPECT_EQ(count("particle 2.mp3"), 1);
        clearTrace();
        wait(1.0);
        if (level < 2) waitForDeal();
    }
    EXPECT_EQ(screenClass(), "CompleteScreen");
    EXPECT_EQ(LevelNo_memory, 4);
    EXPECT_EQ(MemoryGame_Done, 0);
}

TEST_F(MemoryGame, AWrongPairTurnsBackAndACardTurnedAgainMeanwhileStaysOpen) {
    openLevel(4, 0);
    tapFace(0);
    tapFace(2);
    EXPECT_FALSE(game()->faceOpen(0));
    EXPECT_FALSE(game()->faceOpen(2));
    EXPECT_FALSE(game()->selectionAllowed());
    EXPECT_EQ(countAny(kWrong), 1);
    EXPECT_EQ(game()->pairsFound(), 0);
    // Both still show their hats for a while, then the backs come back.
    wait(0.5);
    EXPECT_TRUE(game()->cardFace(0)->isVisible());
    wait(1.5);
    for (int i : {0, 2}) {
        EXPECT_FALSE(game()->cardFace(i)->isVisible());
        bool backShows = false;
        for (int b = 0; b < 4; ++b)
            if (game()->cardBack(b)->getPosition() == slotOf(i))
                backShows = game()->cardBack(b)->isVisible() && game()->cardBack(b)->getScaleX() > 1.0f;
        EXPECT_TRUE(backShows) << "face " << i;
    }
    EXPECT_TRUE(game()->selectionAllowed());

    // Turning a card again while it is still turning back: it ends open, as it counts.
    tapFace(0);
    tapFace(2);
    wait(1.1);
    tapFace(0);
    ASSERT_TRUE(game()->faceOpen(0));
    wait(1.5);
    EXPECT_TRUE(game()->cardFace(0)->isVisible());
    EXPECT_GT(game()->cardFace(0)->getScaleX(), 1.0f);
    // Its pair finishes the turn as a found pair.
    tapFace(1);
    EXPECT_EQ(game()->pairsFound(), 1);
}

TEST_F(MemoryGame, TouchingAnOpenCardOrTheTableDoesNothing) {
    openLevel(4, 0);
    tapFace(0);
    EXPECT_EQ(count("hat tap button.mp3"), 5);
    EXPECT_EQ(count("Good Job.mp3"), 1);
    tapFace(0);
    tap(512, 100);
    tap(40, 400);
    EXPECT_EQ(count("hat tap button.mp3"), 5);
    EXPECT_TRUE(game()->selectionAllowed());
    EXPECT_EQ(game()->pairsFound(), 0);
    tapFace(1);
    EXPECT_EQ(game()->pairsFound(), 1);
    EXPECT_EQ(count("Good Job.mp3"), 1) << "once per level";
    // A found pair's places take no more touches.
    wait(1.6);
    tapFace(0);
    EXPECT_EQ(count("hat tap button.mp3"), 10);
    EXPECT_TRUE(game()->selectionAllowed());
}

TEST_F(MemoryGame, TwoFingersOnTwoCardsTurnBothAndTheFirstLiftJudges) {
    openLevel(4, 0);
    Vec2 a = slotOf(0), b = slotOf(1), c = slotOf(2);
    touch(engine::TouchPhase::Began, {{1, a.x, a.y}, {2, b.x, b.y}, {3, c.x, c.y}});
    EXPECT_TRUE(game()->faceOpen(0));
    EXPECT_TRUE(game()->faceOpen(1));
    EXPECT_FALSE(game()->faceOpen(2)) << "a third finger finds the turn locked";
    EXPECT_EQ(game()->pairsFound(), 0);
    touch(engine::TouchPhase::Ended, {{1, a.x, a.y}});
    EXPECT_EQ(game()->pairsFound(), 1);
    touch(engine::TouchPhase::Ended, {{2, b.x, b.y}, {3, c.x, c.y}});
    EXPECT_EQ(game()->pairsFound(), 1);
}

TEST_F(MemoryGame, LeavingAfterTheFirstLevelAndComingBackFromTheMapNeedsTwoMoreLevels) {
    openLevel(4, 0);
    playLevel();
    wait(1.0);
    waitForDeal();
    ASSERT_EQ(game()->cardCount(), 6);
    wait(1.2);  // the back key works 3.5 s after the level began
    back();
    wait(1.0);
    ASSERT_EQ(screenClass(), "level_screen");
    EXPECT_EQ(MemoryGame_Done, 1);

    wait(3.6);
    auto* house = findImage("LEVEL_SCREEN_MV_house.png");
    ASSERT_NE(house, nullptr);
    Vec2 p = centre(house);
    tap(p.x, p.y);
    for (int i = 0; i < 10 && screenClass() != "MEMORY_GAME"; ++i) wait(0.5);
    ASSERT_EQ(screenClass(), "MEMORY_GAME");
    clearTrace();
    waitForDeal();
    EXPECT_EQ(game()->cardCount(), 4) << "the map starts a four-card level";
    EXPECT_EQ(count(kOpening), 0) << "the run is under way";
    for (int level = 0; level < 2; ++level) {
        ASSERT_EQ(screenClass(), "MEMORY_GAME");
        playLevel();
        wait(1.0);
        if (level == 0) waitForDeal();
    }
    EXPECT_EQ(screenClass(), "CompleteScreen");
}

TEST_F(MemoryGame, TheBackKeyWaitsThreeAndAHalfSecondsAndTheHomeButtonAlwaysWorks) {
    LevelNo_memory = 4;
    engine::Director::instance().replaceScene(MEMORY_GAME::scene());
    frames(2);
    back();
    EXPECT_EQ(screenClass(), "MEMORY_GAME");
    tap(80, 711);
    wait(1.2);
    EXPECT_EQ(screenClass(), "level_screen");
    EXPECT_EQ(count("Other button.mp3"), 1);
}

struct ScreenSize {
    int w, h;
};
class MemoryGameSizes : public MemoryGame, public ::testing::WithParamInterface<ScreenSize> {
protected:
    MemoryGameSizes() {
        width = GetParam().w;
        height = GetParam().h;
    }
};

TEST_P(MemoryGameSizes, EveryCardAnswersWhereItIsDrawn) {
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        openLevel(6, 1);
        engine::Rect drawn = game()->cardBack(i)->getWorldBoundingBox();
        // Just inside the card's left edge: a touch shifted by the wide-phone offset misses it.
        tap(drawn.getMinX() + 12, drawn.getMidY());
        int opened = 0;
        for (int f = 0; f < game()->cardCount(); ++f) opened += game()->faceOpen(f);
        EXPECT_EQ(opened, 1) << "the card drawn from x " << drawn.getMinX() << " did not turn";
    }
}
INSTANTIATE_TEST_SUITE_P(Screens, MemoryGameSizes,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{1136, 640}, ScreenSize{960, 640},
                                           ScreenSize{2048, 1536}));

}  // namespace
