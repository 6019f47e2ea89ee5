#include "DressupView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "ScreenEdges.h"
#include "SettingPanel.h"
#include "demoClass.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/FocusManager.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using engine::Vec2;

// --- the room and the girl ---------------------------------------------------------------------

constexpr Vec2 kCentre{512, 384};
constexpr Vec2 kCarpet{595, 109};
// Entry 0 is a filler, so the index equals the number in the toy's picture name.
constexpr Vec2 kToys[5] = {{}, {762, 653}, {356, 370}, {805, 560}, {848, 647}};
constexpr Vec2 kHorse{771, 368};
constexpr Vec2 kGirl{605, 357};
constexpr Vec2 kEyeWhiteL{560, 533}, kEyeWhiteR{634, 533};
constexpr Vec2 kEyeBallL{564, 532}, kEyeBallR{632, 532};
constexpr Vec2 kEyelids{598, 534};
constexpr float kWideCharacterScaleY = 1.1f;

// Where each category's part is worn and how it stacks on the girl (index = category).
struct Category {
    const char* icon;  // the choice column's icons, formatted with 1..10
    Vec2 worn;
    int z;
};
constexpr Category kCategoryTable[DressupView::kCategories + 1] = {
    {},
    {"dressup_panel_hair%d.png", {594, 510}, 6},
    {"dressup_panel_hand%d.png", {389, 366}, 20},
    {"dressup_panel_shoes%d.png", {596, 129}, 4},
    {"dressup_panel_tshirt%d.png", {594, 372}, 5},
    {"dressup_panel_pent%d.png", {596, 257}, 4},
    {"dressup_panel_eyebrow%d.png", {628, 558}, 3},
    {"dressup_panel_glass%d.png", {598, 533}, 4},
    {"dressup_panel_cap%d.png", {598, 616}, 7},
};
constexpr Vec2 kSecondEyebrow{569, 558};
constexpr int kCapZ = 7;
constexpr int kCapDraggedZ = 99;
constexpr engine::Size kCapSpot{300, 224};  // the head's place for the cap (a cap's size)

// --- the panels --------------------------------------------------------------------------------

constexpr float kPanelsFrom = -500;
constexpr float kWidePanelScaleY = 1.05f;
constexpr int kPanelLayerZ = 11;
constexpr Vec2 kPanelBack{172, 386};
constexpr Vec2 kPanelTop{169, 375};
constexpr int kPanelTopZ = 19;
constexpr Vec2 kPinchHint{598, 616};
constexpr int kPinchHintZ = 19;
constexpr int kColumnZ = 11;
constexpr engine::Size kColumnView{100, 470};
// The button count times kButtonStep: 8 × 105 = 840 here and 10 × 105 = 1050 for the choices. A
// new button or another step needs a new height, or the end of the column cannot be reached.
constexpr float kCategoryContentH = 840;
constexpr float kChoiceContentH = 1050;
constexpr Vec2 kCategoryColumn{60, 130};
constexpr Vec2 kChoiceColumn{180, 130};
constexpr float kButtonX = 50, kButtonFirstY = 50, kButtonStep = 105;
constexpr float kColumnScroll = 1.0f;  // seconds from the bottom end to the top end
// As long as kColumnScroll, so the choices accept taps when the opening scroll has ended.
constexpr float kEnableAfter = 1.0f;
// Longer than the one-second slide of the panel layer, so the columns appear on a panel that has
// come to rest.
constexpr float kPanelsAfter = 1.5f;

constexpr float kDoneY = 711, kDoneX = 950;
constexpr int kDoneZ = 100;
constexpr float kDonePulse = 0.05f;                    // half of the pulse's tenth, on each side
constexpr float kButtonSide = 100, kButtonGap = 10;    // the home and share buttons after Done
constexpr int kPanelZ = 100;

// Parking places, far outside the design area.
constexpr Vec2 kOutOfSight{10000, 10000};
constexpr Vec2 kHomeParked{1e8f, 1e8f};
constexpr Vec2 kDoneParked{1e6f, 1e6f};
constexpr Vec2 kPanelsParked{100000, 100000};

// --- touches -----------------------------------------------------------------------------------

