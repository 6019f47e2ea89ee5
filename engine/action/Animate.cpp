/*
 * Turns elapsed time into an index in a list of image files and sets that image on the target
 * sprite. Both time inputs, the progress given to update and the plain seconds given to
 * updateSeconds, end in showFrameAt, which touches the sprite only when the index changes.
 * startWithTarget records the sprite's own image before the first frame, and stop puts it back
 * when asked.
 */
#include "engine/action/Animate.h"

#include <cmath>
#include <limits>

#include "engine/action/internal/ActionTime.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

using action_detail::reached;

Animate* Animate::create(std::vector<std::string> frames, float delayPerFrame, bool restoreOriginalFrame,
                         long long loops) {
    auto* a = makeAutoreleased<Animate>();
    a->restore_ = restoreOriginalFrame;
    a->loops_ = loops;
    bool usable = true;
    if (frames.empty()) {
        logFormat("Animate: no frames; it shows nothing");
        usable = false;
    } else if (!(delayPerFrame > 0) || std::isinf(delayPerFrame)) {
        logFormat("Animate: invalid delay per frame %g; it shows nothing", double(delayPerFrame));
        usable = false;
    }
    a->delay_ = usable ? delayPerFrame : 0;
    a->frames_ = usable ? std::move(frames) : std::vector<std::string>{};
    a->endless_ = usable && action_detail::isEndlessCount(loops);
    if (usable && loops == 0) logFormat("Animate: 0 loops; it shows nothing");
    double runs = a->endless_ ? 0 : double(std::max(0LL, loops));
    // 3 frames at 0.1 s run twice last 0.6 s; 0 loops or an unusable list give a duration of 0.
    a->initWithDuration(a->endless_ ? std::numeric_limits<float>::infinity()
                                    : float(double(a->delay_) * double(a->frames_.size()) * runs));
    return a;
}

Animate* Animate::clone() const { return create(frames_, delay_, restore_, loops_); }

Animate* Animate::reverse() const {
    return create(std::vector<std::string>(frames_.rbegin(), frames_.rend()), delay_, restore_, loops_);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    shown_ = -1;
    if (!sprite_) {
        if (target) logFormat("Animate: target %s is not a sprite; nothing shown", target->typeName());
        return;
    }
    originalFile_ = sprite_->getImageFile();
    originalTexture_ = sprite_->getTexture();
    originalRect_ = sprite_->getTextureRect();
}

void Animate::stop() {
    // A node being destroyed (no references left) stops its actions from its destructor: its
    // sprite part is gone by then, so it is not touched.
    bool alive = target_ && target_->getReferenceCount() > 0;
    // With shown_ still -1 no frame has replaced the image, so there is nothing to put back.
    if (sprite_ && alive && restore_ && shown_ >= 0) {
        if (!originalFile_.empty()) {
            sprite_->setTexture(originalFile_);
        } else {
            sprite_->setTexture(originalTexture_, originalRect_);
        }
    }
    sprite_ = nullptr;
    originalTexture_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    // Progress times an infinite duration gives no usable time, so an endless run moves only
    // through updateSeconds.
    if (!endless_) updateSeconds(double(t) * duration_);
}

void Animate::updateSeconds(double seconds) { showFrameAt(seconds); }

void Animate::showFrameAt(double seconds) {
    if (!sprite_ || !target_ || frames_.empty()) return;
    const size_t n = frames_.size();
    size_t index;
    // Without this case a finished run would wrap: with 3 frames and 1 loop, slot 3 gives index 0,
    // the first frame again.
    if (!endless_ && reached(seconds, duration_)) {
        index = n - 1;   // the end of the last loop
    } else {
        double slot = std::floor(std::max(0.0, seconds) / delay_);
        // Rounding can leave a step just short: at 0.25 s per frame, 0.7499999 s floors to slot 2
        // but counts as 0.75, so slot 3.
        if (reached(seconds, (slot + 1) * delay_)) slot += 1;
        index = size_t(std::fmod(slot, double(n)));
    }
    if (int(index) == shown_) return;
    shown_ = int(index);
    sprite_->setTexture(frames_[index]);
}

}  // namespace engine
