// Birds that cross the sky behind an outdoor activity, flapping as they go. Three of them fly
// (two to the right, one back to the left), each crossing at its own pace and height; a tap on a
// bird makes it hop and chirp, with a puff of feathers. Taps within a second of one are ignored.
#pragma once

#include <array>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"

class BirdLayer : public engine::Layer {
public:
    static constexpr int kBirds = 5;

    static BirdLayer* create();
    std::string className() const override { return "BirdLayer"; }
    bool init() override;

    // A bird item was touched: hop and chirp, unless a tap reaction still runs.
    void BirdCall(engine::Ref* sender);
    void SetTap(float = 0) { tapLocked = 0; }
    // The three flights: a move across the sky, then (0.3 s after it ends) the bird is put back
    // at its start edge at a new height and flies again after a short rest.
    void bird_move(float = 0);
    void bird_action(float = 0);
    void bird_move1(float = 0);
    void bird_action1(float = 0);
    void bird_move2(float = 0);
    void bird_action2(float = 0);

    // Bird n (1 to 5): its menu (which moves), its touchable item and its flapping picture.
    engine::Menu* birdMenu(int n) const { return n >= 1 && n <= kBirds ? menus[n - 1] : nullptr; }
    engine::MenuItemImage* birdItem(int n) const { return n >= 1 && n <= kBirds ? items[n - 1] : nullptr; }
    engine::Sprite* birdSprite(int n) const { return n >= 1 && n <= kBirds ? sprites[n - 1] : nullptr; }
    bool isTapLocked() const { return tapLocked != 0; }
    bool flySoundWasPlayed() const { return flySoundPlayed != 0; }

    float birdMinY = 350, birdMaxY = 600;

private:
    // A new flight height in layout points.
    float flightHeight() const;

    std::array<engine::MenuItemImage*, kBirds> items{};
    std::array<engine::Menu*, kBirds> menus{};
    std::array<engine::Sprite*, kBirds> sprites{};
    int tapLocked = 0;
    int flySoundPlayed = 0;
    float crossTime1 = 0, crossTime5 = 0, crossTime2 = 0;  // birds 1, 5 and 2
};
