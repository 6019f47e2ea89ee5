/*
 * Plays a pairs game with four or six cards in which two equal hats must be found. init() draws
 * the hats, builds the cards and starts the deal; once the backs have come to rest,
 * arrange_cards() takes their places as slots and spreads the faces over them at random. A back's
 * index therefore names a slot and a face's index a card, and the two seldom need to agree. Touch
 * begin turns cards, touch end has judgeTurn() compare them, and selection_allowed shuts out
 * further picks in between. LevelNo_memory and MemoryGame_Done outlive the scene and carry
 * progress from round to round.
 */
#include "MEMORY_GAME.h"

#include "engine/director/FocusManager.h"

#include "CompleteScreen.h"
#include "MyEffect.h"
#include "MyFacility.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"

namespace {

using engine::Vec2;

using screen::at;
using screen::factorMean;
using screen::factorX;
using screen::factorY;

// Holding places far outside the screen for sprites that are created before they are due to
// appear.
constexpr Vec2 kParked{1000000, 1000000};
constexpr Vec2 kCardParked{10000, 10000};
constexpr Vec2 kDealFrom{512, 384};
// Length of each wait and of each move, so a step takes 1 s and the longest deal of two steps
// takes 2 s. The timers in init() that follow the deal must stay above that.
constexpr float kDealStep = 0.5f;
constexpr float kShiftedRow = 340;  // the deal lowers this row by slot_shift

constexpr Vec2 kSeedPlaces[5] = {{90, 515}, {223, 130}, {310, 725}, {778, 130}, {894, 540}};

// A sack slides from a point beyond the screen edge to its resting place; its rotation is set once
// and stays.
struct Sack {
    Vec2 from, to;
    float rotation;
};
constexpr Sack kSacks[4] = {
    {{-100, 618}, {17, 618}, 0},
    {{-100, 360}, {47, 360}, 0},
    {{1150, 710}, {990, 710}, 0},
    {{1150, 440}, {1012, 440}, -20},
};

// One step of a card's deal: a move to a point, or a move by an offset.
struct DealStep {
    // True when v is an offset from where the card is, false when v is the target point itself.
    bool by;
    Vec2 v;
    bool noShift = false;  // a move to the lower row that keeps its height
};
// Only the first count steps are run; a card with one step leaves the second entry empty.
struct Deal {
    DealStep steps[2];
    int count;
};
// The cards end in two rows of two: cards 0 and 1 at height 600, cards 2 and 3 at height 340, less
// slot_shift.
constexpr Deal kDeal4[4] = {
    {{{false, {662, 575}}, {false, {387, 600}}}, 2},
    {{{false, {662, 340}}, {false, {662, 600}}}, 2},
    {{{false, {387, 575}}, {false, {387, 340}}}, 2},
    {{{false, {387, 340}}, {false, {662, 340}}}, 2},
};
// The cards end in two rows of three, at x 270, 500 and 730. Card 2 rises by 240 from the lower
// row, so it keeps the unshifted 340 to reach 580; with a shift of 22 it would stop at 558, below
// its neighbours.
constexpr Deal kDeal6[6] = {
    {{{false, {270, 580}}, {}}, 1},
    {{{false, {270, 580}}, {true, {230, 0}}}, 2},
    {{{false, {730, 340}, true}, {true, {0, 240}}}, 2},
    {{{false, {270, 580}}, {false, {270, 340}}}, 2},
    {{{false, {730, 340}}, {}}, 1},
    {{{false, {730, 340}}, {true, {-230, 0}}}, 2},
};

// Voice lines by appreciation state.
const char* voiceLine(int state) {
    // States 11 to 16 praise a pair, 21 to 23 follow a miss, and 29 and 30 end a round.
    // judgeTurn() draws its random states from these ranges, so both places must change together.
    // Any other state, such as the opening -1, gives null and no voice line.
    switch (state) {
        case 11: return "AHA YOU GOING GREAT .mp3";
        case 12: return "AWESOME .mp3";
        case 13: return "GENIUS .mp3";
        case 14: return "SO SMART .mp3";
        case 15: return "VERY GOOD .mp3";
        case 16: return "YOU ARE CLEVER .mp3";
        case 21: return "BETTER LUCK NEXT TIME .mp3";
        case 22: return "A  AAA THAT'S WRONG .mp3";
        case 23: return "TRY AGAIN .mp3";
        case 29: return "LEVEL COMPLETED .mp3";
        case 30: return "YOU PLAYED VERY WELL .mp3";
        default: return nullptr;
    }
}

}  // namespace

