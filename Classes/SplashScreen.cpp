/*
 * Shows one picture, stretched separately on each axis to the screen size, and replaces the whole
 * scene one second after init.
 */
#include "SplashScreen.h"

#include "HelloWorld.h"
#include "demoClass.h"

bool SplashScreen::init() {
    if (!engine::Layer::init()) return false;
    demoClass::QELPromotion_HideMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    setTouchEnabled(true);

    splash = engine::Sprite::create("Default~ipad.png");
    splash->setPosition(512, 384);
    // A 2048 by 1536 screen gives a factor of 2 on both axes.
    splash->setScale(My_ScreenSize.width / 1024.0f, My_ScreenSize.height / 768.0f);
    addChild(splash);

    scheduleOnce(&SplashScreen::RunMyScene, 1.0f);
    return true;
}

void SplashScreen::RunMyScene(float) { engine::Director::instance().replaceScene(HelloWorld::scene()); }
