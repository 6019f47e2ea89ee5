/*
 * Lays out and runs the popup in which the child picks a language. init() fixes the window size
 * and the two scale factors, then one layout function builds the backdrop, the close button and
 * the language buttons, each as a menu holding a single item. All these items share
 * Button_TouchMethod, which tells them apart by tag; tags 0 to 10 are also the language's index.
 * Closing only parks the layer far off screen, while a choice is stored and applied before a new
 * menu scene replaces the running one.
 */
#include "LanguageSelection.h"

#include <cstdio>

#include "MultiLanguage.h"
#include "demoClass.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/TransitionRadial.h"
#include "engine/director/FocusManager.h"
#include "engine/io/Settings.h"
#include "engine/scene/Sprite.h"

namespace {

// Button centres in a 1024 x 768 design, filled row by row from the top: button i takes column i %
// 4 and row i / 4, so button 6 sits at (605, 393). The grid has twelve places; an index of 12
// would read past the rows.
constexpr float kLandscapeColumns[] = {269, 440, 605, 765};
constexpr float kLandscapeRows[] = {594, 393, 201};
// The same for a 768 x 1024 design with three columns: button 6 takes column 0 and row 2, which is
// (180, 400).
constexpr float kPortraitColumns[] = {180, 380, 580};
constexpr float kPortraitRows[] = {740, 570, 400, 240};
// Where a dismissed chooser is parked, far outside the screen.
constexpr engine::Vec2 kParked{564654592.0f, 56456456.0f};

// The window the chooser is laid out for; set for the one create() call that asks for it.
engine::Size gRequestedWindow;

std::string languageImage(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "Language_%d.png", i);
    return name;
}

}  // namespace

// init() takes no arguments, so the size reaches it through gRequestedWindow. Clearing that
// afterwards makes a later plain create() use the director's window size again.
LanguageSelection* LanguageSelection::create(const engine::Size& window) {
    gRequestedWindow = window;
    LanguageSelection* l = create();
    gRequestedWindow = {};
    return l;
}

bool LanguageSelection::init() {
    if (!engine::Layer::init()) return false;
    isMultiLanguagePopupOpen = true;
    demoClass::QELPromotion_HideMoreButton();
    demoClass::QELPromotion_ShowHomeScreenPopup(false);
    setTouchEnabled(true);

    windowSize = gRequestedWindow.width > 0 ? gRequestedWindow : engine::Director::instance().getWinSize();
    I5_Height = isIphone5 ? 44 : 0;
    bool landscape = windowSize.width > windowSize.height;
    // Factors from design units to the window, needed by both layouts. A 2048 x 1536 window gives
    // sx = sy = 2; a square window counts as portrait.
    sx = windowSize.width / (landscape ? 1024.0f : 768.0f);
    sy = windowSize.height / (landscape ? 768.0f : 1024.0f);
    if (landscape) layoutLandscape();
    else layoutPortrait();
    // While the chooser is up only its flags and its close button take the focus (its backdrop,
    // a button that swallows touches, is none).
    engine::focus().add(this, {.modal = true});
    engine::focus().add(backgroundItem, {.available = [] { return false; }});
    return true;
}

engine::Menu* LanguageSelection::addItemMenu(engine::MenuItem*& item, engine::Menu*& menu, const std::string& image,
                                             int tag) {
    // The callback holds a plain pointer to this layer, which becomes the parent of the menu. The
    // layouts scale the item but position its menu.
    item = engine::MenuItemImage::create(image, image, [this](engine::Ref* s) { Button_TouchMethod(s); });
    item->setTag(tag);
    menu = engine::Menu::create({item});
    addChild(menu);
    return menu;
}

