#include "SettingPanel.h"

#include <vector>

#include "Activities.h"
#include "ScreenEdges.h"
#include "demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionRadial.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"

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

    const activities::Activity* current = activities::byViewNo(View_No);
    if (activities::isLast(View_No)) {
        nextMenu->setPosition(kNextOutOfSight, kNextOutOfSight);  // no activity comes after the last
        return true;
    }
    switch (current ? current->nextArrow : activities::NextArrow::Standard) {
        case activities::NextArrow::WideUnlessCelebration:
            if (!Complete_Screen_Active) nextMenu->setPosition(kNextXWide + I5_Width, kButtonsY);
            break;
        case activities::NextArrow::Wide: nextMenu->setPosition(kNextXWide + I5_Width, kButtonsY); break;
        case activities::NextArrow::Standard: nextMenu->setPosition(kNextXOther + I5_Width, kButtonsY); break;
    }
    return true;
}

void SettingPanel::onEnter() {
    Layer::onEnter();
    scheduleOnce([this](float) { keepNextArrowInSight(); }, 0, "next arrow in sight");
}

void SettingPanel::keepNextArrowInSight() {
    // Room for the arrow's pulse (up to a tenth bigger, so half of that on each side).
    if (nextMenu && nextItem) screen::keepInSight(nextMenu, nextItem, 0.05f);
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
    const activities::Activity* next = activities::nextAfter(viewNo);
    return next ? activities::open(*next) : nullptr;  // none after the last activity
}

void SettingPanel::leaveOutOfPictures(std::vector<Node*> nodes) {
    leftOut.clear();
    for (Node* n : nodes)
        if (n) leftOut.emplace_back(n);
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
    for (auto& n : hiddenOnHome)
        if (Node* node = n.get()) node->setVisible(false);
    Complete_Screen_Active = false;
    sheep_level_no = 1;
    MemoryGame_Done = 0;
    Director::instance().replaceScene(TransitionRadial::create(kTransition, activities::mapScene()));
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
    for (auto& n : leftOut)
        if (Node* node = n.get()) hidden.emplace_back(node, node->isVisible());
    for (auto& h : hidden) h.first->setVisible(false);
    // The picture is taken at full height, and the screen stays so until the host sends a new scale.
    if (Node* screen = getParent()) screen->setScaleY(1.0f);

    if (Scene* running = Director::instance().getRunningScene()) target->drawNode(running);
    Image picture = target->newImage();
    for (auto& h : hidden) h.first->setVisible(h.second);

    if (!picture.isValid()) {
        logFormat("Screenshot not taken: nothing is drawn, so %s was not written", path.c_str());
        return false;
    }
    picture.unpremultiply();
    return picture.savePNG(path, false);  // savePNG logs why when it cannot
}
