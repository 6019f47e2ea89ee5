#include "SettingPanel.h"

#include <vector>

#include "DressupView.h"
#include "Harvest_Crop_View.h"
#include "Phase4_HenView.h"
#include "Phase5_TractorView.h"
#include "Phase6_HourseView.h"
#include "SHEEP_VIEW.h"
#include "TomatoView.h"
#include "demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionRadial.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "level_screen.h"

using namespace engine;

namespace {

constexpr float kButtonsY = 711;
constexpr float kNextX = 834;         // the arrow's place, before the screen moves it
constexpr float kNextXWide = 950;     // memory cards (unless a celebration was just left) and sheep
constexpr float kNextXOther = 830;
constexpr float kNextOutOfSight = 10000;
constexpr float kTransition = 1.5f;   // round fade to the next activity or the map

}  // namespace

bool SettingPanel::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);

    auto item = [this](const std::string& image, int tag) {
        auto* it = MenuItemImage::create(image, image, [this](Ref* sender) { ActionOnSettingPanel(sender); });
        it->setTag(tag);
        it->setScale(isIphone5 ? 1.2f : 1.0f);
        return it;
    };
    const Vec2 corner(80 - I5_Width, kButtonsY);
    gearItem = item("Setting_setting.png", kTagGear);
    homeItem = item("Setting_menu.png", kTagHome);
    musicItem = item(sound_flag == 1 ? "setting_soundon.png" : "setting_soundof.png", kTagMusic);
    effectsItem = item(music == 1 ? "mainscreen_bg_sound_on.png" : "mainscreen_bg_sound_off.png", kTagEffects);
    shareItem = item("Setting_share.png", kTagShare);
    for (MenuItem* it : {gearItem, homeItem, musicItem, effectsItem, shareItem}) it->setPosition(corner);
    // The gear comes last so that it is drawn over the others.
    buttonsMenu = Menu::create({homeItem, musicItem, effectsItem, shareItem, gearItem});
    buttonsMenu->setPosition(0, 0);
    addChild(buttonsMenu);
    DisabledPanel();

    nextItem = item("setting_next.png", kTagNext);
    nextMenu = Menu::create({nextItem});
    nextMenu->setPosition(kNextX + I5_Width, kButtonsY);
    addChild(nextMenu);
    prevItem = item("setting_prev.png", kTagPrev);
    prevMenu = Menu::create({prevItem});
    prevMenu->setPosition(kParked, kParked);
    addChild(prevMenu);

    switch (View_No) {
        case 1:
            if (!Complete_Screen_Active) nextMenu->setPosition(kNextXWide + I5_Width, kButtonsY);
            break;
        case 7: nextMenu->setPosition(kNextXWide + I5_Width, kButtonsY); break;
        case 8: nextMenu->setPosition(kNextOutOfSight, kNextOutOfSight); break;
        default: nextMenu->setPosition(kNextXOther + I5_Width, kButtonsY); break;
    }
    return true;
}

void SettingPanel::record(const TouchSet& touches) {
    if (!touches.empty()) touchPoint = convertToNodeSpace(touches.front()->getLocation());
}

void SettingPanel::Hide_Buttons() {
    for (Node* n : std::initializer_list<Node*>{prevMenu, gearItem, homeItem, musicItem, effectsItem, shareItem})
        n->setPosition(kParked, kParked);
}

void SettingPanel::DisabledPanel() {
    for (MenuItem* it : {homeItem, musicItem, effectsItem, shareItem}) it->setEnabled(false);
}

void SettingPanel::set_share_enable(float) { shareItem->setEnabled(true); }

void SettingPanel::clickSound() {
    auto& audio = AudioEngine::instance();
    audio.stopEffect(clickSoundId);
    clickSoundId = audio.playEffect("Other button.mp3");
}

