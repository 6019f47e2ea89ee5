#include "SHEEP_VIEW.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "SettingPanel.h"
#include "complated_screen_sheep.h"
#include "engine/director/FocusManager.h"
#include "engine/render/AlphaCells.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/TransitionRadial.h"

namespace {

using engine::Vec2;

// The 106 wool dots in design points (index 0 is dot 1); each sits 120 points lower on screen.
// Dots 1..96 lie on the body wool, 97..106 on the head wool.
constexpr Vec2 kDotTable[SHEEP_VIEW::kWoolDots] = {
    {261.35022f, 558.611755f}, {288.263458f, 589.578186f}, {326.201385f, 608.54718f}, {362.193787f, 617.545288f},
    {401.104492f, 609.519958f}, {431.098175f, 584.552246f}, {447.148834f, 546.614319f}, {435.151367f, 514.67511f},
    {455.093109f, 608.54718f}, {495.949341f, 609.519958f}, {533.887268f, 625.489563f}, {577.823914f, 635.460388f},
    {616.734619f, 643.485779f}, {634.730835f, 659.455322f}, {659.698547f, 638.459778f}, {688.719421f, 615.518677f},
    {719.685852f, 591.523743f}, {749.517395f, 564.610535f}, {779.511108f, 535.670654f}, {814.530701f, 524.645996f},
    {832.526917f, 495.706146f}, {813.557922f, 461.821411f}, {785.509827f, 439.853058f}, {765.568054f, 406.860046f},
    {778.53833f, 377.920197f}, {750.652283f, 359.924011f}, {725.684631f, 335.037354f}, {686.773926f, 348.007599f},
    {657.752991f, 343.954407f}, {621.76062f, 349.953125f}, {584.957581f, 357.978455f}, {547.019653f, 354.979095f},
    {515.080444f, 346.953766f}, {478.115265f, 354.979095f}, {443.095642f, 368.922089f}, {423.1539f, 388.944916f},
    {434.178589f, 420.884094f}, {467.090576f, 402.887909f}, {493.031036f, 382.946167f}, {506.97403f, 416.830902f},
    {529.023438f, 386.918304f}, {538.913208f, 441.798615f}, {552.856262f, 411.886017f}, {572.960083f, 383.918945f},
    {611.870789f, 391.944275f}, {648.835999f, 381.892334f}, {687.746704f, 379.946808f}, {720.65863f, 374.920837f},
    {742.708069f, 403.860657f}, {744.653564f, 442.852448f}, {766.540833f, 474.791626f}, {793.454102f, 494.733368f},
    {756.651062f, 503.731476f}, {736.54718f, 530.644714f}, {708.661194f, 549.613708f}, {679.640259f, 575.554138f},
    {650.781494f, 596.549744f}, {621.76062f, 614.545898f}, {587.875854f, 596.549744f}, {564.853699f, 594.523132f},
    {532.91449f, 584.552246f}, {498.057007f, 570.609253f}, {471.954407f, 574.58136f}, {480.060791f, 536.643433f},
    {468.063324f, 502.677643f}, {506.97403f, 512.729553f}, {524.970215f, 541.669434f}, {556.909424f, 552.613037f},
    {589.821411f, 559.584534f}, {618.842285f, 570.609253f}, {653.699829f, 552.613037f}, {683.693481f, 531.698547f},
    {708.661194f, 501.704865f}, {727.630127f, 476.737183f}, {711.741638f, 442.852448f}, {704.770081f, 412.858765f},
    {667.804932f, 416.830902f}, {678.667542f, 441.798615f}, {684.66626f, 465.793549f}, {671.695984f, 489.707397f},
    {646.728333f, 509.730194f}, {618.842285f, 526.672607f}, {576.851196f, 519.70105f}, {560.962646f, 507.703613f},
    {542.966431f, 494.733368f}, {543.939209f, 466.766296f}, {574.90564f, 475.764404f}, {599.873352f, 493.76062f},
    {627.759338f, 473.737823f}, {647.70105f, 465.793549f}, {641.864441f, 426.882843f}, {607.817627f, 420.884094f},
    {582.849915f, 420.884094f}, {566.961365f, 440.825836f}, {591.929077f, 450.796692f}, {614.789124f, 453.796082f},
    {289.398346f, 541.669434f}, {325.228638f, 541.669434f}, {358.140594f, 540.615601f}, {383.108307f, 533.644104f},
    {405.157684f, 528.699158f}, {415.047485f, 551.640259f}, {390.079803f, 565.583252f}, {370.138062f, 584.552246f},
    {346.143127f, 570.609253f}, {313.231171f, 573.608643f},
};
constexpr float kDotDrop = 120;

// A sprite on the face, in the face's content space: offsets from its centre unless fromRight.
struct FacePart {
    const char* image;
    float dx, dy;
    int z;
    // When set, the sprite hangs from the middle of its top edge, so its y is where that edge
    // sits. The eyelids use this.
    bool anchorTop = false;
    // Measures x from the face's right edge: the right ear with dx 40 lands at w + 40, whereas an
    // unflagged part with dx 40 would land at w / 2 + 40.
    bool fromRight = false;  // x is w + dx
};
// Eye whites and eyeballs keep their order with the eyeball homes below.
constexpr FacePart kEyeWhiteL{"SHEEP_VIEW_Sheep_eye_white_L.png", -60, 57, -40};
constexpr FacePart kEyeWhiteR{"SHEEP_VIEW_Sheep_eye_white_R.png", 37, 35, -40};
// One z step above the whites at -40, so the pupils sort over them; the lids at 60 sort over the
// nose at 55 and the lips at 54.
constexpr FacePart kEyeBallL{"SHEEP_VIEW_Sheep_eye_ball_L.png", -60, 57, -39};
constexpr FacePart kEyeBallR{"SHEEP_VIEW_Sheep_eye_ball_R.png", 37, 35, -39};
constexpr FacePart kEyelidL{"SHEEP_VIEW_eye_L_0.png", -60, 89, 60, true};
constexpr FacePart kEyelidR{"SHEEP_VIEW_eye_R_0.png", 37, 73, 60, true};
constexpr FacePart kNose{"SHEEP_VIEW_Sheep_nose.png", -28, 0, 55};
constexpr FacePart kEarL{"SHEEP_VIEW_Sheep_ear_L.png", -90, 50, -41};
constexpr FacePart kEarR{"SHEEP_VIEW_Sheep_ear_R.png", 40, 20, 30, false, true};
constexpr Vec2 kLips{-30, -50};
constexpr int kLipsZ = 54;


constexpr Vec2 kBodyPos{570, 360};
constexpr Vec2 kBodyWoolPos{620, 420};
constexpr Vec2 kFacePos{400, 376};
constexpr Vec2 kShaverStart{1100, 208}, kShaverRest{895, 208}, kShaverGone{1500, 208};
constexpr Vec2 kBrushOffset{-120, 92};  // the blade sits up and left of the finger
constexpr float kShaverLowest = 110;    // below this the shaver keeps its height
constexpr Vec2 kParked{1000000, 1000000};
constexpr float kWoolMargin = 2;  // clear pixels round the wool in its pictures

constexpr const char* kBodyWool = "SHEEP_VIEW_body_hair.png";
constexpr const char* kHeadWool = "SHEEP_VIEW_head_hair.png";
constexpr const char* kHappyLips = "SHEEP_VIEW_Sheep_1_lips.png";
constexpr const char* kNormalLips = "SHEEP_VIEW_Sheep_2_lips.png";
constexpr const char* kWieredLips = "SHEEP_VIEW_Sheep_3_lips.png";

// Screen factors of the design size.
using screen::at;
using screen::factorMean;
using screen::factorX;
using screen::factorY;


// The layer box of the wool's pixels that are not clear, found from its picture's cells (squares
// of texels known to be clear or not), or nothing when they are not known (no drawing backend).
std::optional<engine::Rect> coveredBox(engine::Sprite* wool) {
    const std::shared_ptr<engine::Texture>& tex = wool->getTexture();
    if (!tex || wool->isFlippedX() || wool->isFlippedY()) return std::nullopt;
    engine::Director::instance().getTextureCache().makeReady(tex.get());
    const engine::Texture* page = tex->page();
    const engine::AlphaCells* cells = tex->pageCells();
    if (!cells) return std::nullopt;
    // The sprite's rectangle on its page, in texels from the page's top left.
    const engine::Texture::UVMap m = tex->uvMap();
    const engine::Rect r = wool->getTextureRect();
    const float fx = m.u0 * float(page->width()) + r.getMinX(), fy = m.v0 * float(page->height()) + r.getMinY();
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const int x1 = int(std::ceil(fx + r.size.width)), y1 = int(std::ceil(fy + r.size.height));
    const int C = engine::AlphaCells::kCell;
    int left = x1, right = x0, top = y1, bottom = y0;
    for (int row = std::max(0, y0 / C); row < cells->rows && row * C < y1; ++row)
        for (int col = std::max(0, x0 / C); col < cells->cols && col * C < x1; ++col) {
            if (cells->at(col, row) == engine::AlphaCells::Clear) continue;
            left = std::min(left, std::max(x0, col * C)), right = std::max(right, std::min(x1, (col + 1) * C));
            top = std::min(top, std::max(y0, row * C)), bottom = std::max(bottom, std::min(y1, (row + 1) * C));
        }
    if (right <= left || bottom <= top) return std::nullopt;
    // Back into the sprite's points (y up), then onto the layer.
    const float h = r.size.height;
    const engine::Rect local(float(left) - fx, h - (float(bottom) - fy), float(right - left), float(bottom - top));
    return wool->nodeToParentTransform().applyRect(local);
}

// Plays a, then b, and starts over. The swings and pulses here pass two opposite targets, so each
// round begins where the last one ended.
engine::Action* forever(engine::FiniteTimeAction* a, engine::FiniteTimeAction* b) {
    return engine::RepeatForever::create(engine::Sequence::create(a, b));
}

}  // namespace