bool MEMORY_GAME::init() {
    if (!engine::Layer::init()) return false;
    openActivityScreen(kViewNo, false);
    if (auto* particles = ParticleSetup::create()) {
        particle_memory_1 = particles;
        addChild(particles, 1000);
    }

    const engine::Size window = engine::Director::instance().getFrameSize();
    // Mean of both axis factors against 768 x 1024, used for width and height alike so that cards
    // keep their proportions. A 768 x 1024 frame gives 1, and a 1024 x 768 frame about 1.04.
    card_scale = (window.width / 768.0f + window.height / 1024.0f) / 2;
    // A level is sized once; odd or out-of-range values would leave a card without its pair.
    cards_ = LevelNo_memory == 6 ? 6 : 4;
    good_job_played = false;
    selection_allowed = true;
    pairs_found = 0;
    pairs_needed = cards_ / 2;

    // The order of these calls matters: buildDecoration() sets I5_Width, which slot_shift is
    // worked out from; RND_NO_GENERATOR() fills the hat numbers that buildCards() reads;
    // dealCards() needs both the cards and slot_shift.
    buildDecoration();
    RND_NO_GENERATOR();
    buildCards();
    slot_shift = ((isIphone && I5_Width == 0) || I5_Width == 44) ? 22 : 0;
    dealCards();

    appreciation_allowed = true;
    appreciation_state = -1;
    scheduleOnce([this](float) { enable_appreciation(); sound_APPRECIATION(); }, 0, "opening line");
    // Touches and slots wait 2.3 s, just longer than the 2 s deal. With a shorter delay
    // arrange_cards() would copy the places of cards still on the move.
    scheduleOnce(&MEMORY_GAME::set_touched_enable, 2.3f);
    scheduleOnce(&MEMORY_GAME::arrange_cards, 2.3f);

    // Scale timers, the panel (other buttons hidden), the wide-phone shift and the home button.
    finishActivityScreen(kViewNo, 1000);
    return true;
}

void MEMORY_GAME::buildDecoration() {
    const float sx = factorX(), sy = factorY(), s = factorMean();
    bg_ = engine::Sprite::create("MEMORY_GAME_BG_IPAD.png");
    bg_->setPosition(at(512, 384));
    // The wide layout keeps the background at its own size and records a width of 44; otherwise
    // the picture is stretched to the window and the width is 0.
    if (isIphone5) {
        I5_Width = 44;
    } else {
        bg_->setScale(sx, sy);
        I5_Width = 0;
    }
    addChild(bg_);

    for (size_t i = 0; i < seeds_.size(); ++i) {
        auto* seed = engine::Sprite::create("wheat_seeds-1.png");
        seed->setScale(sx, sy);
        seed->setPosition(kParked);
        addChild(seed);
        // The seed stays parked for 2 s, then pops up in place and squashes and stretches for 1 s
        // before settling at the mean scale.
        seed->runAction(engine::Sequence::create(
            engine::DelayTime::create(2), engine::Place::create(at(kSeedPlaces[i])),
            engine::ScaleTo::create(0.2f, 1.2f * s), engine::ScaleTo::create(0.2f, sx, 1.2f * sy),
            engine::ScaleTo::create(0.2f, 1.2f * sx, sy), engine::ScaleTo::create(0.2f, sx, 1.2f * sy),
            engine::ScaleTo::create(0.2f, s)));
        seeds_[i] = seed;
    }
    for (size_t i = 0; i < sacks_.size(); ++i) {
        auto* sack = engine::Sprite::create("wheat_bag-" + std::to_string(i + 1) + ".png");
        sack->setScale(sx, sy);
        sack->setPosition(kParked);
        sack->setRotation(kSacks[i].rotation);
        addChild(sack);
        // The sack first jumps to its start beyond the edge, waits 1 s and slides in over 2 s,
        // swinging a little past its goal.
        sack->runAction(engine::Sequence::create(
            engine::Place::create(at(kSacks[i].from)), engine::DelayTime::create(1),
            engine::EaseBackInOut::create(engine::MoveTo::create(2, at(kSacks[i].to)))));
        sacks_[i] = sack;
    }
    for (auto& plant : plants_) {
        plant = engine::Sprite::create("wheat_plant.png");
        // The anchor lies on the bottom edge, so the plant grows up from its foot and later sways
        // about it. It stays at scale 0 until ghau_plant_effect() runs.
        plant->setAnchorPoint({0.1f, 0});
        plant->setScale(0);
        plant->setPosition(kParked);
        addChild(plant);
    }
    scheduleOnce(&MEMORY_GAME::ghau_plant_effect, 1.0f);
}

