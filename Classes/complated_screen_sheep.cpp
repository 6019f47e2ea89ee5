/*
 * Builds a celebration screen of a meadow, drifting clouds, three sheep, a rising title and an
 * arrow button, then leaves it to repeating actions and timers. init() lays things out in 1024 x
 * 768 design points and calls buildSheep() for each sheep with its own scale and offset.
 * buildSheep() fills a SheepGroup, whose eyelid pointers the three timers later hand to blink().
 * The arrow belongs to the settings panel, so it can be adjusted only after finishScreen() has
 * run.
 */
#include "complated_screen_sheep.h"

#include "GoogleAnalytics.h"
#include "MultiLanguage.h"
#include "SheepLook.h"
#include "SettingPanel.h"
#include "engine/action/Actions.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using engine::Vec2;

using screen::at;
using screen::factorMean;
using screen::factorX;
using screen::factorY;

// The three sheep: each a full-screen group layer, scaled (mirrored for the second) and moved.
struct GroupPlace {
    float scaleX, scaleY;
    Vec2 pos;
};
// The scale applies to the whole group layer, so each sheep is drawn at half size and the negative
// x of the second mirrors its body, face and head rocking together.
constexpr GroupPlace kGroups[3] = {{0.5f, 0.5f, {250, -50}}, {-0.5f, 0.5f, {-250, -50}}, {0.5f, 0.5f, {0, -150}}};

// A sprite on a face, in the face's content space (x from the centre, or from the right edge).
struct FacePart {
    const char* image;
    // On a face 200 wide, dx -60 gives x = 100 - 60 = 40; with fromRight, the right ear's 40 gives
    // 200 + 40 = 240, past the edge of the face.
    float dx, dy;
    int z;
    bool anchorTop = false;
    bool fromRight = false;
};
// Stacking follows the z column, not the order of the rows: ears 30, eye whites 40, eyeballs 45,
// then the lips at 54 from buildSheep(), the nose 55 and the eyelids 60 in front.
constexpr FacePart kFaceParts[] = {
    {"SHEEP_VIEW_Sheep_eye_white_L.png", -60, 57, 40},
    {"SHEEP_VIEW_Sheep_eye_white_R.png", 37, 35, 40},
    {"SHEEP_VIEW_Sheep_eye_ball_L.png", -60, 57, 45},
    {"SHEEP_VIEW_Sheep_eye_ball_R.png", 37, 35, 45},
    {"SHEEP_VIEW_Sheep_nose.png", -28, 0, 55},
    {"SHEEP_VIEW_Sheep_ear_L.png", -90, 50, 30},
    {"SHEEP_VIEW_Sheep_ear_R.png", 40, 20, 30, false, true},
};
// Anchored at the top, so the point is the lid's upper edge and the lid hangs down over the eye.
constexpr FacePart kEyelidL{"SHEEP_VIEW_eye_L_0.png", -62, 88, 60, true};
constexpr FacePart kEyelidR{"SHEEP_VIEW_eye_R_0.png", 37, 73, 60, true};


constexpr Vec2 kBodyPos{570, 440};
constexpr Vec2 kFacePos{400, 456};

// A uniform random number in [0, 1).
float unit() { return float(double(pennyfield::randomValue()) / 4294967296.0); }

}  // namespace

bool complated_screen_sheep::init() {
    if (!engine::Layer::init()) return false;
    GoogleAnalytics::sendScreen(screen::analyticsName(className()));
    setKeypadEnabled(false);
    setTouchEnabled(true);
    const float sx = factorX(), sy = factorY(), s = factorMean();
    // Has to be read before I5_Width is overwritten below; it is added, unscaled, to the arrow's x
    // near the end.
    const int arrowShift = I5_Width;  // the shift as the shearing scene left it

    const bool wide = isIphone5;
    I5_Width = wide ? 44 : 0;
    auto place = [&](const std::string& image, Vec2 p, int z = 0) { return sheeplook::place(this, image, p.x, p.y, z); };
    const sheeplook::Meadow meadow = sheeplook::addMeadow(this, wide);
    sky_ = meadow.sky;
    bg_ = meadow.ground;

    for (auto& cloud : clouds_) {
        cloud = place("HarvestView_cloud0" + std::to_string(pennyfield::randomValue() % 3 + 1) + ".png", {10000, 10000});
        cloud->setPosition(10000, 10000);
        // Drawn once per cloud, so every round repeats the same wait (1 to 10 s), start height
        // (550 to 750), crossing time (15 to 20 s) and end height (650 to 750). With r1 = 27 the
        // wait is 27 % 10 + 1 = 8 s. Separate declarations fix the order of the draws, which C++
        // leaves open among function arguments.
        uint32_t r1 = pennyfield::randomValue(), r2 = pennyfield::randomValue(), r3 = pennyfield::randomValue(), r4 = pennyfield::randomValue();
        cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(float(r1 % 10 + 1)), engine::Place::create(at(-200, float(r2 % 201 + 550))),
            engine::MoveTo::create(float(r3 % 6 + 15), at(1500, float(r4 % 101 + 650))))));
    }

    house_ = place("SHEEP_VIEW_house.png", {47, 520});
    tree2_ = place("SHEEP_VIEW_tree02.png", {84, 442});
    tree1_ = place("SHEEP_VIEW_tree01.png", {957, 500});
    girl_ = place("SHEEP_VIEW_gril.png", {263, 354});

    for (int i = 0; i < 3; ++i) buildSheep(sheep_[i], kGroups[i].scaleX, kGroups[i].scaleY, kGroups[i].pos);
    schedule(&complated_screen_sheep::sheep_Eye_close, 5.0f);
    schedule(&complated_screen_sheep::sheep_Eye_close_2, 5.0f);
    schedule(&complated_screen_sheep::sheep_Eye_close_3, 5.0f);

    label_ = engine::Label::createWithTTF(QelMultiLanguageString("Awesome"), "arial", 50);
    label_->setScale(sx, sy);
    label_->setPosition(at(512, 0));
    screen::styleCelebrationTitle(label_);  // plain white vanished into the clouds
    addChild(label_, 20);
    label_->runAction(engine::Spawn::create(engine::ScaleTo::create(0.5f, s), engine::MoveTo::create(0.5f, at(512, 644))));

    for (auto& g : ground_) {
        const int k = int(pennyfield::randomValue() % 3 + 1);
        // These spread the pieces over x 200 to 800 and y 50 to 150: u = 0.5 gives x 500. Their z
        // of 10 puts them in front of the sheep (1) and behind the title (20).
        const float u = unit(), v = unit();
        g = place("partical0" + std::to_string(k) + ".png", {200 + 600 * u, 50 + 100 * v}, 10);
    }

    // Scale timers, the panel (other buttons hidden), the wide-phone shift and the home button.
    finishScreen(setting_complated_sheep, 1000, false);
    if (SettingPanel* panel = setting_complated_sheep.get(); panel && panel->nextMenu && panel->nextItem) {
        panel->nextMenu->setPosition(965 * sx + arrowShift, 711 * sy);
        // The arrow itself pulses (scaling its menu would move it about the screen).
        engine::Node* arrow = panel->nextItem;
        // For s = 1 the arrow pulses between 1.2 and 1.3 on a wide phone, and between 1.0 and 1.1
        // elsewhere.
        const float low = wide ? s * 1.2f : s, high = wide ? s * 1.3f : s * 1.1f;
        arrow->setScale(low);
        arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::ScaleTo::create(1, high), engine::DelayTime::create(0.001f), engine::ScaleTo::create(1, low),
            engine::DelayTime::create(0.001f))));
    }
    return true;
}