constexpr float kEyeFollow = 0.006f;     // eyeball travel per point of finger offset
constexpr float kEyesFromX = 340;        // touches left of this (the panels) do not move the eyes
constexpr float kEyesHome = 0.2f;
// The scale a pinch can reach; a cap that has not been pinched keeps its own.
constexpr float kCapMinScale = 0.5f, kCapMaxScale = 1.5f;
constexpr float kPinchDeadSpread = 0.2f;  // fingers this close (or closer) shrink the cap at once

// --- voices ------------------------------------------------------------------------------------

// Cheering lines by random value; null is the one silent value of its table.
constexpr const char* kHairAndBrowLines[10] = {
    "BEAUTIFUL.mp3",
    "GOOD JOB .mp3",
    "GREAT STYLE .mp3",
    "HMM THAT'S WONDERFUL .mp3",
    "I AM LOVING IT .mp3",
    "I LOVE THAT COLOR .mp3",
    "IT'S SO LOVELY .mp3",
    nullptr,
    "SUPERB.mp3",
    "THAT'S PRETTY.mp3",
};
// The size must equal the divisor used for this table in apprication (4 here, 10 for the other
// two).
constexpr const char* kHandLines[4] = {
    "GOOD JOB .mp3",
    "HEY I LIKE THIS 1 .mp3",
    "HMM THAT'S WONDERFUL .mp3",
    "SUPERB.mp3",
};
constexpr const char* kClothesLines[10] = {
    "AHA IT MATCHES SO WELL .mp3",
    "BEAUTIFUL.mp3",
    "GOOD JOB .mp3",
    "HEY I LIKE THIS 1 .mp3",
    "HEY IT FITS ME SO WELL .mp3",
    "HMM THAT'S WONDERFUL .mp3",
    "I AM LOVING IT .mp3",
    "IT'S SO LOVELY .mp3",
    "SUPERB.mp3",
    "THAT'S PRETTY.mp3",
};

constexpr const char* kOpeningLine = "TIME TO DRESS UP NOW.mp3";
constexpr const char* kReadyLine = "HEY I AM READY O GO TO THE FARM NOW .mp3";
constexpr const char* kTapSound = "Tap button.mp3";
constexpr const char* kSparkleSound = "dress up sparkle.mp3";
constexpr const char* kSparkles = "eventPartical1.plist";
constexpr int kSparklesZ = 10000;

// The pattern must contain exactly one %d. A name longer than 63 characters is cut off, not
// written past the buffer.
std::string format(const char* pattern, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a);
    return buf;
}
std::string wornPicture(int c, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "dressup_char_item%d_%d.png", c, n);
    return buf;
}

engine::Action* pulse(float duration, float to, float back) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(duration, to), engine::ScaleTo::create(duration, back)));
}

// A sender that is not a node gives 0; callers pass the result through validCategory or
// validChoice before using it as an index.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : 0;
}

}  // namespace

bool DressupView::init() {
    if (!engine::Layer::init()) return false;
    openActivityScreen(kViewNo, true);  // multitouch on: the cap takes two fingers; no screen switches it off again
    touchMode = 1;

    buildRoom();
    buildGirl();
    buildPanels();

    currentCategory = 1;
    scheduleOnce(&DressupView::scroll_First_Time, kPanelsAfter);
    schedule(&DressupView::Check_Dressup_Done, 0);
    schedule(&DressupView::Random_Effect_onToy, 5.0f);
    engine::AudioEngine::instance().playEffect(kOpeningLine);
    leftEyeHome = leftEye->getPosition();
    rightEyeHome = rightEye->getPosition();

    // Scale timers, the panel in setting1 (its buttons hidden), the wide-phone shift, the home button.
    finishActivityScreen(kViewNo, kPanelZ);
    for (engine::Node* n : getChildren()) {
        auto* menu = dynamic_cast<engine::Menu*>(n);
        if (menu && menu != doneMenu && menu->getChildByTag(SettingPanel::kTagHome)) homeMenu = menu;
    }
    // Done stands inside the screen's right edge, pulse and all, as the next arrow does (the
    // wide phone's shift would push it past the edge), once the layer has its place.
    scheduleOnce([this](float) { screen::keepInSight(doneMenu, doneItem, kDonePulse); }, 0, "done in sight");
    // The shared picture shows the dressed girl alone: no dressing panels, no Done.
    if (SettingPanel* panel = activities::panelHandle(kViewNo)) panel->leaveOutOfPictures({panelLayer, doneMenu});
    return true;
}

