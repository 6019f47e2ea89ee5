/*
 * Keeps a sprite in the pose of one skeleton bone. Both create calls run an initWithFile and pass
 * its result to attach, which frees the sprite or makes it a child of the skeleton. AttachBone
 * turns a bone name into an index, and the scheduled update reads that bone through getBone before
 * it decides on visibility. The skeleton is only weakly referenced, so update, getBone and
 * AttachBone check that it is still there.
 */
#include "SkeletonSprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"

// A null skeleton makes the init fail, so addChild is reached only with a real one. A failed
// sprite has no parent yet and is deleted directly; after success the skeleton's child list keeps
// it alive.
SkeletonSprite* SkeletonSprite::attach(SkeletonSprite* sprite, bool ok, engine::SkeletonAnimation* skeleton) {
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    skeleton->addChild(sprite);
    return sprite;
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, engine::SkeletonAnimation* skeleton) {
    auto* sprite = new SkeletonSprite();
    return attach(sprite, sprite->initWithFile(file, skeleton), skeleton);
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, const engine::Rect& rect,
                                       engine::SkeletonAnimation* skeleton) {
    auto* sprite = new SkeletonSprite();
    return attach(sprite, sprite->initWithFile(file, rect, skeleton), skeleton);
}

bool SkeletonSprite::initWithFile(const std::string& file, engine::SkeletonAnimation* skel) {
    if (file.empty()) {
        engine::logFormat("Invalid filename for sprite");
        return false;
    }
    // Loaded here only for its size: a 200 by 100 image gives the rectangle (0, 0, 200, 100), and
    // the longer overload does the set-up.
    auto texture = engine::Director::instance().getTextureCache().addImage(file);
    if (!texture) return false;
    engine::Size size = texture->size();
    return initWithFile(file, engine::Rect(0, 0, size.width, size.height), skel);
}

bool SkeletonSprite::initWithFile(const std::string& file, const engine::Rect& rect, engine::SkeletonAnimation* skel) {
    if (file.empty()) {
        engine::logFormat("Invalid filename for sprite");
        return false;
    }
    if (!skel) {
        engine::logFormat("SkeletonSprite: no skeleton to ride on for %s", file.c_str());
        return false;
    }
    auto texture = engine::Director::instance().getTextureCache().addImage(file);
    if (!texture) return false;
    skeleton = skel;
    file_ = file;
    setTexture(texture, rect);
    scheduleUpdate();
    return true;
}

void SkeletonSprite::AttachBone(const std::string& name) {
    engine::SkeletonAnimation* skel = skeleton.get();
    const engine::SkeletonData* data = skel ? skel->getSkeletonData() : nullptr;
    // A missing skeleton or missing data leaves -1 and takes the same exit as an unknown name,
    // before boneIndex or boneName is written, so the two stay in step.
    int index = data ? data->findBone(name) : -1;
    if (index < 0) {
        engine::logFormat("Argument must be non-NULL, Can not find Bone");
        return;
    }
    boneIndex = index;
    boneName = name;
}

void SkeletonSprite::AttachBone(const std::string& name, float x, float y) {
    AttachBone(name);
    offsetX = x;
    offsetY = y;
}

void SkeletonSprite::ExcludedAnimationInList(const std::string& name) {
    engine::SkeletonAnimation* skel = skeleton.get();
    if (!skel || !skel->hasAnimation(name)) engine::logFormat("Invalid Animation Name");
    excluded.push_back(name);
}

engine::Bone* SkeletonSprite::getBone() const {
    engine::SkeletonAnimation* skel = skeleton.get();
    if (!skel || boneIndex < 0) return nullptr;
    auto& bones = skel->getBones();
    // The index dates from AttachBone, so it is compared with the current bone count: index 12 in
    // a list of 12 bones gives null.
    if (size_t(boneIndex) >= bones.size()) return nullptr;
    return const_cast<engine::Bone*>(&bones[size_t(boneIndex)]);
}

void SkeletonSprite::update(float) {
    engine::SkeletonAnimation* skel = skeleton.get();
    if (!skel) return;
    if (engine::Bone* bone = getBone()) {
        if (updateScaling) setScale(bone->getWorldScaleX(), bone->getWorldScaleY());
        // The bone turns counter-clockwise, nodes turn clockwise.
        if (updateRotation) setRotation(-bone->getRotation());
        if (updatePosition) setPosition(bone->getWorldX() + offsetX, bone->getWorldY() + offsetY);
    }
    // Returning here leaves the visibility as it was last set.
    if (forcedVisibility || excluded.empty()) return;
    engine::TrackEntry* current = skel->getCurrent(0);
    if (!current || !current->animation) return;
    const std::string& playing = current->getAnimationName();
    setVisible(std::find(excluded.begin(), excluded.end(), playing) == excluded.end());
}