bool SHEEP_VIEW::init() {
    if (!engine::Layer::init()) return false;
    openActivityScreen(kViewNo, true);
    particle_allowed = true;
    I5_Width = 0;

    // The wool is drawn into its pictures while the screen is built: its two pictures are asked
    // for first, so the loader decodes them while the rest is built.
    for (const char* wool : {kBodyWool, kHeadWool}) engine::Director::instance().getTextureCache().addImage(wool);
    buildDecoration();
    buildFace();
    buildWool();

    shaver_ = engine::Sprite::create("SHEEP_VIEW_shaver_1.png");
    shaver_->setPosition(at(kShaverStart));
    shaver_->setScale(factorX(), factorY());
    shaver_->setAnchorPoint({0.85f, 0.3f});
    addChild(shaver_, 100);
    // Keyboard and switch play: a press takes the shaver, which then travels over the wool left
    // until the sheep is done or the next press puts it down.
    engine::focus().add(shaver_, {.group = engine::kPlayGroup,
                                  .available = [this] { return isTouchEnabled() && !finished_; },
                                  .carry = true,
                                  .route = [this] {
                                      std::vector<Vec2> wool;
                                      if (finished_ || !is_shaving) return wool;
                                      for (int n = 1; n <= total_dots; ++n)
                                          if (!dot_visited[n]) wool.push_back(engine::worldCentre(dot_sprites[n]));
                                      return engine::routeOver(engine::focus().finger(),
                                                               engine::worldCentre(body_brush), wool);
                                  }});
    shaver_->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(1.0f, at(kShaverRest))));

    buildDots();

    shaver_->runAction(forever(engine::ScaleTo::create(0.4f, 0.8f * factorX(), 0.8f * factorY()),
                               engine::ScaleTo::create(0.4f, factorX(), factorY())));

    appreciation_allowed = true;
    scheduleOnce(&SHEEP_VIEW::enable_appreciation, 1.5f);
    appreciation_state = (pennyfield::randomValue() % 2 == 0) ? 0 : -1;
    sound_APPRECIATION();

    // Scale timers, the panel (hidden buttons), the wide-phone shift and the home button.
    finishActivityScreen(kViewNo, 1000);
    return true;
}