void DressupView::buildRoom() {
    background = engine::Sprite::create(isIphone5 ? "dressup_bg_iphone5.png" : "dressup_bg_ipad.png");
    background->setPosition(kCentre);
    addChild(background);
    auto* carpet = engine::Sprite::create("dressup_bg_carpet.png");
    carpet->setPosition(kCarpet);
    addChild(carpet);
    for (int i = 1; i <= 4; ++i) {
        toys[i] = engine::Sprite::create(format("dressup_bg_toy%d.png", i));
        toys[i]->setPosition(kToys[i]);
        addChild(toys[i]);
    }
    horse = engine::Sprite::create("dressup_bg_horse1.png");
    horse->setPosition(kHorse);
    addChild(horse);
    // Frames 1 to 5 at 0.2 s each, with half a second of rest before every round.
    std::vector<std::string> rocking;
    for (int i = 1; i <= 5; ++i) rocking.push_back(format("dressup_bg_horse%d.png", i));
    horse->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Animate::create(rocking, 0.2f, false))));
}

void DressupView::buildGirl() {
    charLayer = engine::Layer::create();
    charLayer->setPosition(0, 0);
    if (isIphone5) charLayer->setScaleY(kWideCharacterScaleY);
    addChild(charLayer);
    auto put = [this](const std::string& image, Vec2 at, int z = 0) {
        auto* s = engine::Sprite::create(image);
        s->setPosition(at);
        charLayer->addChild(s, z);
        return s;
    };
    girl = put("dressup_char.png", kGirl);
    put("dressup_chareye_iner_whitepart_l.png", kEyeWhiteL);
    put("dressup_chareye_iner_whitepart_r.png", kEyeWhiteR);
    leftEye = put("dressup_chareye-ball_left.png", kEyeBallL);
    rightEye = put("dressup_chareye-ball_right.png", kEyeBallR);
    eyelids = put("dressup_chareye_blink_1.png", kEyelids);
    eyelids->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Animate::create({"dressup_chareye_blink_1.png", "dressup_chareye_blink_2.png", "dressup_chareye_blink_1.png"},
                                0.1f, false),
        engine::DelayTime::create(3.0f))));

    for (int c = 1; c <= kCategories; ++c) {
        auto* p = engine::Sprite::create(wornPicture(c, kNothingWorn));
        p->setPosition(kCategoryTable[c].worn);
        p->setTag(kNothingWorn);
        if (c == kCap) addChild(p, kCapZ);  // the cap moves over the whole screen, not with the girl
        else charLayer->addChild(p, kCategoryTable[c].z);
        parts[c] = p;
    }
    secondEyebrow = put(wornPicture(kEyebrows, kNothingWorn), kSecondEyebrow, kCategoryTable[kEyebrows].z);
    secondEyebrow->setFlippedX(true);
    secondEyebrow->setTag(kNothingWorn);

    // Keyboard and switch play: once a cap is worn a press takes it, the highlight goes over the
    // girl's head and the rocking horse, and a press puts the cap there (the finger carries it).
    headSpot = engine::Node::create();
    headSpot->setAnchorPoint({0.5f, 0.5f});
    headSpot->setContentSize(kCapSpot);
    headSpot->setPosition(kCategoryTable[kCap].worn);
    addChild(headSpot);
    engine::focus().add(parts[kCap], {.group = engine::kPlayGroup,
                                      .available = [this] { return isTouchEnabled() && cap()->getTag() != kNothingWorn; },
                                      .carry = true,
                                      .drops = [this] { return std::vector<engine::Node*>{headSpot, horse}; }});
}

