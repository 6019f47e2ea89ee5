// The main menu: the farm with the girl, the horse and three sheep idling and playing random
// animations, drifting clouds, the title that drops in (its first tap brings rain and grows the
// plants), the play button to the farm map, the language button, and the gear panel in the corner
// with the music, effects and share buttons.
#pragma once

#include "ScreenTemplate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

class HelloWorld : public GameScreen<HelloWorld> {
public:
    static constexpr int kTagLanguage = 3;
    static constexpr int kTagGear = 1000;
    static constexpr int kTagMusic = 1002;
    static constexpr int kTagEffects = 1003;
    static constexpr int kTagShare = 1004;

    std::string className() const override { return "HelloWorld"; }
    bool init() override;
    void onKeyBack() override;
    void onTouchesBegan(const engine::TouchSet& touches) override;

    // Timers and button callbacks.
    void Popup_Custom(float dt = 0);
    void Title_Vocal(float dt = 0);
    void Button_Animation(float dt = 0);
    void random_Animation(float dt = 0);
    void idle_Animation(float dt = 0);
    void set_touch_on(float dt = 0);
    void Play_Action(engine::Ref* sender);
    void Play_Navigation(float dt = 0);
    void Menu_Action(engine::Ref* sender);

    // The gear panel.
    void create_SettingPanel();
    void ActionOnSettingPanel(engine::Ref* sender);
    void ShowSettingPanel();
    void HideSettingPanel();
    void EnabledPanel(float dt = 0);
    void DisabledPanel();

    // What the screen moves later (children of this layer).
    engine::SkeletonAnimation* girl = nullptr;
    engine::SkeletonAnimation* horse = nullptr;
    engine::SkeletonAnimation* sheep[3] = {};
    engine::Sprite* clouds[5] = {};
    engine::Sprite* plants[6] = {};
    engine::ParticleSystem* rainParticle = nullptr;
    engine::Layer* titleLayer = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::Sprite* titlePieces[3] = {};
    engine::Sprite* titleClouds[2] = {};
    engine::MenuItemImage* playItem = nullptr;
    engine::Menu* playMenu = nullptr;
    engine::MenuItemImage* languageItem = nullptr;
    engine::Menu* languageMenu = nullptr;
    int buttonAnimationStep = 1;
    int rainStarted = 0;
    int jumpDone[4] = {};
    engine::Vec2 touchPoint;

    engine::MenuItemImage* gearItem = nullptr;
    engine::MenuItemImage* musicItem = nullptr;
    engine::MenuItemImage* effectsItem = nullptr;
    engine::MenuItemImage* shareItem = nullptr;
    engine::Menu* panelMenu = nullptr;
    int panelOpen = 0;
    unsigned panelSoundId = 0;

private:
    void buildBackdrop();
    void buildCharacters();
    void buildTitle();
    void buildButtons();
    void shakeTitle();
    void panelClick();
    void takeScreenshot();
};