void SHEEP_VIEW::buildDecoration() {
    const float sx = factorX(), sy = factorY();
    auto place = [&](const char* image, Vec2 p, int z = 0) { return sheeplook::place(this, image, p.x, p.y, z); };
    const sheeplook::Meadow meadow = sheeplook::addMeadow(this, isIphone5);
    sky_ = meadow.sky;
    bg_ = meadow.ground;

    for (int i = 0; i < 2; ++i) {
        auto* cloud = place(i == 0 ? "HarvestView_cloud01.png" : "HarvestView_cloud02.png", {10000, 10000});
        cloud->setPosition(10000, 10000);
        uint32_t r1 = pennyfield::randomValue(), r2 = pennyfield::randomValue(), r3 = pennyfield::randomValue(), r4 = pennyfield::randomValue();
        cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::DelayTime::create(float(r1 % 10 + 1)),
            engine::Place::create(at(-200, float(r2 % 201 + 550))),
            engine::MoveTo::create(float(r3 % 6 + 15), at(1500, float(r4 % 101 + 650))))));
        clouds_[i] = cloud;
    }

    house_ = place("SHEEP_VIEW_house.png", {47, 520});
    girl_ = place("SHEEP_VIEW_gril.png", {263, 354});
    if (isIphone5) girl_->setPositionX(263 * sx + 44);

    body_ = engine::Sprite::create("SHEEP_VIEW_Sheep_body.png");
    body_->setPosition(at(kBodyPos));
    body_->setScale(factorMean());
    addChild(body_);

    for (size_t i = 0; i < legs_.size(); ++i) {
        const sheeplook::SheepLeg& leg = sheeplook::kLegs[i];
        auto* s = engine::Sprite::create(leg.image);
        s->setScale(factorMean());
        s->setPosition(body_->getPositionX() + leg.dx * sx, body_->getPositionY() + leg.dy * sy);
        addChild(s, leg.z);
        legs_[i] = s;
    }
}

