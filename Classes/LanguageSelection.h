// The language chooser: a popup over the main menu or the farm map with eleven language buttons
// and a close button. A choice is stored (it wins over the device language from then on), told to
// the host, and ends on a fresh main menu.
#pragma once

#include "ScreenTemplate.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"

class LanguageSelection : public GameScreen<LanguageSelection> {
public:
    static constexpr int kTagBackground = 1000;
    static constexpr int kTagClose = 1001;
    static constexpr int kLanguages = 11;

    using GameScreen<LanguageSelection>::create;
    // The chooser laid out for a window of that size (portrait when width <= height).
    static LanguageSelection* create(const engine::Size& window);

    std::string className() const override { return "LanguageSelection"; }
    bool init() override;

    // The one handler of every item, by the item's tag.
    void Button_TouchMethod(engine::Ref* sender);

    void onTouchesBegan(const engine::TouchSet& touches) override { record(touches); }
    void onTouchesMoved(const engine::TouchSet& touches) override { record(touches); }
    void onTouchesEnded(const engine::TouchSet& touches) override { record(touches); }

    engine::MenuItem* languageItemAt(int i) const { return languageItems[i]; }
    engine::Menu* languageMenuAt(int i) const { return languageMenus[i]; }
    engine::MenuItem* closeItemNode() const { return closeItem; }
    engine::Menu* closeMenuNode() const { return closeMenu; }

private:
    void record(const engine::TouchSet& touches);
    void layoutLandscape();
    void layoutPortrait();
    engine::Menu* addItemMenu(engine::MenuItem*& item, engine::Menu*& menu, const std::string& image, int tag);
    void moveOutOfScreen();

    engine::Size windowSize;
    engine::Vec2 touchPoint;
    float sx = 1, sy = 1;
    engine::MenuItem* backgroundItem = nullptr;
    engine::Menu* backgroundMenu = nullptr;
    engine::MenuItem* closeItem = nullptr;
    engine::Menu* closeMenu = nullptr;
    engine::MenuItem* languageItems[20] = {};
    engine::Menu* languageMenus[20] = {};
};