void SettingPanel::ActionOnSettingPanel(Ref* sender) {
    auto* item = dynamic_cast<MenuItem*>(sender);
    if (!item) return;
    switch (item->getTag()) {
        case kTagNext: goNext(); break;
        case kTagHome: goHome(); break;
        case kTagShare: share(); break;
        default: break;  // the gear, the sound switches and the previous arrow are never shown
    }
}

Scene* SettingPanel::nextActivityScene(int viewNo) {
    switch (viewNo) {
        case 1: return Phase6_HourseView::scene();
        case 2: LevelNo = 1; return Phase4_HenView::scene();
        case 3: return Harvest_Crop_View::scene();
        case 4: return TomatoView::scene();
        case 5: LevelNo = 1; return Phase5_TractorView::scene();
        case 6: return SHEEP_VIEW::scene();
        case 7: return DressupView::scene();
        default: return nullptr;  // the dress-up is the last activity
    }
}

void SettingPanel::goNext() {
    // Nothing of the screen may run on during the transition.
    if (Node* screen = getParent()) {
        screen->stopAllActions();
        screen->unscheduleAllCallbacks();
    }
    Complete_Screen_Active = false;
    nextMenu->setEnabled(false);
    nextItem->setEnabled(false);
    prevMenu->setEnabled(false);
    prevItem->setEnabled(false);
    demoClass::QELPromotion_HideMoreButton();
    auto& audio = AudioEngine::instance();
    audio.stopAllEffects();
    audio.playEffect("Other button.mp3");
    if (Scene* next = nextActivityScene(View_No))
        Director::instance().replaceScene(TransitionRadial::create(kTransition, next));
}

void SettingPanel::goHome() {
    DisabledPanel();
    demoClass::QELPromotion_HideMoreButton();
    auto& audio = AudioEngine::instance();
    audio.stopAllEffects();
    audio.playEffect("Other button.mp3");
    if (View_No == 8) {
        if (auto* dressup = dynamic_cast<DressupView*>(getParent())) {
            for (Node* n : {dressup->choicePanel, dressup->categoryPanel})
                if (n) n->setVisible(false);
        }
    }
    Complete_Screen_Active = false;
    sheep_level_no = 1;
    MemoryGame_Done = 0;
    Director::instance().replaceScene(TransitionRadial::create(kTransition, level_screen::scene()));
}

void SettingPanel::share() {
    shareItem->setEnabled(false);
    unschedule(&SettingPanel::set_share_enable);
    scheduleOnce(&SettingPanel::set_share_enable, 1.5f);
    clickSound();
    Director::instance().getTextureCache().removeAll();
    std::string path = FileUtils::instance().writablePath() + kShareFile;
    if (saveScreenshot(path))
        demoClass::Open_Share_Sheet();
}

bool SettingPanel::saveScreenshot(const std::string& path) {
    // The whole design area: the screens are laid out in 1024 by 768 points on every device.
    auto* target = RenderTexture::create(1024, 768);
    target->setPosition(512, 384);

    // What must not show in the picture, with its visibility to give back afterwards.
    std::vector<std::pair<Node*, bool>> hidden{{this, isVisible()}};
    if (View_No == 8) {
        if (auto* dressup = dynamic_cast<DressupView*>(getParent())) {
            for (Node* n : {dressup->choicePanel, dressup->categoryPanel, dressup->panelBack, dressup->panelTop,
                            dressup->doneMenu})
                if (n) hidden.emplace_back(n, n->isVisible());
        }
    }
    for (auto& h : hidden) h.first->setVisible(false);
    // The picture is taken at full height, and the screen stays so until the host sends a new scale.
    if (Node* screen = getParent()) screen->setScaleY(1.0f);

    if (Scene* running = Director::instance().getRunningScene()) target->drawNode(running);
    Image picture = target->newImage();
    for (auto& h : hidden) h.first->setVisible(h.second);

    if (!picture.valid()) {
        log("Screenshot not taken: nothing is drawn, so %s was not written", path.c_str());
        return false;
    }
    picture.unpremultiply();
    return picture.savePNG(path, false);  // savePNG logs why when it cannot
}