void SHEEP_VIEW::buildFace() {
    body_wool_ = engine::Sprite::create(kBodyWool);
    body_wool_->setPosition(at(kBodyWoolPos));
    body_wool_->setScale(factorMean());
    addChild(body_wool_);

    face_ = engine::Sprite::create("SHEEP_VIEW_Sheep_Face.png");
    face_->setPosition(at(kFacePos));
    face_->setScale(factorMean());
    face_->setAnchorPoint({0.8f, 0.5f});
    addChild(face_, 50);
    face_->runAction(forever(engine::RotateTo::create(2, 3), engine::RotateTo::create(2, -6)));

    const engine::Size fs = face_->getContentSize();
    const float w = fs.width, h = fs.height;
    head_wool_ = engine::Sprite::create(kHeadWool);
    head_wool_->setScale(factorMean());
    head_wool_->setRotation(10);
    if (isIphone5 || isIphone)
        head_wool_->setPosition(w / 2 + 70, h / 2 + 110);
    else
        head_wool_->setPosition(w / 2 + 270, h / 2 + 400);
    addChild(head_wool_, 51);

    auto part = [&](const FacePart& p) {
        auto* s = engine::Sprite::create(p.image);
        if (p.anchorTop) s->setAnchorPoint({0.5f, 1.0f});
        s->setPosition(p.fromRight ? w + p.dx : w / 2 + p.dx, h / 2 + p.dy);
        face_->addChild(s, p.z);
        return s;
    };
    eye_white_left = part(kEyeWhiteL);
    eye_white_right = part(kEyeWhiteR);
    eye_ball_left = part(kEyeBallL);
    eye_ball_right = part(kEyeBallR);
    eye_ball_left_home = eye_ball_left->getPosition();
    eye_ball_right_home = eye_ball_right->getPosition();
    eyelid_left = part(kEyelidL);
    eyelid_right = part(kEyelidR);
    nose_ = part(kNose);
    lips_ = engine::Sprite::create(sheeplook::lipsPicture(sheep_level_no));
    lips_->setScale(0.5f);
    lips_->setPosition(w / 2 + kLips.x, h / 2 + kLips.y);
    face_->addChild(lips_, kLipsZ);
    sheep_normal_animation();
    ear_left = part(kEarL);
    ear_right = part(kEarR);

    schedule(&SHEEP_VIEW::sheep_Eye_close, 5.0f);
}

