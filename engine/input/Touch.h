// One finger on the screen: its id and where it is, was and began, in view pixels and world points.
#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Math.h"

namespace engine {

class Touch : public Ref {
public:
    int getId() const { return id_; }
    // World (design) points, origin bottom left, y up.
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // View pixels, origin top left, y down.
    Vec2 getLocationInView() const { return viewLocation_; }
    Vec2 getPreviousLocationInView() const { return viewPrevious_; }
    Vec2 getStartLocationInView() const { return viewStart_; }

    // Used by the dispatcher.
    void setTouchInfo(int id, const Vec2& view, const Vec2& world, bool begin);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    Vec2 viewLocation_, viewPrevious_, viewStart_;
};

using TouchSet = std::vector<Touch*>;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
