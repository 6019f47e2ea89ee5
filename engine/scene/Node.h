// The scene-graph node: transform, z-ordered children, visibility, opacity and colour, plus its
// timers and actions. Everything drawn or touched is a Node; the parent owns (retains) its children.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Math.h"
#include "engine/time/Scheduler.h"

namespace engine {

class Texture;

class Action;
class Renderer;
class Scene;

// What a scene dump shows of a node beyond its transform (empty strings and -1 are left out).
struct NodeInfo {
    std::string image;  // file of the picture shown now
    std::optional<std::string> text;  // a label's text (set, maybe empty, for every label)
    std::string file;   // a skeleton's or particle system's file
    std::string anim;   // the current animation on track 0
    int enabled = -1;   // menus and items: 0 or 1
};

// Values of the parent's world transform and cascaded colour passed down while drawing.
struct VisitState {
    Affine parentToWorld;
    uint8_t parentOpacity = 255;
    Color3B parentColor;
};

class Node : public Ref {
public:
    static Node* create();
    Node();
    ~Node() override;

    // --- identity ---------------------------------------------------------------------------
    virtual const char* typeName() const { return "Node"; }
    // The game class of a node of the game's own classes (dumps show it); empty for engine nodes.
    virtual std::string className() const { return {}; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    // --- transform --------------------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Normalised anchor: (0,0) bottom left, (0.5,0.5) centre.
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a);
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // When set (layers and scenes), the position names the bottom-left corner; scale and rotation still pivot on the anchor.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; dirty_ = true; }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Uniform scale; reads scaleX (as other engines do when the two differ).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float s) { scaleX_ = s; dirty_ = true; }
    virtual void setScaleY(float s) { scaleY_ = s; dirty_ = true; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    virtual void setRotation(float deg) { rotation_ = deg; dirty_ = true; }
    // Depth of the vertices (kept for the game; drawing order is by z-order alone).
    float getVertexZ() const { return vertexZ_; }
    void setVertexZ(float z) { vertexZ_ = z; }

    // --- appearance -------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    // This node and every ancestor are visible (what touch handlers ask before claiming).
    bool isVisibleInTree() const;
    virtual void setVisible(bool v) { visible_ = v; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    // When on, children multiply their opacity / colour by this node's (menus and labels have it on).
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool v) { cascadeOpacity_ = v; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool v) { cascadeColor_ = v; }

    // --- children ---------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // Removes and releases the child. Safe while the parent is being visited or updated.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    int getLocalZOrder() const { return zOrder_; }
    int getZOrder() const { return zOrder_; }
    // Changes this node's z-order in its parent; among equal z-orders the later arrival draws on top.
    void setLocalZOrder(int z);
    void setZOrder(int z) { setLocalZOrder(z); }
    void reorderChild(Node* child, int zOrder);
    // Children in drawing order (z-order, then arrival).
    const std::vector<Node*>& sortedChildren();

    // --- coordinates ------------------------------------------------------------------------
    // Node space → parent space.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    Vec2 convertToNodeSpaceAR(const Vec2& world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
    Vec2 convertToWorldSpaceAR(const Vec2& local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
    // The content rectangle mapped into the parent's space.
    Rect getBoundingBox() const;
    // The content rectangle mapped into world (design) space.
    Rect getWorldBoundingBox() const;

    // --- lifecycle --------------------------------------------------------------------------
    // Called when the node joins / leaves a running scene (children first on enter... after self).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and timer of this node and its children (done when a node is removed).
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // The scene this node belongs to, or null.
    Scene* getScene() const;

    // --- actions ----------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers -----------------------------------------------------------------------------
    // Member-function timers are known by the function: scheduling one that is pending changes nothing.
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleKeyed(memberKey(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, repeat, delay);
    }
    template <class T>
    void schedule(void (T::*fn)(), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleKeyed(memberKey(fn), [self, fn](float) { (self->*fn)(); }, interval, repeat, delay);
    }
    template <class T, class F>
    void scheduleOnce(F T::*fn, float delay) { schedule(fn, 0, 0, delay); }
    template <class T, class F>
    void unschedule(F T::*fn) { unscheduleKeyed(memberKey(fn)); }
    template <class T, class F>
    bool isScheduled(F T::*fn) const { return isScheduledKeyed(memberKey(fn)); }
    // Function timers are known by their key string.
    void schedule(std::function<void(float)> cb, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0) {
        scheduleKeyed("k:" + key, std::move(cb), interval, repeat, delay);
    }
    void scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
        scheduleKeyed("k:" + key, std::move(cb), 0, 0, delay);
    }
    void unschedule(const std::string& key) { unscheduleKeyed("k:" + key); }
    bool isScheduled(const std::string& key) const { return isScheduledKeyed("k:" + key); }
    // The per-frame update() hook.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    void unscheduleAllCallbacks();
    // Pauses / resumes this node's timers and actions (the director does it on enter and exit).
    void pause();
    void resume();

    // --- drawing ----------------------------------------------------------------------------
    // Draws this node and its children; `state` carries the parent's world transform and colour.
    virtual void visit(Renderer& renderer, const VisitState& state);
    // Draws this node only, with its world transform.
    virtual void draw(Renderer& renderer, const Affine& worldTransform) {}
    // The picture this node draws from, if any (so a render texture can have it loaded first).
    virtual const Texture* drawnTexture() const { return nullptr; }
    // Opacity and colour after cascading, valid during draw().
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    // Order in which the node was last drawn (front-most has the highest); input uses it.
    uint32_t getDrawOrder() const { return drawOrder_; }
    static void resetDrawCounter();

    // Fills what a dump shows of this node (image, text, file, animation, enabled).
    virtual void describe(NodeInfo& info) const {}

    // Arbitrary user data the game may attach (an integer tag beyond `tag`).
    intptr_t getUserData() const { return userData_; }
    void setUserData(intptr_t v) { userData_ = v; }

protected:
    template <class F>
    static std::string memberKey(F fn) {
        std::string key = "m:";
        char bytes[sizeof(F)];
        std::memcpy(bytes, &fn, sizeof(F));
        key.append(bytes, sizeof(F));
        return key;
    }
    void scheduleKeyed(const std::string& key, std::function<void(float)> cb, float interval, unsigned repeat, float delay);
    void unscheduleKeyed(const std::string& key);
    bool isScheduledKeyed(const std::string& key) const;
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float vertexZ_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    mutable bool dirty_ = true;
    bool reorderDirty_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    uint8_t displayedOpacity_ = 255;
    Color3B displayedColor_;
    int tag_ = -1;
    int zOrder_ = 0;
    uint64_t arrival_ = 0;
    uint32_t drawOrder_ = 0;
    intptr_t userData_ = 0;
    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;   // kept sorted by (z, arrival) lazily
    mutable Affine cachedTransform_;
};

constexpr int kInvalidTag = -1;

}  // namespace engine
