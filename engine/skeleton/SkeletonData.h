// The loaded, read-only description of a skeleton: bones, slots, region attachments and
// animations, at one load scale. Shared by every node that shows it and cached by file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Atlas.h"

namespace engine {

// How a key's value moves towards the next key.
struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // Blend (0..1) at fraction `x` (0..1) of the way between two keys.
    float apply(float x) const;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for the root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

// A textured quad placed in its bone's space; `corners` are bl, br, tl, tr in bone space.
struct RegionAttachment {
    std::string name;
    std::string region;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Vec2 corners[4];
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture coordinates, v0 at the top of the region
};

struct SlotData {
    std::string name;
    int bone = 0;
    int attachment = -1;  // index into `attachments`, -1 none
    Color4F color;
    std::vector<RegionAttachment> attachments;
    std::unordered_map<std::string, int> attachmentIndex;
    int findAttachment(const std::string& name) const {
        auto it = attachmentIndex.find(name);
        return it == attachmentIndex.end() ? -1 : it->second;
    }
};

// Keys of a bone timeline: rotate uses `a`; translate and scale use `a` (x) and `b` (y).
struct BoneKey {
    float time = 0, a = 0, b = 0;
    Curve curve;
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    Kind kind = Kind::Rotate;
    int bone = 0;
    std::vector<BoneKey> keys;
};

struct AttachmentKey {
    float time = 0;
    int attachment = -1;  // -1 hides the slot
};

struct ColorKey {
    float time = 0;
    Color4F color;
    Curve curve;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachmentKeys;
    std::vector<ColorKey> colorKeys;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

class SkeletonData {
public:
    // Loads `jsonFile` with `atlasFile` (empty: the json's "atlas" key, else "<basename>.atlas")
    // at a load scale. Cached by (json, atlas, scale). Null, with one log line naming the file and
    // the element, when anything is wrong.
    static std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile,
                                                    float scale);
    // Parses skeleton JSON against an atlas already read. Null and `error` set on failure.
    static std::shared_ptr<SkeletonData> parse(std::string_view json, const std::string& fileName, const Atlas& atlas,
                                               float scale, std::string& error);
    // The atlas a json names (its "atlas" key or "<basename>.atlas"); empty when the json is unreadable.
    static std::string atlasNameFor(std::string_view json, const std::string& fileName);
    // Forgets every cached skeleton (tests; memory warnings).
    static void clearCache();
    // Parses, on a background thread, every skeleton of the asset folders (a ".json" with its ".atlas"
    // beside it) at `scale`, so that a screen's first build finds its characters parsed. Files that
    // do not parse are left for load() to report.
    static void preloadAll(float scale = 1.0f);

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;

    std::string file;        // the json file it came from
    std::string name;
    float width = 0, height = 0;  // nominal size, scaled
    float scale = 1;
    std::string pageImage;   // the atlas page's image file
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Animation> animations;  // file order

private:
    std::unordered_map<std::string, int> boneIndex_, slotIndex_, animationIndex_;
    friend class SkeletonLoader;
};

}  // namespace engine
