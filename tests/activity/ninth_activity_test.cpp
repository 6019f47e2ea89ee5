// What adding an activity takes: this binary links a ninth activity (pond_view.cpp: one screen and
// its row, nothing of the game edited for it), and the map, the panel and the way home all take it
// in from its row. Also: a table that cannot be built is refused with a message naming both rows.
#include "Activities.h"
#include "DressupView.h"
#include "SettingPanel.h"
#include "game/game_fixture.h"
#include "level_screen.h"
#include "pond_view.h"

namespace {

using engine::Director;

class NinthActivity : public gametest::GameFixture {
protected:
    template <class Screen>
    Screen* running() const {
        return dynamic_cast<Screen*>(scene()->getChildren().front());
    }
    // The farm map as it opens after the activity `viewNo`, touch on.
    level_screen* mapAfter(int viewNo) {
        View_No = viewNo;
        FirstStart = 1;
        Director::instance().replaceScene(activities::mapScene());
        frames(1);
        wait(0.4);
        return running<level_screen>();
    }
};

TEST_F(NinthActivity, TheMapDrawsItsStationWhereItsRowSaysAndOpensItWithItsTransitionAndCounter) {
    level_screen* map = mapAfter(PondView::kViewNo);
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), -1000) << "its row sends the map back to the farm's right part";
    ASSERT_EQ(map->stations.size(), 9u) << "one station per row";
    const level_screen::Station* pond = map->station(PondView::kViewNo);
    ASSERT_NE(pond, nullptr);
    EXPECT_EQ(pond->sprite->getPosition(), PondView::kStationPos);
    EXPECT_TRUE(pond->sprite->isVisible());
    EXPECT_EQ(pond->sparkles->getPosition(), PondView::kStationPos + engine::Vec2(0, 20));
    EXPECT_EQ(pond->sparkles->getParent(), map->mapLayer);
    // Its row names no part of the scenery: it is drawn over all of it, after the sheep.
    auto& kids = map->mapLayer->getChildren();
    auto at = [&](engine::Node* n) { return std::find(kids.begin(), kids.end(), n) - kids.begin(); };
    EXPECT_GT(at(pond->sprite), at(map->sheep[2]));

    LevelNo = 7;
    recordingHost().clear();
    clearTrace();
    // The hit area's corner, on screen with the map at x -1000.
    tap(PondView::kHitArea.getMinX() - 1000 + 5, PondView::kHitArea.getMinY() + 5);
    EXPECT_EQ(LevelNo, PondView::kStartRound) << "its row's counter";
    ASSERT_TRUE(shownOneScene("PondView", "radial", PondView::kTransition));
    wait(PondView::kTransition + 0.1);
    ASSERT_NE(running<PondView>(), nullptr);
    EXPECT_EQ(View_No, PondView::kViewNo) << "View_No from its row";
    bool reported = false;
    for (auto& c : recordingHost().calls()) reported |= c.method == "sendScreen" && !c.args.empty() && c.args[0] == "Pennyfield_PondView";
    EXPECT_TRUE(reported) << "its row asks for the analytics report";
}