void DressupView::buildPanels() {
    panelLayer = engine::Layer::create();
    // Starts 500 points to the left, outside the screen, and slides in over one second.
    panelLayer->setPosition(kPanelsFrom, 0);
    if (isIphone5) panelLayer->setScaleY(kWidePanelScaleY);
    addChild(panelLayer, kPanelLayerZ);
    panelLayer->runAction(engine::MoveTo::create(1.0f, {0, 0}));
    panelBack = engine::Sprite::create("dressup_bg_panel_back.png");
    panelBack->setPosition(kPanelBack);
    panelLayer->addChild(panelBack);
    panelTop = engine::Sprite::create("dressup_bg_panel_top.png");
    panelTop->setPosition(kPanelTop);
    panelLayer->addChild(panelTop, kPanelTopZ);

    pinch = engine::Sprite::create("pinch_indication.png");
    pinch->setPosition(kPinchHint);
    // Stays hidden until a cap is put on for the first time.
    pinch->setVisible(false);
    addChild(pinch, kPinchHintZ);

    doneItem = engine::MenuItemImage::create("done.png", "done.png", [this](engine::Ref* s) { Done_Action(s); });
    // This is also the low end of the pulse that Check_Dressup_Done starts, so the two must be
    // changed together.
    doneItem->setScale(isIphone5 ? 1.2f : 1.0f);
    doneMenu = engine::Menu::create({doneItem});
    doneMenu->setPosition(kDoneX + I5_Width, kDoneY);
    addChild(doneMenu, kDoneZ);
}

// --- the two columns ---------------------------------------------------------------------------

void DressupView::scroll_First_Time(float) {
    categoryPanel = engine::ScrollView::create(kColumnView);
    categoryPanel->setDirection(engine::ScrollView::Direction::Vertical);
    categoryPanel->setContentSize({kColumnView.width, kCategoryContentH});
    categoryPanel->setPosition(kCategoryColumn);
    panelLayer->addChild(categoryPanel, kColumnZ);
    // Counted down because y grows upwards: category 8 lands at y 50 and category 1 at 50 + 105 ×
    // 7 = 785, the top of the column.
    for (int c = kCategories; c >= 1; --c) {
        const std::string image = format("dressup_mainbutton_%d.png", c);
        auto* button =
            engine::MenuItemImage::create(image, image, [this](engine::Ref* s) { fetch_button_touched_tag(s); });
        button->setTag(c);
        categoryButtons[c] = button;
        categoryMenus[c] = TouchBeganMenu::btnAdd(categoryPanel->getContainer(), kButtonX,
                                                  kButtonFirstY + kButtonStep * float(kCategories - c), button);
    }
    // Shown from its bottom end, then scrolled up to category 1.
    categoryPanel->setContentOffset({0, 0});
    // The top end is view height minus content height: 470 − 840 = −370.
    categoryPanel->setContentOffsetInDuration({0, kColumnView.height - kCategoryContentH}, kColumnScroll);
    buildChoicePanel();
}

void DressupView::buildChoicePanel() {
    choicePanel = engine::ScrollView::create(kColumnView);
    choicePanel->setDirection(engine::ScrollView::Direction::Vertical);
    choicePanel->setContentSize({kColumnView.width, kChoiceContentH});
    choicePanel->setPosition(kChoiceColumn);
    choicePanel->setTouchEnabled(false);  // until enableButton
    panelLayer->addChild(choicePanel, kColumnZ);
    for (int n = kChoices; n >= 1; --n) {
        auto* button = engine::MenuItemImage::create("dressup_bg_button.png", "dressup_bg_button.png",
                                                     [this](engine::Ref* s) { Scroll_Obj_Selected(s); });
        button->setTag(n);
        button->setEnabled(false);
        auto* icon = engine::Sprite::create(format(kCategoryTable[currentCategory].icon, n));
        const engine::Size& size = button->getContentSize();
        icon->setPosition(size.width / 2, size.height / 2);
        button->addChild(icon, 1);
        choiceButtons[n] = button;
        choiceIcons[n] = icon;
        choiceMenus[n] = TouchBeganMenu::btnAdd(choicePanel->getContainer(), kButtonX,
                                                kButtonFirstY + kButtonStep * float(kChoices - n), button);
    }
    choicePanel->setContentOffset({0, 0});
    choicePanel->setContentOffsetInDuration({0, kColumnView.height - kChoiceContentH}, kColumnScroll);
    unschedule(&DressupView::enableButton);
    scheduleOnce(&DressupView::enableButton, kEnableAfter);
    // The panel's home button hides both columns as it leaves.
    if (SettingPanel* panel = activities::panelHandle(kViewNo)) panel->hideOnHome({categoryPanel, choicePanel});
}

