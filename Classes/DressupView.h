// The dress-up activity: the girl in her room, a scrolling column of eight categories (hair, hand,
// shoes, T-shirt, pants, eyebrows, glasses, cap) and beside it a scrolling column of the chosen
// category's ten choices. A choice is worn with sparkles (tapped again, it comes off); the cap is
// dragged with one finger and resized and turned with two. Once every category was used Done
// pulses; Done clears the panels away and brings in the settings panel's home and share buttons.
#pragma once

#include <array>

#include "ScreenTemplate.h"
#include "TouchBeganMenu.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

class DressupView : public GameScreen<DressupView> {
public:
    // Its View_No: its row of the activity table, and its place in the next arrow's order.
    static constexpr int kViewNo = 8;
    static constexpr int kCategories = 8;
    static constexpr int kChoices = 10;
    static constexpr int kNothingWorn = 11;  // the tag and picture number of a part with nothing on
    static constexpr int kCap = 8;
    static constexpr int kEyebrows = 6;

    std::string className() const override { return "DressupView"; }
    bool init() override;
    void onKeyBack() override { backKeyToMap(); }
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

    // Builds the two columns (once, 1.5 s after creation).
    void scroll_First_Time(float = 0);
    // A category button: shows that category's choices.
    void fetch_button_touched_tag(engine::Ref* sender);
    // A choice button: wears the choice, or takes it off when it is worn already.
    void Scroll_Obj_Selected(engine::Ref* sender);
    // Lets the choice column take touches (1 s after it was built).
    void enableButton(float = 0);
    // Every third choice: a cheering voice line.
    void apprication();
    // Every 5 s one toy jumps or wobbles.
    void Random_Effect_onToy(float = 0);
    // Every frame until every category was used: then Done starts to pulse.
    void Check_Dressup_Done(float = 0);
    // Done: the panels go, the settings panel's home and share buttons come in.
    void Done_Action(engine::Ref* = nullptr);

    // What tests, benchmarks and dumps read. Categories 1..8, choices 1..10; null when out of range.
    int category() const { return currentCategory; }
    bool used(int c) const { return validCategory(c) && categoryUsed[c]; }
    int voiceCount() const { return voiceCounter; }
    bool isCapGrabbed() const { return capGrabbed != 0; }
    int getTouchMode() const { return touchMode; }
    bool isDressingDone() const { return dressingDone; }
    engine::Sprite* part(int c) const { return validCategory(c) ? parts[c] : nullptr; }
    engine::Sprite* eyebrowTwin() const { return secondEyebrow; }
    engine::Sprite* cap() const { return parts[kCap]; }
    engine::Sprite* pinchHint() const { return pinch; }
    engine::Sprite* toy(int i) const { return (i >= 1 && i <= 4) ? toys[i] : nullptr; }
    engine::Sprite* eyeball(bool left) const { return left ? leftEye : rightEye; }
    engine::Vec2 eyeHome(bool left) const { return left ? leftEyeHome : rightEyeHome; }
    engine::MenuItemImage* categoryButton(int c) const { return validCategory(c) ? categoryButtons[c] : nullptr; }
    engine::MenuItemImage* choiceButton(int n) const { return validChoice(n) ? choiceButtons[n] : nullptr; }
    engine::Sprite* choiceIcon(int n) const { return validChoice(n) ? choiceIcons[n] : nullptr; }
    engine::ScrollView* categoryColumn() const { return categoryPanel; }
    engine::ScrollView* choiceColumn() const { return choicePanel; }
    engine::Node* panels() const { return panelLayer; }
    engine::Node* characterLayer() const { return charLayer; }
    engine::MenuItemImage* doneButton() const { return doneItem; }
    engine::Menu* doneButtonMenu() const { return doneMenu; }
    engine::Menu* homeButtonMenu() const { return homeMenu; }

private:
    static bool validCategory(int c) { return c >= 1 && c <= kCategories; }
    static bool validChoice(int n) { return n >= 1 && n <= kChoices; }
    void buildRoom();
    void buildGirl();
    void buildPanels();
    void buildChoicePanel();
    // Shows choice n (or kNothingWorn) of category c on the girl.
    void wear(int c, int n);
    void sparkleAt(engine::Sprite* on);
    // The cap follows two fingers: their midpoint, their direction and, when moving, their spread.
    void twoFingerCap(const engine::TouchSet& touches, bool resize);
    void eyesFollow(engine::Vec2 p, engine::Vec2 reference);
    void releaseCap();
    // A touch location in this layer's space.
    engine::Vec2 local(engine::Vec2 world) const { return convertToNodeSpace(world); }

    int currentCategory = 1;
    std::array<int, kCategories + 1> categoryUsed{};
    int voiceCounter = 0;
    int capGrabbed = 0;
    int touchMode = 1;
    bool dressingDone = false;
    engine::Vec2 lastTouchPoint;
    engine::Vec2 leftEyeHome, rightEyeHome;

    engine::Sprite* background = nullptr;
    std::array<engine::Sprite*, 5> toys{};
    engine::Sprite* horse = nullptr;
    engine::Node* headSpot = nullptr;  // where a cap is worn (a place for the focus to choose)
    engine::Layer* charLayer = nullptr;
    engine::Sprite* girl = nullptr;
    engine::Sprite* leftEye = nullptr;
    engine::Sprite* rightEye = nullptr;
    engine::Sprite* eyelids = nullptr;
    std::array<engine::Sprite*, kCategories + 1> parts{};
    engine::Sprite* secondEyebrow = nullptr;
    engine::Layer* panelLayer = nullptr;
    engine::Sprite* panelBack = nullptr;
    engine::Sprite* panelTop = nullptr;
    engine::Sprite* pinch = nullptr;
    engine::MenuItemImage* doneItem = nullptr;
    engine::Menu* doneMenu = nullptr;
    engine::Menu* homeMenu = nullptr;

    std::array<engine::MenuItemImage*, kCategories + 1> categoryButtons{};
    std::array<TouchBeganMenu*, kCategories + 1> categoryMenus{};
    std::array<engine::MenuItemImage*, kChoices + 1> choiceButtons{};
    std::array<engine::Sprite*, kChoices + 1> choiceIcons{};
    std::array<TouchBeganMenu*, kChoices + 1> choiceMenus{};
    engine::ScrollView* categoryPanel = nullptr;
    engine::ScrollView* choicePanel = nullptr;
};