TEST_F(NinthActivity, ItTakesItsPlaceInTheNextArrowOrderWithItsPanelHandle) {
    EXPECT_FALSE(activities::isLast(DressupView::kViewNo));
    EXPECT_TRUE(activities::isLast(PondView::kViewNo));
    ASSERT_NE(activities::nextAfter(DressupView::kViewNo), nullptr);
    EXPECT_EQ(activities::nextAfter(DressupView::kViewNo)->viewNo, PondView::kViewNo);

    // The dress-up is no longer the last: its arrow is in sight and opens the pond.
    Director::instance().replaceScene(DressupView::scene());
    frames(2);
    SettingPanel* dressupPanel = activities::panelHandle(DressupView::kViewNo);
    ASSERT_NE(dressupPanel, nullptr);
    const engine::Vec2 arrow = dressupPanel->nextMenu->getPosition();
    EXPECT_LT(arrow.x, 1024) << "in sight";
    LevelNo = 7;
    clearTrace();
    const engine::Vec2 tapAt = centre(dressupPanel->nextItem);
    tap(tapAt.x, tapAt.y);
    ASSERT_TRUE(shownOneScene("PondView", "radial", 1.5f));
    EXPECT_EQ(LevelNo, PondView::kStartRound);
    wait(1.6);
    ASSERT_NE(running<PondView>(), nullptr);

    // Its own panel, under its row's name, with the arrow out of sight: nothing comes after it.
    SettingPanel* pondPanel = activities::panelHandle(PondView::kViewNo);
    ASSERT_NE(pondPanel, nullptr);
    EXPECT_EQ(pondPanel->getParent(), running<PondView>());
    EXPECT_EQ(pondPanel->getLocalZOrder(), PondView::kPanelZ);
    EXPECT_GE(pondPanel->nextMenu->getPositionX(), 10000);
    EXPECT_EQ(dump()["globals"].value("setting_pond", false), true) << "dumps show the handle by its row's name";
}

TEST_F(NinthActivity, ItsHomeButtonAndBackKeyReturnToTheMapAtItsRowsPosition) {
    for (bool backKey : {false, true}) {
        FirstStart = 1;
        Director::instance().replaceScene(activities::open(*activities::byViewNo(PondView::kViewNo)));
        frames(1);
        ASSERT_NE(running<PondView>(), nullptr);
        clearTrace();
        if (backKey) {
            wait(3.6);
            back();
            ASSERT_TRUE(shownOneScene("level_screen", "fade", 0.5f));
        } else {
            tap(80, 711);
            ASSERT_TRUE(shownOneScene("level_screen", "fade", 1.0f));
        }
        wait(1.1);
        level_screen* map = running<level_screen>();
        ASSERT_NE(map, nullptr) << "back key " << backKey;
        EXPECT_FLOAT_EQ(map->mapLayer->getPositionX(), -1000) << "back key " << backKey;
    }
}

// A table that cannot be built says which two rows clash.
TEST(ActivityTable, RefusesClashingRowsNamingBoth) {
    auto row = [](int viewNo, const char* name, engine::Rect hit) {
        activities::Activity a;
        a.viewNo = viewNo;
        a.className = name;
        a.scene = [] { return static_cast<engine::Scene*>(nullptr); };
        a.station.hitArea = hit;
        return a;
    };
    struct Case {
        std::vector<activities::Activity> rows;
        std::vector<std::string> named;  // every one is in the message
    };
    activities::Activity noFactory = row(3, "Barn", {400, 0, 10, 10});
    noFactory.scene = nullptr;
    const Case cases[] = {
        {{row(2, "Pond", {0, 0, 10, 10}), row(2, "Barn", {50, 0, 10, 10})}, {"Pond (View_No 2)", "Barn (View_No 2)", "same View_No"}},
        {{row(1, "Pond", {0, 0, 100, 100}), row(5, "Barn", {99, 99, 10, 10})},
         {"Pond (View_No 1)", "Barn (View_No 5)", "overlap", "(0, 0) to (100, 100)"}},
        {{row(1, "Pond", {0, 0, 10, 10}), noFactory}, {"Barn (View_No 3)", "no scene factory"}},
    };
    for (const Case& c : cases) {
        try {
            activities::buildTable(c.rows);
            ADD_FAILURE() << "built a table of clashing rows: " << c.named.front();
        } catch (const activities::TableError& e) {
            for (const std::string& n : c.named) EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << e.what();
        }
    }
    // Hit areas that only share an edge are fine, and the table comes out in View_No order.
    auto table = activities::buildTable({row(4, "Barn", {10, 0, 10, 10}), row(1, "Pond", {0, 0, 10, 10})});
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].viewNo, 1);
    // The game's own table is sound.
    EXPECT_NO_THROW(activities::checkTable());
}

}  // namespace
