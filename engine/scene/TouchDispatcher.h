// Delivers touch events: first to claiming handlers (menus) in priority order, which may swallow,
// then, as sets, to every touch-enabled layer of the running scene. Also delivers the back key.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class Node;
class Layer;

// A handler that claims single touches (menus, scroll views, the game's own buttons).
struct ClaimingHandler {
    Node* node = nullptr;          // the node it belongs to; active only while the node runs
    int priority = 0;              // lower first; equal priorities go front-most node first
    bool swallows = true;          // a claimed touch is taken from what later handlers and layers see
    bool duringTransitions = false;  // also offered fingers that go down while a transition runs
    std::function<bool(Touch*)> began;   // true claims the touch
    std::function<void(Touch*)> moved, ended, cancelled;
};

class TouchDispatcher {
public:
    // Registers a claiming handler; returns an id for removal.
    int addClaimingHandler(ClaimingHandler handler);
    void removeClaimingHandler(int id);
    void removeHandlersOf(Node* node);

    // Only the first finger down is delivered while multi-touch is off.
    void setMultipleTouchEnabled(bool on) { multiTouch_ = on; }
    bool isMultipleTouchEnabled() const { return multiTouch_; }
    // Off while a transition runs (set by the director): layers and the back key hear nothing and
    // only handlers marked `duringTransitions` are offered fingers that go down.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // One touch event: ids with view positions (pixels, y down). `toWorld` maps view to design
    // points, unless the point already carries its design position.
    struct Point {
        int id;
        Vec2 view;
        std::optional<Vec2> world;
    };
    void dispatch(TouchPhase phase, const std::vector<Point>& points, const std::function<Vec2(Vec2)>& toWorld,
                  Node* scene);
    // Back key to every keypad-enabled layer of the scene.
    void dispatchBack(Node* scene);
    // Cancels every finger that is down, as a host's cancel would: claimers and layers of `scene`
    // hear it, then the fingers are forgotten (the app went to the background).
    void cancelAll(Node* scene);
    // Forgets every touch in flight (scene replaced).
    void reset();
    // Forgets the touches nobody claimed (a transition handed over to its incoming scene, whose
    // handlers keep what they claimed during it).
    void forgetUnclaimed();

    size_t activeTouches() const { return touches_.size(); }

private:
    struct Active {
        Touch* touch;
        std::vector<int> claimers;  // handler ids that claimed it
        bool swallowed = false;
    };
    // The steps of one touch event, in order.
    std::vector<Point> fingersToDeliver(TouchPhase phase, const std::vector<Point>& points);
    std::vector<int> updateTouchRecords(TouchPhase phase, const std::vector<Point>& pts,
                                        const std::function<Vec2(Vec2)>& toWorld);
    TouchSet offerToClaimingHandlers(TouchPhase phase, const std::vector<int>& ids, const std::vector<Node*>& order);
    void deliverToLayers(TouchPhase phase, const TouchSet& forLayers, const std::vector<Node*>& order);
    void forgetTouches(const std::vector<int>& ids);
    void cancelTouches(const std::vector<int>& ids, Node* scene);
    // Parts of offering a touch to the claiming handlers.
    std::vector<int> claimingHandlersInOrder(const std::vector<Node*>& order);
    void letHandlersClaim(int id, Touch* touch, const std::vector<int>& active);
    void tellClaimers(TouchPhase phase, std::vector<int> claimers, Touch* touch);
    std::map<int, ClaimingHandler> handlers_;
    std::map<int, Active> touches_;
    int nextId_ = 1;
    bool multiTouch_ = true;
    bool enabled_ = true;
    std::optional<int> firstFinger_;  // single touch: the finger that counts, while it is down
};

}  // namespace engine