void SHEEP_VIEW::buildWool() {
    const float sx = factorX(), sy = factorY();
    body_brush = engine::Sprite::create("General_round.png");
    body_brush->setPosition(100000, 100000);
    // Where the brush is drawn into the wool it takes the wool's alpha away.
    body_brush->setBlendFunc({engine::gl::ZERO, engine::gl::ONE_MINUS_SRC_ALPHA});
    body_brush->setScale(2.5f * factorMean());
    addChild(body_brush, -1);

    // Each wool picture holds only the wool (and a clear margin, so its edge samples nothing but
    // clear pixels), not the whole screen: the sprite showing it covers the wool alone. Its pixels
    // are the layer's points from woolOrigin on. The node stays on the screen's centre, the pivot
    // its sway turns and scales about, and its sprite sits over the wool.
    // The pictures are premultiplied, so "source alpha over" is drawn with a source factor of one.
    const Vec2 pivot{512 * sx, 384 * sy};
    auto woolPicture = [&](const engine::Rect& box, engine::Sprite* wool, Vec2& origin) {
        const float x0 = std::floor(box.getMinX()) - kWoolMargin, y0 = std::floor(box.getMinY()) - kWoolMargin;
        const int w = int(std::ceil(box.getMaxX()) + kWoolMargin - x0), h = int(std::ceil(box.getMaxY()) + kWoolMargin - y0);
        origin = {x0, y0};
        auto* rt = engine::RenderTexture::create(w, h);
        rt->setPosition(pivot);
        rt->getSprite()->setPosition(x0 + w / 2.0f - pivot.x, y0 + h / 2.0f - pivot.y);
        rt->getSprite()->setBlendFunc(engine::BlendFunc::premultiplied());
        drawIntoWool(rt, origin, wool);
        return rt;
    };
    auto makeWool = [&](int z, engine::Sprite* wool, Vec2& origin) {
        // The picture is cut to what the wool's own picture covers (it has clear borders), as its
        // cells tell: nothing is read back from the drawing.
        const std::optional<engine::Rect> covered = coveredBox(wool);
        engine::RenderTexture* rt = woolPicture(covered ? *covered : wool->getBoundingBox(), wool, origin);
        addChild(rt, z);
        wool->setVisible(false);
        return rt;
    };
    body_wool_texture = makeWool(2, body_wool_, body_wool_origin);
    body_wool_texture->runAction(forever(engine::ScaleTo::create(2, 0.98f), engine::ScaleTo::create(2, 1)));
    head_wool_texture = makeWool(51, head_wool_, head_wool_origin);
    head_wool_texture->runAction(forever(engine::RotateTo::create(2, 1.5f), engine::RotateTo::create(2, -3)));
}

// Draws a node of the layer into a wool picture at its place on the layer, when it reaches the
// picture at all (a picture not drawn into stays as it was, so its sprite is not drawn again).
void SHEEP_VIEW::drawIntoWool(engine::RenderTexture* wool, Vec2 origin, engine::Node* node) {
    const engine::Rect inPicture(origin.x, origin.y, float(wool->getPixelWidth()), float(wool->getPixelHeight()));
    if (!node->getBoundingBox().intersectsRect(inPicture)) return;
    const Vec2 at = node->getPosition();
    node->setPosition(at - origin);
    wool->drawNode(node);
    node->setPosition(at);
}