void MEMORY_GAME::buildCards() {
    for (int i = 0; i < cards_; ++i) {
        // Cards 2k and 2k + 1 share a hat picture and a tag: faces 0 and 1 get 1001, faces 4 and 5
        // get 1003. judgeTurn() compares only these tags.
        auto* face = engine::Sprite::create("hat_open_" + std::to_string(hat_numbers[i / 2]) + ".png");
        face->setTag(1001 + i / 2);
        // Zero width makes the face invisible, as if seen edge-on, until turnCard() widens it.
        face->setScale(0, card_scale);
        face->setPosition(kCardParked);
        addChild(face, 1);
        card_faces[i] = face;

        auto* back = engine::Sprite::create("SC_Card_Image_1.png");
        back->setScale(card_scale);
        back->setPosition(kCardParked);
        addChild(back, 2);
        card_backs[i] = back;
        engine::focus().add(back, {.group = engine::kPlayGroup, .available = [this] { return selection_allowed; }});
        face_open[i] = false;
        face_placed[i] = false;

        // Each card gets one touch box for its face and one for its back. Turning squeezes the
        // sprites to zero width, so their own bounds could not be used to find a touched card; the
        // boxes keep their size until the pair is found.
        for (auto* boxes : {&face_boxes, &back_boxes}) {
            auto* box = engine::Sprite::create("SC_Card_Image_Hide.png");
            box->setScale(card_scale);
            box->setPosition(kCardParked);
            addChild(box, 0);
            (*boxes)[i] = box;
        }
    }
}

void MEMORY_GAME::dealCards() {
    const Deal* table = cards_ == 6 ? kDeal6 : kDeal4;
    for (int i = 0; i < cards_; ++i) {
        std::vector<engine::FiniteTimeAction*> steps;
        for (int k = 0; k < table[i].count; ++k) {
            const DealStep& step = table[i].steps[k];
            Vec2 v = step.v;
            // Only a move to a point on the lower row is shifted, for example from 340 to 318 with
            // a slot_shift of 22. The exact float comparison works because the tables hold the
            // same literal as kShiftedRow.
            if (!step.by && !step.noShift && v.y == kShiftedRow) v.y -= float(slot_shift);
            steps.push_back(engine::DelayTime::create(kDealStep));
            steps.push_back(step.by ? static_cast<engine::FiniteTimeAction*>(engine::MoveBy::create(kDealStep, at(v)))
                                    : engine::MoveTo::create(kDealStep, at(v)));
        }
        card_backs[i]->setPosition(at(kDealFrom));
        card_backs[i]->runAction(engine::Sequence::create(steps));
    }
}

// --- random draws ------------------------------------------------------------------------------

void MEMORY_GAME::RND_NO_GENERATOR() {
    // Draws the numbers 1 to cards_ in random order, skipping repeats; the loop can end because
    // there are exactly as many values as places. With four cards, draws of 2, 2, 0, 3, 1 give 3,
    // 1, 4, 2. buildCards() uses the first half only, here hats 3 and 1.
    hat_number_used.fill(false);
    hat_number_count = 0;
    while (hat_number_count < cards_) {
        const int r = int(pennyfield::randomValue() % uint32_t(cards_));
        if (hat_number_used[r]) continue;
        hat_number_used[r] = true;
        hat_numbers[hat_number_count++] = r + 1;
    }
}

void MEMORY_GAME::RND_CARD_POSITION() {
    // placed_count is the next free slot, and a random face not yet placed goes into it. Once all
    // slots are filled the loop no longer runs, so a second call changes nothing.
    while (placed_count < cards_) {
        const int r = int(pennyfield::randomValue() % uint32_t(cards_));
        if (face_placed[r]) continue;
        card_faces[r]->setPosition(slot_x[placed_count], slot_y[placed_count]);
        face_placed[r] = true;
        ++placed_count;
        // The face's touch box must follow it, since onTouchesBegan() finds the face through this
        // box.
        face_boxes[r]->setPosition(card_faces[r]->getPosition());
    }
}

