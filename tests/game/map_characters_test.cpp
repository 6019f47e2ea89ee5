// The farm map's characters: the hens' shared action timer, the cycles that queue behind a
// looping idle or start at once, and the tractor's and the ducks' round trips.
#include <set>

#include "game_fixture.h"
#include "level_screen.h"

namespace {

using engine::Director;

class MapCharacters : public gametest::GameFixture {
protected:
    level_screen* open() {
        FirstStart = 1;
        Director::instance().replaceScene(level_screen::scene());
        frames(1);
        return dynamic_cast<level_screen*>(scene()->getChildren().front());
    }
};

TEST_F(MapCharacters, HensShareOnePendingActionSoOneHenActsAtATime) {
    level_screen* map = open();
    ASSERT_NE(map, nullptr);
    wait(1.05);
    // All three idles ran; each asked for hen_all_anim but only one run waits.
    for (auto* hen : map->hens) EXPECT_EQ(hen->getCurrentAnimationName(), "Idle");
    EXPECT_TRUE(map->isScheduled(&level_screen::hen_all_anim));

    const std::set<std::string> actions{"Idle_EB", "eating", "running", "walking"};
    int actionStarts = 0;
    int wasActing[3] = {0, 0, 0};
    for (int f = 0; f < 60 * 20; ++f) {
        frames(1);
        int acting = 0;
        for (int k = 0; k < 3; ++k) {
            bool now = actions.count(map->hens[k]->getCurrentAnimationName()) > 0;
            if (now && !wasActing[k]) ++actionStarts;
            wasActing[k] = now;
            acting += now;
        }
        ASSERT_LE(acting, 1) << "at " << f << " frames";
    }
    // A cycle takes 2 to 2.7 s: one action each, not three.
    EXPECT_GE(actionStarts, 6);
    EXPECT_LE(actionStarts, 11);
}

TEST_F(MapCharacters, CowAndSheepQueueBehindWhatPlaysGirlsAndHorseStartAtOnce) {
    level_screen* map = open();
    wait(1.05);  // the idles ran
    const std::string cow = map->cow->getCurrentAnimationName();
    const std::string sheep = map->sheep[0]->getCurrentAnimationName();
    map->Cow_all_anim();
    map->Sheep_all_anim();
    map->Harvest_girl_all_anim();
    map->Horse_all_anim();
    frames(1);
    EXPECT_EQ(map->cow->getCurrentAnimationName(), cow) << "the cow's action waits its turn";
    EXPECT_EQ(map->sheep[0]->getCurrentAnimationName(), sheep);
    EXPECT_NE(map->harvestGirl->getCurrentAnimationName(), "Ideal_Normal") << "the girl's action starts at once";
    EXPECT_FALSE(map->harvestGirl->getCurrentAnimationName().empty());
    EXPECT_NE(map->horse->getCurrentAnimationName(), "Idle");
    EXPECT_FALSE(map->horse->getCurrentAnimationName().empty());
}

// Positions are read a frame after the scene starts, so they may be one frame's step off.
TEST_F(MapCharacters, TractorComesBackEveryTenSecondsDucksEverySixty) {
    level_screen* map = open();
    const engine::Vec2 tractorStart = map->tractor->getPosition();
    const engine::Vec2 duckStart = map->ducks[1]->getPosition();
    wait(2.5);
    EXPECT_NEAR(map->tractor->getPositionX(), tractorStart.x + 150, 1.1);
    EXPECT_FLOAT_EQ(map->tractor->getScaleX(), 0.12f);
    wait(5.0);
    EXPECT_NEAR(map->tractor->getPositionX(), tractorStart.x + 150, 1.1) << "on its way back";
    EXPECT_FLOAT_EQ(map->tractor->getScaleX(), -0.12f) << "facing the other way";
    wait(2.5);
    EXPECT_NEAR(map->tractor->getPositionX(), tractorStart.x, 1.1);
    EXPECT_FLOAT_EQ(map->tractor->getPositionY(), tractorStart.y);

    wait(5.0);  // 15 s
    EXPECT_NEAR(map->ducks[1]->getPositionX(), duckStart.x - 550, 0.7);
    wait(30.0);  // 45 s
    EXPECT_NEAR(map->ducks[1]->getPositionX(), duckStart.x - 550, 0.7) << "on its way back";
    EXPECT_FLOAT_EQ(map->ducks[1]->getScaleX(), -0.3f);
    EXPECT_FLOAT_EQ(map->ducks[0]->getScaleX(), -0.5f);
    wait(15.0);  // 60 s
    EXPECT_NEAR(map->ducks[1]->getPositionX(), duckStart.x, 0.7);
    EXPECT_NEAR(map->tractor->getPositionX(), tractorStart.x, 1.1) << "six round trips later";
}

class MapCharactersDrawn : public MapCharacters {
protected:
    MapCharactersDrawn() { render = true; }
};

TEST_F(MapCharactersDrawn, TheHorseStandsInFrontOfTheHenHouse) {
    level_screen* map = open();
    frames(2);
    // Her raised head reaches the hen house's left end: she must be drawn after it and its net.
    for (const char* picture : {"LEVEL_SCREEN_hen_house.png", "LEVEL_SCREEN_hen_house_net.png"}) {
        engine::Node* hen = findImage(picture);
        ASSERT_NE(hen, nullptr) << picture;
        EXPECT_GT(map->horse->getDrawOrder(), hen->getDrawOrder()) << picture;
    }
}

}  // namespace