void LanguageSelection::layoutLandscape() {
    addItemMenu(backgroundItem, backgroundMenu, "Complete_PopupBg.png", kTagBackground);
    backgroundItem->setScale(sx, sy);
    backgroundMenu->setPosition(windowSize.width / 2, windowSize.height / 2);
    auto* box = engine::Sprite::create("PopUp_Box.png");
    engine::Size bg = backgroundItem->getContentSize();
    // The box is a child of the background item, so its place is given in that item's own unscaled
    // units and it takes on the item's scale.
    box->setPosition(bg.width / 2, bg.height / 2);
    box->setRotation(90);
    backgroundItem->addChild(box);

    addItemMenu(closeItem, closeMenu, "PopUp_Close.png", kTagClose);
    closeItem->setScale(0.65f * sx, 0.75f * sy);
    closeMenu->setPosition(874 * sx, 687 * sy);

    for (int i = 0; i < kLanguages; ++i) {
        addItemMenu(languageItems[i], languageMenus[i], languageImage(i), i);
        languageItems[i]->setScale(0.55f * sx, 0.65f * sy);
        languageMenus[i]->setPosition(kLandscapeColumns[i % 4] * sx, kLandscapeRows[i / 4] * sy);
    }
}

void LanguageSelection::layoutPortrait() {
    // One mean factor for both axes keeps the buttons in proportion when the window's shape
    // differs from the design; only their places use sx and sy separately.
    float s = (sx + sy) / 2;
    addItemMenu(backgroundItem, backgroundMenu, "Complete_PopupBg.png", kTagBackground);
    backgroundItem->setScale(sx, sy);
    backgroundMenu->setPosition(windowSize.width / 2, windowSize.height / 2);
    auto* box = engine::Sprite::create("PopUp_Box.png");
    engine::Size bg = backgroundItem->getContentSize();
    box->setPosition(bg.width / 2, bg.height / 2 + float(I5_Height));
    backgroundItem->addChild(box);

    addItemMenu(closeItem, closeMenu, "PopUp_Close.png", kTagClose);
    closeItem->setScale(s);
    closeMenu->setPosition(675 * sx, 850 * sy + float(I5_Height));

    for (int i = 0; i < kLanguages; ++i) {
        addItemMenu(languageItems[i], languageMenus[i], languageImage(i), i);
        languageItems[i]->setScale(0.6f * s);
        languageMenus[i]->setPosition(kPortraitColumns[i % 3] * sx, kPortraitRows[i / 3] * sy + float(I5_Height));
    }
}

void LanguageSelection::record(const engine::TouchSet& touches) {
    // An empty set leaves the last point as it was; otherwise only the first finger counts.
    if (touches.empty()) return;
    touchPoint = engine::Director::instance().convertToGL(touches.front()->getLocationInView());
}

void LanguageSelection::moveOutOfScreen() { setPosition(kParked); }

void LanguageSelection::Button_TouchMethod(engine::Ref* sender) {
    auto* item = static_cast<engine::MenuItem*>(sender);
    int tag = item->getTag();
    auto& audio = engine::AudioEngine::instance();
    // Close has to be handled before the range check below, which would drop its tag 1001 along
    // with the background's 1000.
    if (tag == kTagClose) {
        demoClass::QELPromotion_ShowMoreButton();
        isMultiLanguagePopupOpen = false;
        audio.playEffect("Other button.mp3");
        // The flag is read here before the next line clears it. A language choice clears it too,
        // but without showing the home screen popup.
        if (isopen_multi_lang == 1) demoClass::QELPromotion_ShowHomeScreenPopup(true);
        isopen_multi_lang = 0;
        moveOutOfScreen();
        return;
    }
    if (tag < 0 || tag >= kLanguages) return;  // the background: it only keeps touches from the screen below
    isMultiLanguagePopupOpen = false;
    audio.playEffect("Other button.mp3");
    multilang::storeChoice(tag);
    moveOutOfScreen();
    isopen_multi_lang = 0;
    demoClass::QELPromotion_ShowMoreButton();
    demoClass::My_LanguageCodeIs(tag);
    multilang::forgetAskedLanguage();  // the child's own choice now wins over the start's
    // This follows both the store and the forget calls, and comes before the new menu scene is
    // built.
    multilang::applyEffectiveLanguage();
    // A second choice while the round fade runs would stack transitions; the menus are parked, and
    // the director takes no touch during a transition anyway.
    engine::Director::instance().replaceScene(engine::TransitionRadial::create(1.5f, activities::menuScene()));
}