void MEMORY_GAME::arrange_cards(float) {
    // Back i defines slot i. All slots have to be filled before RND_CARD_POSITION() reads them.
    for (int i = 0; i < cards_; ++i) {
        back_boxes[i]->setPosition(card_backs[i]->getPosition());
        slot_x[i] = card_backs[i]->getPositionX();
        slot_y[i] = card_backs[i]->getPositionY();
    }
    RND_CARD_POSITION();
}

// --- decoration effects ------------------------------------------------------------------------

void MEMORY_GAME::ghau_plant_effect(float) {
    const float sx = factorX(), sy = factorY();
    const float shift = float(slot_shift);
    struct PlantPlace {
        Vec2 place;
        bool right;       // anchored at the right and mirrored
        float rotation;   // before it grows
        bool swayBy;      // sways by ±10 instead of between −5 and 5
    };
    const PlantPlace places[4] = {
        {{0 - shift, 0}, false, 0, false},
        {{50 - shift, -10}, false, 10, true},
        {{1000 + shift, 0}, true, 0, false},
        {{960 + shift, -10}, true, -5, true},
    };
    // The right-hand plants are mirrored and use anchor 0.9 in place of 0.1, so they turn about
    // the matching point of the flipped picture. The first pass of the endless loop grows the
    // plant from nothing; in later passes the scaling has nothing left to change and acts as a
    // half-second pause.
    for (size_t i = 0; i < plants_.size(); ++i) {
        const PlantPlace& p = places[i];
        engine::Sprite* plant = plants_[i];
        if (p.right) {
            plant->setAnchorPoint({0.9f, 0});
            plant->setFlippedX(true);
        }
        if (p.rotation != 0) plant->setRotation(p.rotation);
        // The two relative turns cancel out, so the starting angle returns after each pass: the
        // plant set to 10 degrees swings to 0 and back to 10.
        engine::FiniteTimeAction* sway1 = p.swayBy ? static_cast<engine::FiniteTimeAction*>(engine::RotateBy::create(4, -10))
                                                   : engine::RotateTo::create(4, -5);
        engine::FiniteTimeAction* sway2 = p.swayBy ? static_cast<engine::FiniteTimeAction*>(engine::RotateBy::create(4, 10))
                                                   : engine::RotateTo::create(4, 5);
        plant->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::Place::create(at(p.place)), engine::ScaleTo::create(0.5f, sx, sy), sway1, sway2)));
    }
    schedule(&MEMORY_GAME::object_effect, 2.0f);
}

void MEMORY_GAME::object_effect(float) {
    // The fifth seed sits apart and never wobbles.
    if (pennyfield::randomValue() % 2 == 0)
        MyFacility::FireJelly(sacks_[pennyfield::randomValue() % 4], 0.1f, 0.1f);
    else
        MyEffect::SmartJelly(seeds_[pennyfield::randomValue() % 4], 0.1f, 0.1f);
}

// --- touches -----------------------------------------------------------------------------------

void MEMORY_GAME::onTouchesBegan(const engine::TouchSet& touches) {
    for (size_t k = 0; k < touches.size(); ++k) {
        // The layer's own wide-phone shift is in its transform already.
        const Vec2 p = convertToNodeSpace(touches[k]->getLocation());
        // Fingers beyond the size of touch_points are not recorded, but they can still pick a
        // card.
        if (k < touch_points.size()) touch_points[k] = p;
        if (!selection_allowed) continue;

        // One touch point is looked up twice, since the shuffled face lying under back 0 may well
        // be face 3. Both must be found, and a face already open is refused, which also stops one
        // card from being picked as its own partner.
        int back = -1, face = -1;
        for (int i = 0; i < cards_; ++i) {
            if (back_boxes[i]->getBoundingBox().containsPoint(p)) back = i;
            if (face_boxes[i]->getBoundingBox().containsPoint(p)) face = i;
        }
        if (back < 0 || face < 0 || face_open[face]) continue;
        turnCard(back, face);
        if (flipped_count == 0) {
            first_face = card_faces[face];
            first_back = card_backs[back];
            first_tag = first_face->getTag();
            first_index = face;
            flipped_count = 1;
        } else if (flipped_count == 1) {
            second_face = card_faces[face];
            second_back = card_backs[back];
            second_tag = second_face->getTag();
            second_index = face;
            flipped_count = 2;
            // Closing the gate here makes a third finger in the same touch set skip the card
            // search. The pair is judged later, when a touch ends.
            selection_allowed = false;
        }
    }
}

