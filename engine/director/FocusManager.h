// Keyboard and switch play: the focus over what a child can touch on the running screen, moved by
// keys or by itself (scanning), and a press that reaches the screen as a touch through the same
// path a finger takes. Touch mode leaves everything as it was: no focus, no ring, keys other than
// the back key do nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/AccessMode.h"
#include "engine/director/FocusTarget.h"
#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace engine {

class Node;
class Renderer;

class FocusManager {
public:
    // The id of the finger a press puts down: far from the ids hosts give real fingers.
    static constexpr int kFinger = 7000;

    // --- settings -------------------------------------------------------------------------------
    void setMode(AccessMode mode);
    AccessMode getMode() const { return mode_; }
    bool isActive() const { return mode_ != AccessMode::Touch; }
    // Clamped to [kScanSecondsMin, kScanSecondsMax].
    void setScanSeconds(float s);
    float getScanSeconds() const { return scanSeconds_; }

    // --- what screens register --------------------------------------------------------------------
    // Makes `node` a focus target (again: replaces its options). The node is not kept alive.
    void add(Node* node, FocusTarget options = {});
    void remove(Node* node);

    // --- the frame ------------------------------------------------------------------------------
    // A key went down or up (the director calls it while delivering the frame's input).
    void key(Key key, bool down, Node* scene);
    // After timers and actions: gathers the targets again, moves a carried finger, scans.
    void update(float dt, Node* scene, bool inTransition);
    // Draws the ring around the focused target, over everything (the director calls it).
    void draw(Renderer& renderer);

    // --- looking --------------------------------------------------------------------------------
    Node* focused() const { return current_.get(); }
    // The targets of the last gathering, in order.
    std::vector<Node*> targets() const;
    bool isCarrying() const { return carrying_.get() != nullptr; }
    // Where the finger of a press or a carried tool is (world points).
    Vec2 finger() const { return finger_; }
    // A press is still playing out (its gesture, or what it started: a flight, a fade).
    bool isBusy() const { return busy_; }
    // The targets of `scene` now, in order (what update() gathers).
    std::vector<Node*> gather(Node* scene);

private:
    struct Entry {
        WeakRef<Node> node;
        FocusTarget options;
    };
    const Entry* entryOf(const Node* n) const;
    void refresh(Node* scene);
    void moveBy(int step);
    void moveToward(Vec2 dir);
    void focusIndex(size_t i);
    void press(bool down);
    void finishCarry(bool toDrop);
    void startGesture(std::vector<Vec2> points);
    void stepFinger(float dt);
    void fingerDown(Vec2 p);
    void fingerMove(Vec2 p);
    void fingerUp(Vec2 p);
    bool settled() const;
    void step(float dt, Node* scene, bool inTransition);
    // Tells the targets the focus came to or left (their onFocus).
    void tellFocus();

    AccessMode mode_ = AccessMode::Touch;
    float scanSeconds_ = kScanSecondsDefault;
    std::vector<Entry> entries_;
    std::vector<WeakRef<Node>> targets_;
    WeakRef<Node> current_;
    WeakRef<Node> told_;           // the target last told it has the focus
    WeakRef<Node> scene_;
    Vec2 lastCentre_;
    // The press in progress.
    bool pressHeld_ = false;       // a press key is down
    bool tapDown_ = false;         // a tap's finger is down (lifts with the key)
    WeakRef<Node> pressed_;        // what the last press went to, while it plays out
    bool busy_ = false;
    float busyTime_ = 0;
    // The finger a gesture or a carried tool moves.
    bool fingerIsDown_ = false;
    Vec2 finger_;
    std::vector<Vec2> path_;       // points still to go through
    float gestureSpeed_ = 600;
    bool liftAtEnd_ = false;       // a gesture or a flight to a drop: lift at its last point
    WeakRef<Node> carrying_;       // the tool being carried
    FocusTarget carryOptions_;
    float scanClock_ = 0;
    float ringClock_ = 0;
};

// The focus of the director's running game (short for Director::instance().getFocus()).
FocusManager& focus();

}  // namespace engine
