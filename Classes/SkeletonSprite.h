// A picture that rides on one bone of a skeleton: every frame it copies the bone's position,
// rotation and scale, and it can hide itself while some animations play.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"

class SkeletonSprite : public engine::Sprite {
public:
    // A sprite of `file` added as a child of `skeleton`; null when the file or skeleton is missing.
    static SkeletonSprite* create(const std::string& file, engine::SkeletonAnimation* skeleton);
    // The same over a sub-rectangle of the image (image pixels, origin top left).
    static SkeletonSprite* create(const std::string& file, const engine::Rect& rect,
                                  engine::SkeletonAnimation* skeleton);
    const char* typeName() const override { return "SkeletonSprite"; }

    // Copies the bone's pose, then applies the excluded-animation rule.
    void update(float dt) override;
    bool initWithFile(const std::string& file, engine::SkeletonAnimation* skeleton);
    bool initWithFile(const std::string& file, const engine::Rect& rect, engine::SkeletonAnimation* skeleton);

    // Follows the named bone (plus an offset in the skeleton's space); an unknown name follows none.
    void AttachBone(const std::string& name);
    void AttachBone(const std::string& name, float offsetX, float offsetY);
    void CanUpdateScaling(bool on) { updateScaling = on; }
    void CanUpdateRotation(bool on) { updateRotation = on; }
    void CanUpdatePosition(bool on) { updatePosition = on; }
    // On: the excluded animations no longer hide the sprite.
    void SetForcedVisibility(bool on) { forcedVisibility = on; }
    // The sprite hides while an animation of this name plays on the first track.
    void ExcludedAnimationInList(const std::string& name);

    engine::Bone* getBone() const;
    const std::string& getBoneName() const { return boneName; }
    bool getCanUpdateScaling() const { return updateScaling; }
    bool getCanUpdateRotation() const { return updateRotation; }
    bool getCanUpdatePosition() const { return updatePosition; }
    float getOffsetX() const { return offsetX; }
    float getOffsetY() const { return offsetY; }
    bool getForcedVisibility() const { return forcedVisibility; }
    const std::vector<std::string>& getExcludedAnimations() const { return excluded; }
    engine::SkeletonAnimation* getSkeleton() const { return skeleton.get(); }

private:
    static SkeletonSprite* attach(SkeletonSprite* sprite, bool ok, engine::SkeletonAnimation* skeleton);

    engine::WeakRef<engine::SkeletonAnimation> skeleton;  // not owned: the sprite rides on it
    std::string boneName;
    float offsetX = 0, offsetY = 0;
    bool updateScaling = true;
    bool updateRotation = true;
    bool updatePosition = true;
    bool forcedVisibility = false;
    std::vector<std::string> excluded;
    int boneIndex = -1;  // index into the skeleton's bones, checked against the live skeleton
};