void DressupView::enableButton(float) {
    // The pointer is null between the removal of one column and the building of the next.
    if (!choicePanel) return;
    choicePanel->setTouchEnabled(true);
    for (int n = 1; n <= kChoices; ++n) choiceButtons[n]->setEnabled(true);
}

void DressupView::fetch_button_touched_tag(engine::Ref* sender) {
    const int c = tagOf(sender);
    // A tap on the current category is ignored, so its column is not rebuilt and keeps its scroll
    // position.
    if (!validCategory(c) || c == currentCategory) return;
    // The hint is moved away but stays "visible". Scroll_Obj_Selected shows it only when it is not
    // visible, so once moved it does not come back.
    if (pinch->isVisible()) pinch->setPosition(kOutOfSight);
    engine::AudioEngine::instance().playEffect(kTapSound);
    // The button left behind keeps the size it has now.
    categoryButtons[currentCategory]->stopAllActions();
    categoryButtons[c]->runAction(pulse(0.5f, 0.9f, 1.0f));
    currentCategory = c;
    // The buttons and icons are children of this column, so their pointers are cleared along with
    // it and filled again by buildChoicePanel.
    panelLayer->removeChild(choicePanel);
    choicePanel = nullptr;
    choiceButtons.fill(nullptr);
    choiceIcons.fill(nullptr);
    choiceMenus.fill(nullptr);
    buildChoicePanel();
}

// --- wearing -----------------------------------------------------------------------------------

void DressupView::wear(int c, int n) {
    // A missing picture leaves the part empty (the texture cache logs its name once).
    parts[c]->setTexture(wornPicture(c, n));
    // The tag is the record of what is worn; Scroll_Obj_Selected compares it with the tapped
    // number.
    parts[c]->setTag(n);
    if (c == kEyebrows) {
        secondEyebrow->setTexture(wornPicture(c, n));
        secondEyebrow->setTag(n);
    }
}

void DressupView::Scroll_Obj_Selected(engine::Ref* sender) {
    const int n = tagOf(sender);
    const int c = currentCategory;
    if (!validChoice(n)) return;
    // Marked before the take-off branch and not cleared there: a category counts as used even if
    // its part is taken off again.
    categoryUsed[c] = 1;
    if (auto* button = dynamic_cast<engine::Node*>(sender))
        button->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.9f), engine::ScaleTo::create(0.2f, 1.0f)));
    // Taking off returns early, without praise, sparkles or sound.
    if (parts[c]->getTag() == n) {  // the worn choice again: take it off
        wear(c, kNothingWorn);
        return;
    }
    apprication();
    wear(c, n);
    // The test keeps a hint that was already shown, or moved away, as it is.
    if (c == kCap && !pinch->isVisible()) pinch->setVisible(true);
    sparkleAt(parts[c]);
    engine::AudioEngine::instance().playEffect(kSparkleSound);
}

void DressupView::sparkleAt(engine::Sprite* on) {
    auto* sparkles = engine::ParticleSystem::create(kSparkles);
    // The part's place on the screen layer (parts in the character layer follow its wide-phone stretch).
    sparkles->setPosition(convertToNodeSpace(on->getParent()->convertToWorldSpace(on->getPosition())));
    // Finished bursts remove themselves; nothing else keeps a pointer to them.
    sparkles->setAutoRemoveOnFinish(true);  // a short burst; a busy child must not pile them up
    addChild(sparkles, kSparklesZ);
    sparkles->resetSystem();
}

void DressupView::apprication() {
    ++voiceCounter;
    // Speaks on every third item put on: calls 3, 6, 9 and so on.
    if (voiceCounter % 3 != 0) return;
    // Reached on multiples of three only, so the first value above 99 is 102. Restarting from 0
    // there keeps the rhythm, with the next line at 3.
    if (voiceCounter > 99) voiceCounter = 0;
    const uint32_t r = pennyfield::randomValue();
    const char* line = nullptr;
    // The tables have different lengths, so each case has its own divisor. For hair and eyebrows a
    // remainder of 7 picks the null entry and nothing is said.
    switch (currentCategory) {
        case 1:
        case kEyebrows: line = kHairAndBrowLines[r % 10]; break;
        case 2: line = kHandLines[r % 4]; break;
        default: line = kClothesLines[r % 10]; break;
    }
    if (line) engine::AudioEngine::instance().playEffect(line);
}