// Lays out the hidden dots that measure progress. They are not drawn; their bounding boxes serve
// as targets for the brush. Dots are numbered from 1, so slot 0 stays parked, and kCreatedDots
// must exceed kWoolDots or the second loop would run past the array.
void SHEEP_VIEW::buildDots() {
    for (int n = 0; n < kCreatedDots; ++n) {
        auto* dot = engine::Sprite::create("General_round.png");
        dot->setPosition(kParked);
        dot->setScale(2.2f * factorX(), 2.2f * factorY());
        addChild(dot);
        dot->setVisible(false);
        dot_sprites[n] = dot;
        dot_visited[n] = false;
    }
    total_dots = kWoolDots;
    for (int n = 1; n <= total_dots; ++n) {
        const Vec2 d = kDotTable[n - 1];
        // The drop is scaled like the rest. At factor 1, dot 1 goes to about (261.35, 438.61), as
        // 558.61 - 120 = 438.61.
        dot_sprites[n]->setPosition(d.x * factorX(), d.y * factorY() - kDotDrop * factorY());
    }
}

// --- touches ---------------------------------------------------------------------------------

void SHEEP_VIEW::onTouchesBegan(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches.front()->getLocation());
    body_brush->setPosition(touch_point);
    if (!shaver_->getBoundingBox().containsPoint(touch_point)) return;

    shaver_->setPosition(touch_point);
    is_shaving = true;
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get()) panel->setVisible(false);
    shaver_->stopAllActions();
    shaver_->runAction(engine::Animate::create(
        {"SHEEP_VIEW_shaver_1.png", "SHEEP_VIEW_shaver_2.png", "SHEEP_VIEW_shaver_3.png"}, 0.1f, false,
        engine::kRepeatForever));
    auto& audio = engine::AudioEngine::instance();
    // A second finger on the shaver must not leave the first hum looping for ever.
    if (trimmer_sound_id) audio.stopEffect(trimmer_sound_id);
    trimmer_sound_id = audio.playEffect("trimmer.mp3", true);
}

// Follows the first touch of the set. The pupils react to any drag, but the code beyond the
// is_shaving test needs the shaver in hand.
void SHEEP_VIEW::onTouchesMoved(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    engine::Touch* t = touches.front();
    touch_point = convertToNodeSpace(t->getLocation());
    previous_point = convertToNodeSpace(t->getPreviousLocation());

    // Shifts each pupil by one hundredth of the way from its home to the finger: a difference of
    // 300 points moves it 3, so the eyes seem to follow without leaving their whites.
    eye_ball_left->setPosition(eye_ball_left_home + (touch_point - eye_ball_left_home) * 0.01f);
    eye_ball_right->setPosition(eye_ball_right_home + (touch_point - eye_ball_right_home) * 0.01f);
    if (!is_shaving) return;

    shaver_->setPositionX(touch_point.x);
    // Below the limit x still follows the finger and y keeps its last value. The brush is placed
    // from the finger itself, not from the shaver.
    if (touch_point.y > kShaverLowest * factorY()) shaver_->setPositionY(touch_point.y);
    sheep_wiered_animation();

    // The brush walks from the finger back toward the previous point; the last step is where it stays.
    const Vec2 c = touch_point, p = previous_point;
    const float d = c.distance(p);
    // Skips a move of no length, which would divide by zero; the brush then stays where it was.
    if (d > 0) {
        // The number of whole steps strictly short of the previous point. For d = 10, k is 9 and
        // the brush lies nine tenths of the way back; for d = 0.5, k is 0 and it lies at the
        // finger. The blade offset is added afterwards.
        const float k = std::ceil(d) - 1;
        const Vec2 offset{kBrushOffset.x * factorX(), kBrushOffset.y * factorY()};
        body_brush->setPosition(c + (p - c) * (k / d) + offset);
    }
    shaveDots();
}

