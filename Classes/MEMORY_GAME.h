// The memory card game: closed cards dealt onto a grid, two turned at a time, equal hats found with
// a sparkle, different ones turned back. Three levels (4, 6, 6 cards), then the final celebration.
#pragma once

#include <array>

#include "ScreenTemplate.h"
#include "engine/scene/Sprite.h"

class MEMORY_GAME : public GameScreen<MEMORY_GAME> {
public:
    // Its View_No: its row of the activity table, and its place in the next arrow's order.
    static constexpr int kViewNo = 1;
    static constexpr int kMaxCards = 25;

    std::string className() const override { return "MEMORY_GAME"; }
    bool init() override;
    void onKeyBack() override { backKeyToMapHidingPromotion(); }
    void onTouchesBegan(const engine::TouchSet& touches) override;
    void onTouchesMoved(const engine::TouchSet& touches) override;
    void onTouchesEnded(const engine::TouchSet& touches) override;

    // Scheduled steps of the level.
    void ghau_plant_effect(float = 0);
    void object_effect(float = 0);
    void sound_APPRECIATION(float = 0);
    void enable_appreciation(float = 0);
    void set_touched_enable(float = 0);
    void arrange_cards(float = 0);
    void CardSelectionAllow(float = 0);
    void go_to_next_phase(float = 0);
    void View_Complete(float = 0);
    // The two random draws: the hats of the level and the slot of every face.
    void RND_NO_GENERATOR();
    void RND_CARD_POSITION();

    // What tests and dumps read.
    int cardCount() const { return cards_; }
    engine::Sprite* cardBack(int i) const { return inRange(i) ? card_backs[i] : nullptr; }
    engine::Sprite* cardFace(int i) const { return inRange(i) ? card_faces[i] : nullptr; }
    bool faceOpen(int i) const { return inRange(i) && face_open[i]; }
    int hatNumber(int pair) const { return (pair >= 0 && pair < 10) ? hat_numbers[pair] : 0; }
    int pairsFound() const { return pairs_found; }
    int pairsNeeded() const { return pairs_needed; }
    bool selectionAllowed() const { return selection_allowed; }

private:
    bool inRange(int i) const { return i >= 0 && i < cards_; }
    void buildDecoration();
    void buildCards();
    void dealCards();
    void turnCard(int back, int face);
    void judgeTurn();

    int cards_ = 4;  // LevelNo_memory when the level was made
    std::array<engine::Vec2, 10> touch_points{};
    std::array<int, 10> hat_numbers{};
    std::array<bool, 10> hat_number_used{};
    int hat_number_count = 0;
    std::array<engine::Sprite*, kMaxCards> card_backs{}, back_boxes{}, card_faces{}, face_boxes{};
    std::array<bool, kMaxCards> face_open{}, face_placed{};
    std::array<float, kMaxCards> slot_x{}, slot_y{};
    int placed_count = 0;
    int flipped_count = 0;
    engine::Sprite *first_face = nullptr, *first_back = nullptr, *second_face = nullptr, *second_back = nullptr;
    int first_tag = 0, second_tag = 0;
    int first_index = -1, second_index = -1;
    int pairs_found = 0, pairs_needed = 2;
    bool selection_allowed = true, good_job_played = false, appreciation_allowed = true;
    int appreciation_state = -1;
    float card_scale = 1;
    int slot_shift = 0;
    std::array<engine::Sprite*, 5> seeds_{};
    std::array<engine::Sprite*, 4> sacks_{};
    std::array<engine::Sprite*, 4> plants_{};
    engine::Sprite* bg_ = nullptr;
};