void MEMORY_GAME::turnCard(int back, int face) {
    engine::Sprite* b = card_backs[back];
    engine::Sprite* f = card_faces[face];
    // A card turned again while its turning back is still under way: the new turn wins, so what
    // the child sees always matches whether the card counts as open.
    b->stopAllActions();
    f->stopAllActions();
    // The back narrows for 0.3 s while the face waits, then the face widens for 0.3 s, so the card
    // seems to flip in 0.6 s. The two 0.3 s values must match, or both sides would show at once or
    // leave a gap.
    b->runAction(engine::Sequence::create(engine::ScaleTo::create(0.3f, 0, card_scale), engine::Hide::create(),
                                          engine::DelayTime::create(0.3f)));
    f->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::Show::create(),
                                          engine::ScaleTo::create(0.3f, card_scale)));
    auto& audio = engine::AudioEngine::instance();
    for (int i = 0; i < 5; ++i) audio.playEffect("hat tap button.mp3");
    face_open[face] = true;
}

void MEMORY_GAME::onTouchesMoved(const engine::TouchSet& touches) {
    for (size_t k = 0; k < touches.size() && k < touch_points.size(); ++k) {
        touch_points[k] = convertToNodeSpace(touches[k]->getLocation());
    }
}

void MEMORY_GAME::onTouchesEnded(const engine::TouchSet& touches) {
    for (size_t k = 0; k < touches.size(); ++k) {
        // The count goes back to 0 before judging, so when several fingers lift together the turn
        // is judged only once.
        if (flipped_count == 2) {
            flipped_count = 0;
            judgeTurn();
        }
        bool anyOpen = false;
        for (int i = 0; i < cards_; ++i) anyOpen = anyOpen || face_open[i];
        // Played once per scene, at the first touch end that finds an open card.
        if (anyOpen && !good_job_played) {
            engine::AudioEngine::instance().playEffect("Good Job.mp3");
            good_job_played = true;
        }
    }
}

void MEMORY_GAME::judgeTurn() {
    auto& audio = engine::AudioEngine::instance();
    const float sx = factorX(), sy = factorY();
    if (first_tag == second_tag) {
        // The last pair ends the round. The count of finished rounds survives the scene change:
        // after the first and second win a new round follows, after the third the completion
        // screen, each 2 s later.
        if (++pairs_found == pairs_needed) {
            MemoryGame_Done += 1;
            setKeypadEnabled(false);
            setTouchEnabled(false);
            if (ParticleSetup* particles = particle_memory_1.get())
                particles->ResetParticle(true, at(512, 384), 0);
            if (MemoryGame_Done == 3) {
                MemoryGame_Done = 0;
                scheduleOnce(&MEMORY_GAME::View_Complete, 2.0f);
            } else {
                appreciation_state = (pennyfield::randomValue() % 2 == 0) ? 29 : 30;
                // This closes the voice gate for a second, so the praise requested a few lines
                // below is dropped and the two lines do not overlap. After the third win no such
                // call is made, and the praise can be heard.
                sound_APPRECIATION();
                scheduleOnce(&MEMORY_GAME::go_to_next_phase, 2.0f);
            }
            // A win with four cards raises the level, so a run started at level 4 plays rounds of
            // 4, 6 and 6 cards.
            if (LevelNo_memory == 4) LevelNo_memory = 6;
        }
        appreciation_state = 11 + int(pennyfield::randomValue() % 6);
        sound_APPRECIATION();
        // Two different values below the card tags, which begin at 1001, keep the finished pair
        // from comparing as equal again.
        first_tag = 1;
        second_tag = 2;
        // The 1 s wait is longer than the 0.6 s turn, so the second card is fully shown before the
        // pair shrinks away.
        for (engine::Sprite* s : {first_face, second_face, first_back, second_back})
            s->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::ScaleTo::create(0.5f, 0)));
        audio.playEffect("particle 1.mp3");
        for (engine::Sprite* f : {first_face, second_face}) {
            auto* burst = engine::ParticleSystem::create("ToolCompleteParticle.plist");
            burst->setPosition(f->getPosition());
            burst->setScale(0.6f * sx, 0.6f * sy);
            addChild(burst, 100);
        }
        audio.playEffect("particle 1.mp3");
        // The pair's touch boxes shrink away; the faces stay marked open, so they cannot turn again.
        for (int i = 0; i < cards_; ++i) {
            if (card_faces[i] == first_face || card_faces[i] == second_face)
                face_boxes[i]->runAction(engine::ScaleTo::create(0.1f, 0));
            if (card_backs[i] == first_back || card_backs[i] == second_back)
                back_boxes[i]->runAction(engine::ScaleTo::create(0.1f, 0));
        }
        scheduleOnce(&MEMORY_GAME::CardSelectionAllow, 1.0f);
    } else {
        // The faces stay visible for 1.3 s, then narrow for 0.25 s; the backs wait the same 1.55 s
        // in total before they widen, so the card flips back in 0.5 s.
        for (engine::Sprite* f : {first_face, second_face})
            f->runAction(engine::Sequence::create(engine::DelayTime::create(1.3f),
                                                  engine::ScaleTo::create(0.25f, 0, card_scale), engine::Hide::create(),
                                                  engine::DelayTime::create(0.25f)));
        for (engine::Sprite* b : {first_back, second_back})
            b->runAction(engine::Sequence::create(engine::DelayTime::create(1.3f), engine::DelayTime::create(0.25f),
                                                  engine::Show::create(), engine::ScaleTo::create(0.25f, card_scale)));
        // The faces count as closed at once, although they are still seen until the flip back.
        // Picking is allowed again after 1 s, before that flip begins, so a card may be turned
        // while these actions are pending; turnCard() stops them first.
        if (first_index >= 0) face_open[first_index] = false;
        if (second_index >= 0) face_open[second_index] = false;
        scheduleOnce(&MEMORY_GAME::CardSelectionAllow, 1.0f);
        appreciation_state = 21 + int(pennyfield::randomValue() % 3);
        sound_APPRECIATION();
    }
}