// Marks the dots under the brush and erases the wool there.
void SHEEP_VIEW::shaveDots() {
    const engine::Rect brushBox = body_brush->getBoundingBox();
    for (int n = 1; n <= total_dots; ++n) {
        if (dot_visited[n] || !dot_sprites[n]->getBoundingBox().intersectsRect(brushBox)) continue;
        dot_visited[n] = true;
        ++no_of_dots_visit;
        const bool enough = no_of_dots_visit == total_dots || no_of_dots_visit > kFinishDots - 1;
        if (particle_allowed) {
            particle_allowed = false;
            scheduleOnce(&SHEEP_VIEW::sheep_particle_enable, 0.2f);
            engine::AudioEngine::instance().playEffect("Scissor.mp3");
            if (face_->getBoundingBox().containsPoint(body_brush->getPosition())) {
                // Over the face this move only snips: no particle, no erasing. The sheep still
                // finishes if this was the dot that completes it, or it could never finish.
                if (enough) sheepFinished();
                return;
            }
            dot_particle = engine::ParticleSystem::create("food_particle_left1.plist");
            dot_particle->setPosition(body_brush->getPosition());
            dot_particle->setScale(factorX(), factorY());
            addChild(dot_particle, 10);
        }
        if (n == 50) {
            appreciation_state = (pennyfield::randomValue() % 2 == 0) ? 1 : 2;
            sound_APPRECIATION();
        }
        if (enough) {
            sheepFinished();
            return;
        }
    }
    drawIntoWool(body_wool_texture, body_wool_origin, body_brush);
    drawIntoWool(head_wool_texture, head_wool_origin, body_brush);
}

void SHEEP_VIEW::onTouchesEnded(const engine::TouchSet& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches.front()->getLocation());
    if (SettingPanel* panel = activities::panelHandle(kViewNo).get()) panel->setVisible(true);
    if (trimmer_sound_id) engine::AudioEngine::instance().stopEffect(trimmer_sound_id);
    trimmer_sound_id = 0;
    sheep_happy_animation();
    eye_ball_left->setPosition(eye_ball_left_home);
    eye_ball_right->setPosition(eye_ball_right_home);
    if (is_shaving) {
        is_shaving = false;
        shaver_->stopAllActions();
    }
}

// --- the finished sheep -----------------------------------------------------------------------

void SHEEP_VIEW::sheepFinished() {
    // A second call would advance the sheep number again and skip a sheep.
    if (finished_) return;
    finished_ = true;
    setTouchEnabled(false);
    is_shaving = false;
    body_wool_->setVisible(false);
    head_wool_->setVisible(false);
    body_wool_texture->clear(0, 0, 0, 0);
    head_wool_texture->clear(0, 0, 0, 0);
    sheep_happy_animation();
    particles();
    auto& audio = engine::AudioEngine::instance();
    if (trimmer_sound_id) audio.stopEffect(trimmer_sound_id);
    trimmer_sound_id = 0;
    // Clears the held shaver's frame loop first, so that the slide and the new loop below start
    // without an older one beside them. The 2 s slide ends before goto_phase comes at 3 s.
    shaver_->stopAllActions();
    shaver_->runAction(engine::EaseBackInOut::create(engine::MoveTo::create(2.0f, at(kShaverGone))));
    // It still buzzes as it slides away (its frames went on while it was held).
    shaver_->runAction(engine::Animate::create(
        {"SHEEP_VIEW_shaver_1.png", "SHEEP_VIEW_shaver_2.png", "SHEEP_VIEW_shaver_3.png"}, 0.1f, false,
        engine::kRepeatForever));
    // Counts 1, 2, 3 and back to 1, so 1 here means that the third sheep has just been finished.
    // It must change before the voice line and goto_phase, as both read it as the number of the
    // next sheep.
    sheep_level_no += 1;
    if (sheep_level_no == 4) sheep_level_no = 1;
    appreciation_state = 5;
    sound_APPRECIATION();
}

