// Frame animation: shows a list of image files on a sprite one after another, a fixed time
// each, once, a number of times or without end; gives the sprite back its own image at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/math/Math.h"

namespace engine {

class Sprite;
class Texture;

class Animate : public ActionInterval {
public:
    // `frames` are image files (loaded through the director's texture cache as the sprite shows
    // them), `delayPerFrame` seconds each. With `restoreOriginalFrame` the sprite gets back the
    // image it had when the animation started as soon as the animation stops (finished or
    // stopped); otherwise it keeps the last frame shown. `loops` runs of the frames; negative
    // (-1) or kRepeatForever without end. An empty list or a delay that is not positive logs one
    // line and makes an animation that shows nothing and ends at once.
    static Animate* create(std::vector<std::string> frames, float delayPerFrame, bool restoreOriginalFrame = true,
                           long long loops = 1);
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateSeconds(double seconds) override;

    const std::vector<std::string>& getFrames() const { return frames_; }
    float getDelayPerFrame() const { return delay_; }
    bool getRestoreOriginalFrame() const { return restore_; }
    long long getLoops() const { return loops_; }
    // Index of the frame shown last in this run (-1 before the first).
    int getCurrentFrameIndex() const { return shown_; }

private:
    void showFrameAt(double seconds);

    std::vector<std::string> frames_;
    float delay_ = 0;
    bool restore_ = true;
    long long loops_ = 1;
    bool endless_ = false;

    Sprite* sprite_ = nullptr;   // the target as a sprite (null when it is not one)
    int shown_ = -1;
    std::string originalFile_;
    std::shared_ptr<Texture> originalTexture_;
    Rect originalRect_;
};

}  // namespace engine