// --- the room's life ---------------------------------------------------------------------------

void DressupView::Random_Effect_onToy(float) {
    // The remainder 0 to 3 plus 1 gives toys 1 to 4 and skips the empty entry 0.
    engine::Sprite* t = toys[pennyfield::randomValue() % 4 + 1];
    // A second draw chooses between two small hops on the spot and a wobble.
    if (pennyfield::randomValue() % 2 == 1) {
        t->runAction(engine::JumpTo::create(0.5f, t->getPosition(), 10, 2));
        return;
    }
    // The middle steps give x and y separately, so the toy is narrowed and flattened in turn. The
    // last step returns both to 1.0, so repeated wobbles leave no distortion.
    t->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.85f), engine::ScaleTo::create(0.2f, 1.0f, 0.85f),
                                          engine::ScaleTo::create(0.2f, 0.85f, 1.0f), engine::ScaleTo::create(0.2f, 1.0f, 0.85f),
                                          engine::ScaleTo::create(0.2f, 1.0f)));
}

void DressupView::Check_Dressup_Done(float) {
    // Runs on a timer and leaves at the first unused category. The button therefore starts to
    // pulse only after something has been tapped in each of them.
    for (int c = 1; c <= kCategories; ++c)
        if (!categoryUsed[c]) return;
    doneItem->stopAllActions();
    doneItem->runAction(isIphone5 ? pulse(0.3f, 1.3f, 1.2f) : pulse(0.3f, 1.1f, 1.0f));
    // Once the pulse runs the check stops itself, otherwise it would restart the animation on
    // every call.
    unschedule(&DressupView::Check_Dressup_Done);
}

void DressupView::Done_Action(engine::Ref*) {
    dressingDone = true;
    pinch->setVisible(false);
    if (homeMenu) homeMenu->setPosition(kHomeParked);
    demoClass::ShowFullScreenAd();
    setTouchEnabled(false);
    // A finger still on the cap will not be heard of again: let go of it now.
    releaseCap();
    // Done before the columns came: they never come.
    unschedule(&DressupView::scroll_First_Time);
    auto& audio = engine::AudioEngine::instance();
    audio.playEffect(kReadyLine);
    audio.playEffect(kTapSound);
    doneMenu->setPosition(kDoneParked);

    if (SettingPanel* panel = activities::panelHandle(kViewNo)) {
        for (engine::MenuItem* b : {panel->gearItem, panel->homeItem, panel->musicItem, panel->effectsItem, panel->shareItem})
            b->setPosition(kOutOfSight);
        // Home 10 points in from the screen's left edge and share 10 points beside it (the screen
        // layer stands I5_Width to the right on a wide phone): side by side, whole and apart.
        const float scale = isIphone5 ? 1.2f : 1.0f;
        const float width = std::max(kButtonSide, panel->homeItem->getContentSize().width) * scale;
        const float y = std::min(kDoneY, engine::Director::instance().getWinSize().height - width / 2);  // whole below the top
        const Vec2 homeTo(kButtonGap + width / 2 - I5_Width, y);
        const Vec2 shareTo(homeTo.x + width + kButtonGap, y);
        for (auto [b, to] : {std::pair{panel->homeItem, homeTo}, std::pair{panel->shareItem, shareTo}}) {
            b->setPosition(-250, kDoneY);
            b->setEnabled(true);
            b->stopAllActions();
            b->setScale(scale);
            b->runAction(engine::MoveTo::create(0.5f, to));
        }
    }
    for (engine::Node* n : std::initializer_list<engine::Node*>{panelBack, panelTop, categoryPanel, choicePanel})
        if (n) n->setPosition(kPanelsParked);
}

// --- touches: the eyes follow the finger, the cap is dragged, pinched and turned -----------------

void DressupView::eyesFollow(Vec2 p, Vec2 reference) {
    if (p.x < kEyesFromX) return;
    // A finger 100 points to the right of the reference moves both eyeballs 0.6 points to the
    // right of their rest positions.
    const Vec2 offset = (p - reference) * kEyeFollow;
    leftEye->setPosition(leftEyeHome + offset);
    rightEye->setPosition(rightEyeHome + offset);
}

