// The in-game settings panel every activity and celebration screen carries: what the child sees
// of it is the next-activity arrow; the dress-up screen also brings in its home and share buttons.
// The gear, the two sound switches and the previous arrow are built but never shown.
#pragma once

#include <string>
#include <vector>

#include "GameState.h"
#include "ScreenLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

namespace engine {
class Scene;
}

class SettingPanel : public ScreenLayer<SettingPanel> {
public:
    static constexpr int kTagGear = 1000;
    static constexpr int kTagHome = 1001;
    static constexpr int kTagMusic = 1002;
    static constexpr int kTagEffects = 1003;
    static constexpr int kTagShare = 1004;
    static constexpr int kTagNext = 1005;
    static constexpr int kTagPrev = 1006;
    // Where hidden buttons are parked.
    static constexpr float kParked = 100000000.0f;
    // The screenshot the share button hands to the host, in the writable folder.
    static constexpr const char* kShareFile = "Image_Save.png";

    std::string className() const override { return "SettingPanel"; }
    bool init() override;

    // Parks every button but the next arrow far outside the screen (every screen calls it right
    // after adding the panel).
    void Hide_Buttons();
    // The one callback of every item; acts by the item's tag.
    void ActionOnSettingPanel(engine::Ref* sender);
    // Disables home, music, effects and share.
    void DisabledPanel();
    // Enables share again (scheduled 1.5 s after a share).
    void set_share_enable(float dt = 0);

    // The scene the next arrow opens after the activity `viewNo` (setting the globals that go
    // with it), or null when there is none (dress-up, or a value outside 1..7).
    static engine::Scene* nextActivityScene(int viewNo);
    // What the screen wants left out of the share picture besides this panel (its own controls).
    // Replaces an earlier list; null entries are skipped, nodes gone by then are ignored.
    void leaveOutOfPictures(std::vector<engine::Node*> nodes);
    // What the screen wants hidden when the home button leaves it (its own controls).
    void hideOnHome(std::vector<engine::Node*> nodes) { hiddenOnHome.assign(nodes.begin(), nodes.end()); }
    // Renders the running scene without this panel and without what the screen left out, at full
    // height, and saves it as an opaque PNG at `path`; true on success.
    bool saveScreenshot(const std::string& path);

    // Once the screen has placed the arrow (its first frame), pulls it back inside the screen when the
    // wide-phone shifts have pushed it past the right edge; an arrow parked far away stays there.
    void onEnter() override;
    void keepNextArrowInSight();

    // The handlers only remember where the finger is.
    void onTouchesBegan(const engine::TouchSet& touches) override { record(touches); }
    void onTouchesMoved(const engine::TouchSet& touches) override { record(touches); }
    void onTouchesEnded(const engine::TouchSet& touches) override { record(touches); }

    engine::Vec2 touchPoint;
    unsigned clickSoundId = 0;
    engine::MenuItemImage* gearItem = nullptr;
    engine::MenuItemImage* homeItem = nullptr;
    engine::MenuItemImage* musicItem = nullptr;
    engine::MenuItemImage* effectsItem = nullptr;
    engine::MenuItemImage* shareItem = nullptr;
    engine::Menu* buttonsMenu = nullptr;
    engine::MenuItemImage* nextItem = nullptr;
    engine::Menu* nextMenu = nullptr;  // holds the next-activity arrow
    engine::MenuItemImage* prevItem = nullptr;
    engine::Menu* prevMenu = nullptr;

private:
    std::vector<engine::WeakRef<engine::Node>> leftOut;
    std::vector<engine::WeakRef<engine::Node>> hiddenOnHome;

    void record(const engine::TouchSet& touches);
    void clickSound();
    void goNext();
    void goHome();
    void share();
};
