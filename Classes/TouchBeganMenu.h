// A menu for buttons inside a scrolling panel: it claims a touch without swallowing it, so the
// scroll view underneath still scrolls, and fires an item only for a tap (the finger ends less than
// 30 points, vertically, from where it began) that ends inside the panel's visible band.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Menu.h"

class TouchBeganMenu : public engine::Menu {
public:
    // Items up to the first null entry, e.g. create(item, nullptr).
    template <class... More>
    static TouchBeganMenu* create(engine::MenuItem* item, More... more) {
        return createWithItems(item, std::vector<engine::MenuItem*>{static_cast<engine::MenuItem*>(more)...});
    }
    // `item` followed by `list`, up to the first null entry; a null first item gives an empty menu.
    static TouchBeganMenu* createWithItems(engine::MenuItem* item, const std::vector<engine::MenuItem*>& list);
    // A menu over the items, set up as the engine's menu; null on failure.
    static TouchBeganMenu* createWithArray(const std::vector<engine::MenuItem*>& items);
    // An empty menu.
    static TouchBeganMenu* create();
    // createWithItems over the items, placed at (x, y) and added to `parent`.
    template <class... More>
    static TouchBeganMenu* btnAdd(engine::Node* parent, float x, float y, engine::MenuItem* item, More... more) {
        return addTo(parent, x, y,
                     createWithItems(item, std::vector<engine::MenuItem*>{static_cast<engine::MenuItem*>(more)...}));
    }

    TouchBeganMenu();
    const char* typeName() const override { return "TouchBeganMenu"; }

    // Where touches were seen (world points) and the y values the tap test compares.
    engine::Vec2 getTouchPoint() const { return touchPoint; }
    engine::Vec2 getEndPoint() const { return endPoint; }
    float getBeganY() const { return beganY; }
    float getMovedY() const { return movedY; }
    float getEndedY() const { return endedY; }

protected:
    bool touchBegan(engine::Touch* t) override;
    void touchMoved(engine::Touch* t) override;
    void touchEnded(engine::Touch* t) override;
    void touchCancelled(engine::Touch* t) override;

private:
    static TouchBeganMenu* addTo(engine::Node* parent, float x, float y, TouchBeganMenu* menu);
    // True when the finger ended close enough to its start and inside the visible band.
    bool isTapInBand() const;

    engine::Vec2 touchPoint;
    engine::Vec2 endPoint;
    float beganY = 0;
    float endedY = 0;
    float movedY = 0;
};
