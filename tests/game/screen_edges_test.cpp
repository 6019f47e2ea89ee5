// Every screen on every screen classification: the next arrow is whole inside the screen (the
// wide-phone shifts once pushed it past the right edge), and the screens' backgrounds cover the
// whole surface, the strip the wide-phone shift uncovers at the left included.
#include "Activities.h"
#include "CompleteScreen.h"
#include "HelloWorld.h"
#include "SettingPanel.h"
#include "complated_screen_sheep.h"
#include "engine/render/Image.h"
#include "game_fixture.h"

namespace {

struct Stop {
    std::string name;
    std::function<engine::Scene*()> scene;
};

// The activities of the table (screens that land later are checked too) and both celebrations.
std::vector<Stop> screensWithAnArrow() {
    std::vector<Stop> stops;
    for (const activities::Activity& a : activities::all())
        stops.push_back({a.className, [&a] { return activities::open(a); }});
    stops.push_back({"CompleteScreen", [] {
                         View_No = 1;
                         return CompleteScreen::scene();
                     }});
    stops.push_back({"complated_screen_sheep", [] { return complated_screen_sheep::scene(); }});
    return stops;
}

struct Surface {
    int w, h;
};

class ScreenEdges : public gametest::GameFixture, public ::testing::WithParamInterface<Surface> {
protected:
    ScreenEdges() {
        width = GetParam().w;
        height = GetParam().h;
    }
    void show(const Stop& stop) {
        start();
        engine::Director::instance().replaceScene(stop.scene());
        frames(3);
    }
};

TEST_P(ScreenEdges, TheNextArrowIsWholeInsideTheScreen) {
    const float right = engine::Director::instance().getWinSize().width;
    for (const Stop& stop : screensWithAnArrow()) {
        SCOPED_TRACE(stop.name);
        show(stop);
        std::vector<engine::Node*> arrows = findAll([](engine::Node* n) {
            auto* panel = dynamic_cast<SettingPanel*>(n);
            return panel && panel->nextItem;
        });
        ASSERT_FALSE(arrows.empty());
        engine::Rect box = static_cast<SettingPanel*>(arrows.front())->nextItem->getWorldBoundingBox();
        if (box.getMinX() > 5000) continue;  // the dress-up activity keeps its arrow out of sight
        // Whole, and with room left for its pulse.
        const float pulse = box.size.width * 0.05f - 0.5f;  // its measure may already be a little pulsed
        EXPECT_GE(box.getMinX() - pulse, 0);
        EXPECT_LE(box.getMaxX() + pulse, right) << "arrow from " << box.getMinX() << " to " << box.getMaxX();
        EXPECT_LE(box.getMaxY() + pulse, 768) << "arrow's top at " << box.getMaxY();
    }
}

INSTANTIATE_TEST_SUITE_P(Classifications, ScreenEdges,
                         ::testing::Values(Surface{1024, 768}, Surface{1136, 640}, Surface{568, 320}, Surface{960, 640},
                                           Surface{768, 1024}, Surface{2048, 1536}, Surface{800, 480}));

class ScreenCover : public gametest::GameFixture, public ::testing::WithParamInterface<Surface> {
protected:
    ScreenCover() {
        render = true;
        width = GetParam().w;
        height = GetParam().h;
    }
};

TEST_P(ScreenCover, BackgroundsReachEveryEdge) {
    std::vector<Stop> stops = screensWithAnArrow();  // every activity and both celebrations
    stops.push_back({"HelloWorld", [] { return HelloWorld::scene(); }});
    stops.push_back({"level_screen", [] { return activities::mapScene(); }});
    const std::string shot = writable + "/edges.png";
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.name);
        start();
        engine::Director::instance().replaceScene(stop.scene());
        wait(0.3);
        ASSERT_TRUE(session->screenshot(shot));
        engine::Image img = engine::Image::load(shot);
        ASSERT_EQ(img.width(), width);
        // The outermost pixel columns and rows: nothing of the black the frame is cleared to.
        auto bare = [&](int x0, int y0, int dx, int dy, int n) {
            int black = 0;
            for (int i = 0; i < n; ++i) black += (img.pixel(x0 + dx * i, y0 + dy * i) >> 8) == 0;
            return black * 4 > n;  // a quarter of the edge would be a strip, not a black ink line
        };
        EXPECT_FALSE(bare(0, 0, 0, 1, img.height())) << "left edge";
        EXPECT_FALSE(bare(img.width() - 1, 0, 0, 1, img.height())) << "right edge";
        EXPECT_FALSE(bare(0, 0, 1, 0, img.width())) << "top edge";
        EXPECT_FALSE(bare(0, img.height() - 1, 1, 0, img.width())) << "bottom edge";
    }
}

// Small surfaces of each classification (the wide phone's own 568 × 320 among them), and the
// design's own, where a one-point gap shows as a pixel row.
INSTANTIATE_TEST_SUITE_P(Classifications, ScreenCover,
                         ::testing::Values(Surface{568, 320}, Surface{480, 320}, Surface{320, 480}, Surface{1024, 768}));

}  // namespace
