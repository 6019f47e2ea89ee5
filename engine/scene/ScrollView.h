// A window onto a larger container node that a finger drags (vertically, horizontally or both),
// clipped to the window. Touches its content's handlers do not swallow still scroll it.
#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Touch;

class ScrollView : public Node {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // A view of `viewSize` over `container` (a plain node is made when null). The view's position
    // names its bottom-left corner.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ScrollView();
    ~ScrollView() override;
    const char* typeName() const override { return "ScrollView"; }

    // The window's size (this node's own content size).
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    // The container the game adds children to; its position is the content offset.
    Node* getContainer() const { return container_; }
    void setContainer(Node* container);
    // Sets the container's size (what scrolls), as the scroll views of other engines do.
    void setContentSize(const Size& size) override;
    Size getContainerSize() const;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    // Moves the content at once, or over 0.15 s when `animated`. Clamped to the offset limits.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Moves the content over `duration` seconds (linearly), clamped to the offset limits.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    // Offset limits: the content's far end at the window's far end, and the content's start at the
    // window's start. When the content is smaller than the window the minimum wins.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }
    bool isAnimating() const { return animating_; }

    // Whether a finger can drag the content.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Claiming priority; 1 by default, after the menus and buttons inside (priority 0).
    void setTouchPriority(int p) { priority_ = p; }
    int getTouchPriority() const { return priority_; }
    bool isDragging() const { return dragging_; }
    // True once the finger of the current drag has moved the content.
    bool isTouchMoved() const { return touchMoved_; }

    void setClippingToBounds(bool on) { clipping_ = on; }
    bool isClippingToBounds() const { return clipping_; }
    // Called whenever the content offset changes.
    void setScrollListener(std::function<void(ScrollView*)> cb) { onScroll_ = std::move(cb); }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const VisitState& state) override;

private:
    Vec2 clampOffset(const Vec2& offset) const;
    void applyOffset(const Vec2& offset);
    void stopAnimation();
    void stepAnimation(float dt);
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);

    Node* container_ = nullptr;  // a child, owned through the children list
    Direction direction_ = Direction::Vertical;
    bool touchEnabled_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    int touchId_ = -1;
    int priority_ = 1;
    int handlerId_ = 0;
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animDuration_ = 0, animElapsed_ = 0;
    std::function<void(ScrollView*)> onScroll_;
};

}  // namespace engine
