// The touch-began menu: the 30-point and band rules of its tap, and touches it leaves to the
// scroll view and the layers underneath.

#include <optional>

#include "TouchBeganMenu.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"
#include "helpers_fixture.h"

namespace {

using engine::TouchPhase;

// Sends strokes along x 512 to a menu with one tall button and counts how often the button fires.
// Whether it fires depends on the net distance between the touch's start and end, on the height
// where it ends, and on the menu, its item and its parent being on. The counting layer sits under
// the menu and shows that touches on the button still reach the nodes below, while a scroll view
// shows that a drag starting on it moves the panel. The fixture's counter adds up over strokes, so
// tests that loop set it back to zero.
class TouchCounter : public engine::Layer {
public:
    void onTouchesBegan(const engine::TouchSet&) override { ++began; }
    void onTouchesEnded(const engine::TouchSet&) override { ++ended; }
    int began = 0, ended = 0;
};

class MenuTest : public helperstest::HelperFixture {
protected:
    // One 100 x 700 button standing at x 512 from y 50 to 750, alone in its menu, as the dress-up
    // panels build theirs.
    engine::MenuItem* makeButton() {
        auto* item = engine::MenuItemImage::create("button.png", "button.png", [this](engine::Ref*) { ++fired; });
        // The stretched button covers the heights used in the band and distance cases, so a touch
        // there can't fail merely for missing the button.
        item->setScaleY(7);
        return item;
    }
    // Began, optional moves, ended, all at x 512.
    void stroke(float beganY, std::vector<float> movedYs, float endedY) {
        down(512, beganY);
        for (float y : movedYs) move(512, y);
        up(512, endedY);
    }
    int fired = 0;
};

// The button fires when the end is less than 30 points from the start and lies between y 130 and
// 640, both included. Only the net distance counts: up 50 and back to 10 above still fires, while
// 300 to 250 does not, even after a small move up. From 140 to 125 is only 15 points but ends
// below the band.
TEST_F(MenuTest, FiresOnlyForATapEndingInTheVisibleBand) {
    auto* menu = TouchBeganMenu::create(makeButton(), nullptr);
    ASSERT_NE(menu, nullptr);
    menu->setPosition(512, 400);
    scene->addChild(menu);
    frames(1);

    struct Case {
        const char* what;
        float began;
        std::vector<float> moved;
        float ended;
        bool fires;
    };
    const Case cases[] = {
        {"tap without moves", 300, {}, 300, true},
        {"up 29 without moves", 300, {}, 329, true},
        {"up 29", 300, {329}, 329, true},
        {"up 30", 300, {330}, 330, false},
        {"down 29", 300, {271}, 271, true},
        {"down 30", 300, {270}, 270, false},
        {"up 50 and back to 10 above", 300, {350, 310}, 310, true},
        {"down 50 and back to 10 below", 300, {250, 290}, 290, true},
        {"down 50 and back to the start", 300, {250, 300}, 300, true},
        {"up then ended 50 below: a scroll", 300, {320}, 250, false},
        {"down then ended 50 above: a scroll", 300, {280}, 350, false},
        {"tap at the band's bottom", 130, {}, 130, true},
        {"tap just below the band", 129, {}, 129, false},
        {"tap at the band's top", 640, {}, 640, true},
        {"tap just above the band", 641, {}, 641, false},
        {"ends below the band after a small move", 140, {125}, 125, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fired = 0;
        stroke(c.began, c.moved, c.ended);
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        // The start and end heights are recorded for strokes that fire nothing too.
        EXPECT_FLOAT_EQ(menu->getBeganY(), c.began);
        EXPECT_FLOAT_EQ(menu->getEndedY(), c.ended);
    }
}

TEST_F(MenuTest, TapWithoutMovesFiresWhateverAnEarlierTouchLeftInMovedY) {
    auto* menu = TouchBeganMenu::create(makeButton(), nullptr);
    menu->setPosition(512, 400);
    scene->addChild(menu);
    frames(1);
    // The leftovers lie 200 above and 250 below the next tap's start, so using either as that
    // tap's movement would look like a scroll and stop it from firing.
    for (float stale : {600.0f, 150.0f}) {
        SCOPED_TRACE(stale);
        stroke(400, {stale}, stale);  // a scroll: fires nothing, leaves movedY behind
        EXPECT_EQ(fired, 0);
        EXPECT_FLOAT_EQ(menu->getMovedY(), stale);
        stroke(400, {}, 400);
        EXPECT_EQ(fired, 1);
        fired = 0;
    }
}

TEST_F(MenuTest, ScrollViewAndLayersStillGetTheTouch) {
    auto* under = new TouchCounter();
    under->autorelease();
    under->setTouchEnabled(true);
    scene->addChild(under);

    auto* view = engine::ScrollView::create({1024, 600});
    view->setPosition(0, 100);
    view->getContainer()->setContentSize({1024, 1200});
    // Scrolls to the container's lowest offset, 600 - 1200 = -600. The menu at 900 then shows at
    // 900 - 600 + 100 = 400.
    view->setContentOffset(view->minContainerOffset());
    auto* menu = TouchBeganMenu::create(makeButton(), nullptr);
    menu->setPosition(512, 900);  // in the container; shown at y 400 with the offset above
    view->getContainer()->addChild(menu);
    scene->addChild(view);
    frames(1);
    float startOffset = view->getContentOffset().y;

    // A drag that starts on the button scrolls the panel and fires nothing.
    stroke(400, {420, 450, 500}, 500);
    EXPECT_EQ(fired, 0);
    // The panel follows the finger's whole way, 400 to 500, including the first small step.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, startOffset + 100);
    EXPECT_EQ(under->began, 1);
    EXPECT_EQ(under->ended, 1);

    // A tap on the button (shown now at y 500) fires it.
    stroke(480, {}, 480);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(under->began, 2);
}

TEST_F(MenuTest, HiddenOrDisabledMenusClaimNothing) {
    auto* parent = engine::Node::create();
    scene->addChild(parent);
    auto* item = makeButton();
    // This factory places the menu and adds it to the parent itself, so no addChild is needed.
    auto* menu = TouchBeganMenu::btnAdd(parent, 512, 400, item, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), parent);
    frames(1);

    struct Case {
        const char* what;
        bool parentVisible, menuVisible, menuEnabled, itemEnabled;
        bool fires;
    };
    const Case cases[] = {
        {"all on", true, true, true, true, true},
        {"parent hidden", false, true, true, true, false},
        {"menu hidden", true, false, true, true, false},
        {"menu disabled", true, true, false, true, false},
        {"item disabled", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four switches are set for each case, which undoes what the case before turned off.
        parent->setVisible(c.parentVisible);
        menu->setVisible(c.menuVisible);
        menu->setEnabled(c.menuEnabled);
        item->setEnabled(c.itemEnabled);
        fired = 0;
        stroke(400, {}, 400);
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        // A press must not leave the item looking held down, whether it fired or not.
        EXPECT_FALSE(item->isSelected());
    }
}

TEST_F(MenuTest, FactoriesStopAtTheFirstNullItem) {
    auto* a = makeButton();
    auto* b = makeButton();
    auto* c = makeButton();
    // The null ends the list, so c is left out and two children remain.
    EXPECT_EQ(TouchBeganMenu::create(a, b, nullptr, c)->getChildren().size(), 2u);
    // A null first item stops the factory before it reaches the list, so a and b, already in the
    // menu above, aren't added a second time. The result is an empty menu, not null.
    EXPECT_EQ(TouchBeganMenu::createWithItems(nullptr, {a, b})->getChildren().size(), 0u);
    EXPECT_EQ(TouchBeganMenu::create()->getChildren().size(), 0u);
}

}  // namespace
