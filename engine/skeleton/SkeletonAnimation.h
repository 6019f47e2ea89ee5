// The animated skeleton node: plays animations of a SkeletonData on tracks with a queue per
// track, poses its bones every frame and draws each slot's region as a textured quad.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/render/Types.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// One bone as posed now. Local values are setup + animation; world values are in the node's space.
class Bone {
public:
    const std::string& getName() const { return data_->name; }
    const BoneData& getData() const { return *data_; }
    // Local rotation, degrees counter-clockwise (setup rotation plus what animations add).
    float getRotation() const { return rotation; }
    float getX() const { return x; }
    float getY() const { return y; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }
    // Position of the bone's origin in the skeleton node's space.
    float getWorldX() const { return world.tx; }
    float getWorldY() const { return world.ty; }
    Vec2 getWorldPosition() const { return {world.tx, world.ty}; }
    // Lengths of the bone's axes in node space (always positive).
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    // Rotation of the bone's x axis in node space, degrees counter-clockwise.
    float getWorldRotation() const;
    const Affine& getWorldTransform() const { return world; }
    Bone* getParent() const { return parent; }

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Affine world;

private:
    friend class SkeletonAnimation;
    const BoneData* data_ = nullptr;
    Bone* parent = nullptr;
};

// One animation playing (or waiting) on a track.
class TrackEntry {
public:
    const std::string& getAnimationName() const { return animation->name; }
    const Animation& getAnimation() const { return *animation; }
    bool getLoop() const { return loop; }
    float getDelay() const { return delay; }
    // Seconds (scaled by the node's time scale) since it started; negative while it waits.
    float getTrackTime() const { return time; }
    // Called at the end of every play-through (each loop of a looping entry).
    std::function<void(TrackEntry&)> onComplete;
    // Called once when the entry leaves its track (replaced, cleared, or followed by the next).
    std::function<void(TrackEntry&)> onEnd;

    const Animation* animation = nullptr;
    bool loop = false;
    float delay = 0;
    float time = 0;
    int loops = 0;  // play-throughs completed so far
};

class SkeletonAnimation : public Node {
public:
    // A skeleton node from a json and its atlas at a load scale. Never null: when the files cannot be
    // loaded it logs one line naming the file and the element and draws nothing.
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1.0f);
    // A node over data already loaded (tests, builders).
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);
    SkeletonAnimation();
    ~SkeletonAnimation() override;
    const char* typeName() const override { return "Skeleton"; }

    // True when the skeleton loaded.
    bool isValid() const { return data_ != nullptr; }
    const std::string& getFileName() const { return file_; }
    const SkeletonData* getSkeletonData() const { return data_.get(); }

    // --- tracks -----------------------------------------------------------------------------
    // Plays an animation on a track at once, replacing what plays there and anything queued.
    // Unknown names log one line and leave the track as it was (null is returned).
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues an animation after the last entry of the track. delay <= 0: it starts when the entry
    // before it ends its play-through (for a looping one, the loop in progress); delay > 0: that many
    // seconds after the entry before it started. On an empty track it starts after `delay`.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // Empties a track; the pose stays as it is.
    void clearTrack(int track = 0);
    void clearTracks();
    // The entry playing on a track, or null.
    TrackEntry* getCurrent(int track = 0) const;
    // Name of the animation playing on a track; empty when none.
    std::string getCurrentAnimationName(int track = 0) const;
    // Every animation name, in file order.
    std::vector<std::string> getAnimationNames() const;
    bool hasAnimation(const std::string& name) const;
    // Called at the end of every play-through of any entry: (track, entry).
    void setCompleteListener(std::function<void(int, TrackEntry&)> listener) { completeListener_ = std::move(listener); }

    // --- pose -------------------------------------------------------------------------------
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Speed of every track (1 normal, 0 frozen).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    // A bone by name, or null.
    Bone* findBone(const std::string& name);
    const std::vector<Bone>& getBones() const { return bones_; }
    // Slot state: the shown attachment's name (empty when hidden) and the colour.
    std::string getSlotAttachmentName(const std::string& slot) const;
    Color4F getSlotColor(const std::string& slot) const;
    // Recomputes world transforms from the local values (update() does it every frame).
    void updateWorldTransform();
    // Advances the tracks by dt seconds (before the time scale) and poses the skeleton.
    void advance(float dt);

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world) override;
    void describe(NodeInfo& info) const override {
        info.file = file_;
        info.anim = getCurrentAnimationName(0);
    }
    const Texture* drawnTexture() const override { return page_.get(); }

private:
    struct Slot {
        int attachment = -1;
        Color4F color;
    };
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    struct Event {
        int track;
        std::shared_ptr<TrackEntry> entry;
        bool end;  // onEnd rather than onComplete
    };

    void init(std::shared_ptr<const SkeletonData> data, const std::string& file);
    Track* trackAt(int track, bool create);
    const Animation* animationOrLog(const std::string& name) const;
    void endEntry(int track, std::shared_ptr<TrackEntry> entry);
    void stepTrack(int index, Track& track, float dt);
    void apply(const Animation& anim, float time);
    void fireEvents();

    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<Texture> page_;  // held while the node lives, so the cache keeps it
    std::string file_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
    std::function<void(int, TrackEntry&)> completeListener_;
    float timeScale_ = 1;
    std::vector<Quad> quads_;  // one a region, drawn in slot order
    bool advancing_ = false;
};

}  // namespace engine