void DressupView::twoFingerCap(const engine::TouchSet& touches, bool resize) {
    engine::Sprite* c = cap();
    // Needs at least two touches; both callers check for exactly two.
    const Vec2 a = local(touches[0]->getLocation()), b = local(touches[1]->getLocation());
    if (resize) {
        const float now = a.distance(b);
        const float before = local(touches[0]->getPreviousLocation()).distance(local(touches[1]->getPreviousLocation()));
        // The scale follows the ratio of the finger spreads: from 100 to 120 points gives 1.2, so
        // a cap at 1.0 goes to 1.2. A spread at or near zero gives factor 0 instead of a division
        // by zero, and the clamp turns that into the minimum of 0.5.
        const float factor = (now <= kPinchDeadSpread || before <= kPinchDeadSpread) ? 0.0f : now / before;
        c->setScale(std::clamp(c->getScaleX() * factor, kCapMinScale, kCapMaxScale));
    }
    // The angle is that of the line between the fingers, set outright and not added to the earlier
    // rotation. Level fingers give 0, a second finger 45 degrees above the first gives −45.
    c->setRotation(-float(std::atan2(b.y - a.y, b.x - a.x) * 180 / std::numbers::pi));
    c->setPosition((a + b) * 0.5f);
}

void DressupView::onTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    lastTouchPoint = local(touches.front()->getLocation());
    const engine::Size& design = My_ScreenSize;
    eyesFollow(lastTouchPoint, {design.width / 2, design.height / 2.5f});
    // A touch off the cap, or a further finger while it is held, moves the eyes but does not start
    // a new grab.
    if (capGrabbed != 0 || !cap()->getBoundingBox().containsPoint(lastTouchPoint)) return;
    if (pinch->isVisible()) pinch->setPosition(kOutOfSight);
    capGrabbed = 1;
    // Two fingers landing together turn and place the cap at once. The size waits for the first
    // move, when there is an earlier spread to compare with.
    if (touches.size() == 2) {
        touchMode = 2;
        twoFingerCap(touches, false);
    }
}

void DressupView::onTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    lastTouchPoint = local(touches.front()->getLocation());
    const engine::Size& design = My_ScreenSize;
    eyesFollow(lastTouchPoint, {design.width / 2, design.height / 1.2f});
    // A third finger makes the cap sit still for that move.
    if (capGrabbed != 1 || touches.size() > 2) return;
    if (touches.size() == 2) {
        // Stays 2 until releaseCap, so a one-finger move after a pinch does not make the cap jump
        // to that finger.
        touchMode = 2;
        twoFingerCap(touches, true);
    }
    if (touchMode == 1) {
        // Raised on the first drag move, not on the touch itself; releaseCap lowers it again.
        cap()->setLocalZOrder(kCapDraggedZ);
        cap()->setPosition(lastTouchPoint);
    }
}

void DressupView::onTouchesEnded(const engine::TouchSet& touches) {
    if (!touches.empty()) lastTouchPoint = local(touches.front()->getLocation());
    // An earlier return that is still running is stopped, so two moves do not pull at the same
    // eye.
    for (engine::Sprite* eye : {leftEye, rightEye}) eye->stopAllActions();
    leftEye->runAction(engine::MoveTo::create(kEyesHome, leftEyeHome));
    rightEye->runAction(engine::MoveTo::create(kEyesHome, rightEyeHome));
    // Any finger lifted lets go of the cap, even if another is still down; holding it again takes
    // a new touch on it.
    releaseCap();
}

// Only the grab, the mode and the stacking are reset. The cap keeps the place, size and angle it
// was given.
void DressupView::releaseCap() {
    capGrabbed = 0;
    touchMode = 1;
    cap()->setLocalZOrder(kCapZ);
}

// Its row: the girl's house below the tractor's field; the cap takes two fingers.
PENNYFIELD_ACTIVITY(DressupView, {.viewNo = DressupView::kViewNo,
                                  .station = {.image = "LEVEL_SCREEN_Dressup_house.png",
                                              .pos = {1625, 332},
                                              .hitArea = {1485, 202, 280, 196},
                                              .drawnAfter = activities::MapScenery::HenYard},
                                  .panelName = "setting1",
                                  .mapReturn = activities::MapReturn::RightPart,
                                  .reportsAnalytics = true,
                                  .multiTouch = true});