// Shows the celebration and gives it 3 s before the scene changes; this timer is what leads out of
// a finished sheep.
void SHEEP_VIEW::particles() {
    finish_particle = engine::ParticleSystem::create("PhaseCompleteParticle.plist");
    finish_particle->setScale(factorY());
    finish_particle->setPosition(at(384, 768));
    addChild(finish_particle, 10000);
    engine::AudioEngine::instance().playEffect("particle 2.mp3");
    scheduleOnce(&SHEEP_VIEW::goto_phase, 3.0f);
}

// Picks the next scene from the number already advanced: 2 or 3 opens a fresh shearing screen
// through a 1.5 s radial transition, 1 goes straight to the completion screen with all effects
// silenced.
void SHEEP_VIEW::goto_phase(float) {
    auto& director = engine::Director::instance();
    if (sheep_level_no == 1) {
        engine::AudioEngine::instance().stopAllEffects();
        director.replaceScene(complated_screen_sheep::scene());
    } else {
        director.replaceScene(engine::TransitionRadial::create(1.5f, SHEEP_VIEW::scene()));
    }
}

// --- face and voice ---------------------------------------------------------------------------

void SHEEP_VIEW::sheep_Eye_close(float) {
    eyelid_left->runAction(engine::Animate::create(sheeplook::blinkFrames('L'), 0.05f, false));
    eyelid_right->runAction(engine::Animate::create(sheeplook::blinkFrames('R'), 0.05f, false));
}

void SHEEP_VIEW::sheep_happy_animation() { lips_->setTexture(kHappyLips); }
void SHEEP_VIEW::sheep_wiered_animation() { lips_->setTexture(kWieredLips); }
void SHEEP_VIEW::sheep_normal_animation() { lips_->setTexture(kNormalLips); }

// Speaks the line for appreciation_state. A request that comes within 1.5 s of an accepted one is
// dropped, not queued, so callers set the state just before calling.
void SHEEP_VIEW::sound_APPRECIATION() {
    if (!appreciation_allowed) return;
    appreciation_allowed = false;
    scheduleOnce(&SHEEP_VIEW::enable_appreciation, 1.5f);
    auto& audio = engine::AudioEngine::instance();
    // Cuts off the previous line so that two voices don't overlap.
    if (appreciation_sound_id) audio.stopEffect(appreciation_sound_id);
    const char* line = nullptr;
    switch (appreciation_state) {
        case 0:
        case -1: line = "YOU NEED TO TAKE OUT THE WOOL .mp3"; break;
        case 1: line = "YOU GOING GOOD .mp3"; break;
        case 2: line = "THAT'S GREAT .mp3"; break;
        case 5:
            // After the third sheep the number is back at 1 and there is no other sheep to
            // announce, so nothing is said; the earlier line has still been stopped and the 1.5 s
            // pause still runs.
            if (sheep_level_no != 1) line = "LET'S CUT THE WOOL FROM ANOTHER SHEEP .mp3";
            break;
        default: break;
    }
    if (line) appreciation_sound_id = audio.playEffect(line);
}

void SHEEP_VIEW::enable_appreciation(float) { appreciation_allowed = true; }
void SHEEP_VIEW::sheep_particle_enable(float) { particle_allowed = true; }

// Its row: an invisible spot by the sheep at the farm's right end; the glitter sits above it.
PENNYFIELD_ACTIVITY(SHEEP_VIEW, {.viewNo = SHEEP_VIEW::kViewNo,
                                 .station = {.image = "LEVEL_SCREEN_Dressup_house.png",
                                             .pos = {1839, 61},
                                             .visible = false,
                                             .hitArea = {1699, -69, 280, 260},
                                             .sparkleRise = 100,
                                             .drawnAfter = activities::MapScenery::Bicycle},
                                 .nextArrow = activities::NextArrow::Wide,
                                 .panelName = "setting_sheep",
                                 .mapReturn = activities::MapReturn::RightPart});
