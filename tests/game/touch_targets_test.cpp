// Every button a child must touch, on every screen and every surface the game is tried on: whole
// inside the visible picture, and not covered by a picture drawn after it. Buttons are the enabled,
// visible menu items on screen and the map's back and language sprites; a cover is a visible sprite
// drawn later whose box, less the transparent margin most pictures keep round their drawing,
// meets the button's. Screens are looked at after their entrance has settled, and again at the
// moments that once went wrong: the dress-up after Done, and the hen's thought-bubble at each of
// its places.
#include "Activities.h"
#include "CompleteScreen.h"
#include "DressupView.h"
#include "HelloWorld.h"
#include "Phase4_HenView.h"
#include "complated_screen_sheep.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "every_screen.h"
#include "game_fixture.h"

namespace {

using engine::Node;
using engine::Rect;

struct Surface {
    int w, h;
};

// A box shrunk by a fraction of its size on each side.
Rect inner(const Rect& r, float margin) {
    return {r.origin.x + r.size.width * margin, r.origin.y + r.size.height * margin, r.size.width * (1 - 2 * margin),
            r.size.height * (1 - 2 * margin)};
}

bool seen(Node* n) {
    for (Node* p = n; p; p = p->getParent())
        if (!p->isVisible() || p->getOpacity() == 0) return false;
    return n->getDisplayedOpacity() > 0;
}

class TouchTargets : public gametest::GameFixture, public ::testing::WithParamInterface<Surface> {
protected:
    TouchTargets() {
        width = GetParam().w;
        height = GetParam().h;
    }

    // Every button on screen is whole (to a pixel or two of rounding) and uncovered; says which is
    // not and by what.
    void expectButtonsClear(const std::string& where) {
        SCOPED_TRACE(where);
        const engine::Size screen = engine::Director::instance().getWinSize();
        const std::vector<Node*> order = drawOrder();
        int buttons = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            Node* b = order[i];
            auto* item = dynamic_cast<engine::MenuItem*>(b);
            auto* sprite = dynamic_cast<engine::Sprite*>(b);
            const bool mapButton = sprite && screenClass() == "level_screen" &&
                                   (sprite->getImageFile() == "level_home.png" || sprite->getImageFile() == "mainscreen_multi.png") &&
                                   b->getParent() && b->getParent()->getParent() == scene();
            if (!((item && item->isEnabled()) || mapButton) || !seen(b)) continue;
            const Rect box = b->getWorldBoundingBox();
            // Parked out of sight on purpose (the game's way of putting a button aside) or passing
            // by (a bird flying in): mostly off the screen.
            const float seenW = std::min(box.getMaxX(), screen.width) - std::max(box.getMinX(), 0.0f);
            const float seenH = std::min(box.getMaxY(), screen.height) - std::max(box.getMinY(), 0.0f);
            if (box.size.width <= 0 || seenW < box.size.width / 2 || seenH < box.size.height / 2) continue;
            // A button in a scrolling column counts where the column shows it; the column's frame
            // is drawn round it on purpose.
            Node* column = nullptr;
            for (Node* p = b->getParent(); p && !column; p = p->getParent())
                if (std::string(p->typeName()) == "ScrollView") column = p;
            if (column) {
                const Rect view = column->getWorldBoundingBox();
                EXPECT_TRUE(!view.intersectsRect(box) || (box.getMinX() >= -0.5f && box.getMaxX() <= screen.width + 0.5f))
                    << "a column's button is cut at the side";
                continue;
            }
            ++buttons;
            const std::string what = (item ? "button " : "map button ") + std::to_string(int(box.getMidX())) + "," +
                                     std::to_string(int(box.getMidY()));
            EXPECT_GE(box.getMinX(), -2) << what << " is cut at the left";
            EXPECT_LE(box.getMaxX(), screen.width + 2) << what << " is cut at the right";
            EXPECT_GE(box.getMinY(), -2) << what << " is cut at the bottom";
            EXPECT_LE(box.getMaxY(), screen.height + 2) << what << " is cut at the top";
            const Rect touch = inner(box, 0.12f);
            for (size_t j = i + 1; j < order.size(); ++j) {
                auto* cover = dynamic_cast<engine::Sprite*>(order[j]);
                if (!cover || !seen(cover)) continue;
                bool own = false;  // the button's own picture
                for (Node* p = cover; p && !own; p = p->getParent()) own = p == b;
                if (own) continue;
                const Rect whole = cover->getWorldBoundingBox();
                // A veil over the whole screen (a start popup, a wipe, a picture texture) is a state
                // of the screen, not a picture in a button's way.
                if (whole.size.width >= screen.width * 0.9f && whole.size.height >= screen.height * 0.6f) continue;
                const Rect over = inner(whole, 0.12f);
                EXPECT_FALSE(over.intersectsRect(touch))
                    << what << " is covered by " << cover->getImageFile() << " at " << int(over.getMidX()) << ","
                    << int(over.getMidY());
            }
        }
        EXPECT_GT(buttons, 0) << "no button found";
    }

    void show(const gametest::ScreenStop& stop) {
        start();
        engine::Director::instance().replaceScene(stop.scene());
        wait(4.6);  // past the entrances (the menu's language button turns until 4.3 s) and the keypad
    }
};

TEST_P(TouchTargets, EveryButtonIsWholeAndUncoveredOnEveryScreen) {
    for (const gametest::ScreenStop& stop : gametest::everyScreen({1, 4})) {  // four girls, and the one with her crop
        show(stop);
        expectButtonsClear(stop.name);
        auto rooms = findAll([](Node* n) { return n->className() == "DressupView"; });
        if (!rooms.empty()) {
            auto* dressup = static_cast<DressupView*>(rooms.front());
            dressup->Done_Action(nullptr);
            wait(0.7);
            expectButtonsClear("DressupView after Done");
        }
        auto hens = findAll([](Node* n) { return n->className() == "Phase4_HenView"; });
        if (!hens.empty()) {
            auto* yard = static_cast<Phase4_HenView*>(hens.front());
            for (size_t k = 0; k < yard->bubblePlaces().size(); ++k) {
                yard->bubble()->stopAllActions();
                yard->bubble()->setPosition(yard->clearOfButtons(yard->bubblePlaces()[k]));
                yard->bubble()->setOpacity(255);
                expectButtonsClear("Phase4_HenView with the bubble at place " + std::to_string(k));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, TouchTargets,
                         ::testing::Values(Surface{1024, 768}, Surface{1136, 640}, Surface{1920, 1080}, Surface{2048, 1536},
                                           Surface{800, 480}, Surface{768, 1024}));

}  // namespace