void complated_screen_sheep::buildSheep(SheepGroup& g, float scaleX, float scaleY, engine::Vec2 pos) {
    const float sx = factorX(), sy = factorY(), s = factorMean();
    g.group = engine::ColorLayer::create(engine::Color4B(100, 100, 100, 0), 1024 * sx, 768 * sy);
    g.group->setScale(scaleX, scaleY);
    g.group->setPosition(at(pos.x, pos.y));
    addChild(g.group, 1);

    auto* body = engine::Sprite::create("SHEEP_VIEW_Sheep_body.png");
    body->setPosition(at(kBodyPos.x, kBodyPos.y));
    body->setScale(s);
    g.group->addChild(body);

    g.face = engine::Sprite::create("SHEEP_VIEW_Sheep_Face.png");
    g.face->setPosition(at(kFacePos.x, kFacePos.y));
    g.face->setScale(s);
    // The head turns about a point 80% across the face, on the side towards the body, and not
    // about its middle.
    g.face->setAnchorPoint({0.8f, 0.5f});
    g.group->addChild(g.face, 50);
    g.face->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(2, 3), engine::RotateTo::create(2, -6))));

    for (const sheeplook::SheepLeg& leg : sheeplook::kLegs) {
        auto* sprite = engine::Sprite::create(leg.image);
        sprite->setScale(s);
        sprite->setPosition(body->getPositionX() + leg.dx * sx, body->getPositionY() + leg.dy * sy);
        g.group->addChild(sprite, leg.z);
    }

    // The parts are children of the face, so they rock and scale with it; their offsets are in its
    // unscaled content size and take no sx or sy.
    const float w = g.face->getContentSize().width, h = g.face->getContentSize().height;
    auto part = [&](const FacePart& p) {
        auto* sprite = engine::Sprite::create(p.image);
        if (p.anchorTop) sprite->setAnchorPoint({0.5f, 1.0f});
        sprite->setPosition(p.fromRight ? w + p.dx : w / 2 + p.dx, h / 2 + p.dy);
        g.face->addChild(sprite, p.z);
        return sprite;
    };
    for (const FacePart& p : kFaceParts) part(p);
    g.eyelid_left = part(kEyelidL);
    g.eyelid_right = part(kEyelidR);
    g.lips = engine::Sprite::create(sheeplook::lipsPicture(sheep_level_no));
    g.lips->setScale(0.5f);
    g.lips->setPosition(w / 2 - 30, h / 2 - 50);
    g.face->addChild(g.lips, 54);
    g.lips->setTexture("SHEEP_VIEW_Sheep_2_lips.png");
}

void complated_screen_sheep::blink(SheepGroup& g) {
    // The left lid answers for both, since buildSheep() sets the pair together; a group that is
    // not built yet is left alone.
    if (!g.eyelid_left) return;
    g.eyelid_left->runAction(engine::Animate::create(sheeplook::blinkFrames('L'), 0.05f, false));
    g.eyelid_right->runAction(engine::Animate::create(sheeplook::blinkFrames('R'), 0.05f, false));
}

// The timer passes a time and no index, so each sheep needs a method of its own.
void complated_screen_sheep::sheep_Eye_close(float) { blink(sheep_[0]); }
void complated_screen_sheep::sheep_Eye_close_2(float) { blink(sheep_[1]); }
void complated_screen_sheep::sheep_Eye_close_3(float) { blink(sheep_[2]); }

void complated_screen_sheep::onTouchesBegan(const engine::TouchSet& touches) {
    if (!touches.empty()) touch_point = convertToNodeSpace(touches.front()->getLocation());
}
void complated_screen_sheep::onTouchesMoved(const engine::TouchSet& touches) { onTouchesBegan(touches); }
void complated_screen_sheep::onTouchesEnded(const engine::TouchSet& touches) { onTouchesBegan(touches); }