// --- voice, gates and the way on ---------------------------------------------------------------

void MEMORY_GAME::sound_APPRECIATION(float) {
    // At most one request a second gets through. A request made while the gate is shut is dropped,
    // not kept for later.
    if (!appreciation_allowed) return;
    appreciation_allowed = false;
    scheduleOnce(&MEMORY_GAME::enable_appreciation, 1.0f);
    auto& audio = engine::AudioEngine::instance();
    // The introduction belongs to the opening state of a run's first round; later rounds start
    // without a voice line, since voiceLine() has none for -1.
    if (appreciation_state == -1 && MemoryGame_Done == 0) audio.playEffect("LET'S PLAY A MEMORY GAME.mp3");
    if (const char* line = voiceLine(appreciation_state)) audio.playEffect(line);
}

void MEMORY_GAME::enable_appreciation(float) { appreciation_allowed = true; }
void MEMORY_GAME::set_touched_enable(float) { setTouchEnabled(true); }
void MEMORY_GAME::CardSelectionAllow(float) { selection_allowed = true; }

// Each round is a new scene, so the cards and the counters of found pairs start afresh; only the
// level and the number of finished rounds carry over.
void MEMORY_GAME::go_to_next_phase(float) { engine::Director::instance().replaceScene(MEMORY_GAME::scene()); }

void MEMORY_GAME::View_Complete(float) {
    // Runs 2 s after the third win, when judgeTurn() may already have raised the level to 6, and
    // puts the run back to four cards and no finished rounds.
    LevelNo_memory = 4;
    MemoryGame_Done = 0;
    engine::Director::instance().replaceScene(CompleteScreen::scene());
}

// Its row: the house at the left end of the farm; the next arrow sits further right.
PENNYFIELD_ACTIVITY(MEMORY_GAME, {.viewNo = MEMORY_GAME::kViewNo,
                                  .station = {.image = "LEVEL_SCREEN_MV_house.png",
                                              .pos = {141, 468},
                                              .hitArea = {11, 343, 260, 250},
                                              .drawnAfter = activities::MapScenery::Ground},
                                  .nextArrow = activities::NextArrow::WideUnlessCelebration,
                                  .panelName = "setting_1",
                                  .sets = {&LevelNo_memory, 4},
                                  .reportsAnalytics = true});
