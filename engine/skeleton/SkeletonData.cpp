/*
 * Turns a skeleton's JSON and atlas into SkeletonData that nodes share, and evaluates the curves
 * between animation keys. load() looks in the cache, then takes what the background thread has
 * parsed, and otherwise reads and parses the files itself; each outcome ends up in the cache.
 * SkeletonLoader does the parsing, checking every name and number so that posing and drawing can
 * use plain indices without checks. The cache belongs to the thread that calls load(); the
 * background thread works through the Preload struct, whose mutex guards what both sides touch.
 */
#include "engine/skeleton/SkeletonData.h"
#include <thread>
#include <set>
#include <optional>
#include <filesystem>
#include <deque>
#include <condition_variable>

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

using Json = nlohmann::ordered_json;

// --- curves ---------------------------------------------------------------------------------

namespace {

// Keeps the trailing slash so a file name can be appended directly: "ui/hero.atlas" gives "ui/",
// and a name without a slash gives an empty string.
std::string directoryOf(const std::string& file) {
    auto slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

float bezierAt(float p1, float p2, float t) {
    // One axis of a cubic from 0 to 1 with control values p1, p2.
    float u = 1 - t;
    // The end points are fixed at 0 and 1, so their terms reduce to t * t * t: t = 0 gives 0 and t
    // = 1 gives 1 whatever p1 and p2 are.
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// Derivative of bezierAt() with respect to t, needed for the Newton steps in Curve::apply().
float bezierSlope(float p1, float p2, float t) {
    float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

// Maps the share of time passed between two keys to the share of the value change. Stepped answers
// 0, which keeps the earlier key's value until the next key is reached.
float Curve::apply(float x) const {
    x = clampf(x, 0, 1);
    switch (type) {
        case Type::Linear: return x;
        case Type::Stepped: return 0;
        case Type::Bezier: break;
    }
    // Solve bezier_x(t) = x for t: Newton steps from a good start, bisection when they stall.
    float t = x;
    // With cx1 = cx2 = 0.5 and x = 0.25, the first guess t = 0.25 gives 0.296875 at slope 0.9375,
    // so t moves by 0.05 to 0.2, where the curve's x is already 0.248. A flat slope or a step
    // outside 0..1 leaves the loop for the bisection.
    for (int i = 0; i < 8; ++i) {
        float err = bezierAt(cx1, cx2, t) - x;
        if (std::fabs(err) < 1e-6f) return bezierAt(cy1, cy2, t);
        float slope = bezierSlope(cx1, cx2, t);
        if (std::fabs(slope) < 1e-6f) break;
        t -= err / slope;
        if (t < 0 || t > 1) break;
    }
    // Bisection works because x rises with t when both x control values lie in 0..1, which the
    // loader's curve() insists on. Thirty halvings narrow the interval to about a billionth.
    float lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 30; ++i) {
        float v = bezierAt(cx1, cx2, t);
        if (std::fabs(v - x) < 1e-6f) break;
        if (v < x) lo = t; else hi = t;
        t = (lo + hi) * 0.5f;
    }
    return bezierAt(cy1, cy2, t);
}

// --- loader ---------------------------------------------------------------------------------

// Reads the JSON tree into SkeletonData; the first problem ends the load with its message.
class SkeletonLoader {
public:
    // Keeps a reference to the atlas, so the atlas must outlive the loader; parse() uses the
    // loader within a single call.
    SkeletonLoader(const std::string& file, const Atlas& atlas, float scale) : file_(file), atlas_(atlas), scale_(scale) {}

    // Returns the finished data, or null with `error` set; a half-read skeleton is not handed out.
    // Json is the ordered variant, so animations and attachments keep their order in the file.
    std::shared_ptr<SkeletonData> run(std::string_view text, std::string& error) {
        Json root;
        try {
            // This form of parse throws on malformed text; the catch turns that into an ordinary
            // error message.
            root = Json::parse(text.begin(), text.end());
        } catch (const std::exception& e) {
            error = file_ + ": malformed JSON: " + e.what();
            return nullptr;
        }
        auto data = std::make_shared<SkeletonData>();
        data->file = file_;
        data->scale = scale_;
        // The page image is named relative to the atlas file, not to the JSON.
        data->pageImage = directoryOf(atlas_.file) + atlas_.page;
        if (!root.is_object()) return fail(error, "the top level is not an object");
        // The order matters because each section looks up names from those before it: slots name
        // bones, attachments belong to slots, and animations name bones, slots and attachments.
        if (!readSkeleton(root, *data) || !readBones(root, *data) || !readSlots(root, *data) ||
            !readAttachments(root, *data) || !readAnimations(root, *data)) {
            error = error_;
            return nullptr;
        }
        return data;
    }

private:
    std::shared_ptr<SkeletonData> fail(std::string& error, const std::string& what) {
        error = file_ + ": " + what;
        return nullptr;
    }
    // Stores the message and returns false, so a reader can report and leave in one statement.
    // Each caller passes the false on at once, so the first message is the one run() hands back.
    bool bad(const std::string& what) {
        error_ = file_ + ": " + what;
        return false;
    }

    // A number member, `def` when absent; false (with a message about `where`) when not a number.
    bool number(const Json& obj, const char* key, float def, float& out, const std::string& where) {
        auto it = obj.find(key);
        // An explicit null counts the same as an absent member.
        if (it == obj.end() || it->is_null()) { out = def; return true; }
        if (!it->is_number()) return bad(where + ": '" + key + "' is not a number");
        double v = it->get<double>();
        if (!std::isfinite(v)) return bad(where + ": '" + key + "' is not finite");
        // Checked while still a double, because converting a value beyond float's range is
        // undefined.
        if (std::fabs(v) > double(std::numeric_limits<float>::max()))
            return bad(where + ": '" + key + "' is out of range");
        out = float(v);
        return true;
    }
    // An absent optional member leaves `out` untouched, so callers put the default there first, as
    // readAttachment() does with the region name.
    bool text(const Json& obj, const char* key, std::string& out, const std::string& where, bool required) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            if (required) return bad(where + ": '" + key + "' is missing");
            return true;
        }
        if (!it->is_string()) return bad(where + ": '" + key + "' is not a string");
        out = it->get<std::string>();
        return true;
    }
    bool color(const Json& obj, const char* key, Color4F& out, const std::string& where) {
        std::string hex;
        if (!text(obj, key, hex, where, false)) return false;
        // No colour given: `out` keeps the colour the caller's object started with.
        if (hex.empty()) return true;
        if (hex.size() != 8 && hex.size() != 6) return bad(where + ": colour '" + hex + "' is not RRGGBBAA");
        // Alpha starts at 255, so a six-digit colour is opaque: "ff8000" gives 255, 128, 0 and
        // 255, stored as 1, about 0.502, 0 and 1.
        unsigned v[4] = {255, 255, 255, 255};
        for (size_t i = 0; i < hex.size() / 2; ++i) {
            unsigned byte = 0;
            for (int k = 0; k < 2; ++k) {
                char c = hex[i * 2 + k];
                int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
                if (d < 0) return bad(where + ": colour '" + hex + "' is not hexadecimal");
                byte = byte * 16 + unsigned(d);
            }
            v[i] = byte;
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    // Reads the easing from this key to the next. Without a "curve" member the key keeps the curve
    // it was constructed with.
    bool curve(const Json& key, Curve& out, const std::string& where) {
        auto it = key.find("curve");
        if (it == key.end() || it->is_null()) return true;
        if (it->is_string()) {
            auto s = it->get<std::string>();
            if (s == "linear") out.type = Curve::Type::Linear;
            else if (s == "stepped") out.type = Curve::Type::Stepped;
            else return bad(where + ": unknown curve '" + s + "'");
            return true;
        }
        if (it->is_array() && it->size() == 4) {
            float c[4];
            for (int i = 0; i < 4; ++i) {
                if (!(*it)[i].is_number()) return bad(where + ": curve values must be numbers");
                c[i] = (*it)[i].get<float>();
                if (!std::isfinite(c[i])) return bad(where + ": curve values must be finite");
            }
            // With x control values in this range the curve's x cannot run backwards, so
            // Curve::apply() finds one t for each x.
            if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1)
                return bad(where + ": curve x values must lie in 0..1");
            out = {Curve::Type::Bezier, c[0], c[1], c[2], c[3]};
            return true;
        }
        return bad(where + ": curve must be \"linear\", \"stepped\" or four numbers");
    }

    // The name defaults to the file name without folder and extension, "ui/hero.json" giving
    // "hero"; a "name" member replaces it. The whole section may be absent.
    bool readSkeleton(const Json& root, SkeletonData& d) {
        d.name = file_;
        auto slash = d.name.find_last_of('/');
        if (slash != std::string::npos) d.name = d.name.substr(slash + 1);
        // The size test keeps a file called just ".json" from ending up with an empty name.
        if (d.name.size() > 5 && d.name.ends_with(".json")) d.name.resize(d.name.size() - 5);
        auto it = root.find("skeleton");
        if (it == root.end()) return true;
        if (!it->is_object()) return bad("'skeleton' is not an object");
        if (!text(*it, "name", d.name, "skeleton", false)) return false;
        if (!number(*it, "width", 0, d.width, "skeleton") || !number(*it, "height", 0, d.height, "skeleton")) return false;
        d.width *= scale_;
        d.height *= scale_;
        return true;
    }

    // Bones are read in file order, and a parent must already have been read. This rules out
    // cycles and lets updateWorldTransform() compute each parent before its children in one pass.
    bool readBones(const Json& root, SkeletonData& d) {
        auto it = root.find("bones");
        if (it == root.end() || !it->is_array() || it->empty()) return bad("'bones' must be a non-empty array");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& b = (*it)[i];
            std::string where = "bone " + std::to_string(i);
            if (!b.is_object()) return bad(where + " is not an object");
            BoneData bone;
            if (!text(b, "name", bone.name, where, true)) return false;
            where = "bone '" + bone.name + "'";
            if (d.boneIndex_.count(bone.name)) return bad(where + " is given twice");
            std::string parent;
            if (!text(b, "parent", parent, where, false)) return false;
            if (!parent.empty()) {
                // The index holds just the bones before this one, so a bone naming itself or a
                // later bone fails here as an unknown parent.
                auto p = d.boneIndex_.find(parent);
                if (p == d.boneIndex_.end()) return bad(where + " has unknown parent '" + parent + "'");
                bone.parent = p->second;
            }
            if (!number(b, "x", 0, bone.x, where) || !number(b, "y", 0, bone.y, where) ||
                !number(b, "rotation", 0, bone.rotation, where) || !number(b, "scaleX", 1, bone.scaleX, where) ||
                !number(b, "scaleY", 1, bone.scaleY, where) || !number(b, "length", 0, bone.length, where))
                return false;
            // The load scale applies to lengths and positions. Rotation and scale factors are
            // independent of size and stay as given.
            bone.x *= scale_;
            bone.y *= scale_;
            bone.length *= scale_;
            // The index is taken before the push, when size() is still the position the bone is
            // about to get, and the name is read before the bone is moved away.
            d.boneIndex_[bone.name] = int(d.bones.size());
            d.bones.push_back(std::move(bone));
        }
        return true;
    }

    // File order is also drawing order, since draw() walks the slots from first to last. A
    // skeleton without slots is accepted.
    bool readSlots(const Json& root, SkeletonData& d) {
        auto it = root.find("slots");
        if (it == root.end()) return true;
        if (!it->is_array()) return bad("'slots' is not an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& s = (*it)[i];
            std::string where = "slot " + std::to_string(i);
            if (!s.is_object()) return bad(where + " is not an object");
            SlotData slot;
            if (!text(s, "name", slot.name, where, true)) return false;
            where = "slot '" + slot.name + "'";
            if (d.slotIndex_.count(slot.name)) return bad(where + " is given twice");
            std::string bone;
            if (!text(s, "bone", bone, where, true)) return false;
            auto b = d.boneIndex_.find(bone);
            if (b == d.boneIndex_.end()) return bad(where + " has unknown bone '" + bone + "'");
            slot.bone = b->second;
            if (!color(s, "color", slot.color, where)) return false;
            std::string attachment;
            if (!text(s, "attachment", attachment, where, false)) return false;
            // Attachments are not read yet, so the name is put aside and readAttachments()
            // resolves it. One name is pushed per slot, empty ones included, to keep the list in
            // step with d.slots.
            setupAttachment_.push_back(attachment);
            d.slotIndex_[slot.name] = int(d.slots.size());
            d.slots.push_back(std::move(slot));
        }
        return true;
    }

    // Resolves one attachment completely: its region is looked up, its corners are placed in bone
    // space and its texture coordinates computed, so drawing just has to transform the corners.
    bool readAttachment(const Json& a, const std::string& name, const std::string& where, RegionAttachment& out) {
        if (!a.is_object()) return bad(where + " is not an object");
        out.name = name;
        // The attachment's own name doubles as the region name unless "region" says otherwise.
        out.region = name;
        if (!text(a, "region", out.region, where, false)) return false;
        const AtlasRegion* region = atlas_.findRegion(out.region);
        if (!region) return bad(where + ": region '" + out.region + "' is not in atlas '" + atlas_.file + "'");
        // Width and height default to the region's size in the atlas, and the load scale below
        // applies to them whether given or defaulted.
        if (!number(a, "x", 0, out.x, where) || !number(a, "y", 0, out.y, where) ||
            !number(a, "rotation", 0, out.rotation, where) || !number(a, "scaleX", 1, out.scaleX, where) ||
            !number(a, "scaleY", 1, out.scaleY, where) || !number(a, "width", float(region->width), out.width, where) ||
            !number(a, "height", float(region->height), out.height, where))
            return false;
        out.x *= scale_;
        out.y *= scale_;
        out.width *= scale_;
        out.height *= scale_;
        // Corners in bone space: translate(x, y) * rotate * scale applied to the centred rectangle.
        float rad = degToRad(out.rotation), cs = std::cos(rad), sn = std::sin(rad);
        // Half sizes from the centre: a 100 by 40 region at load scale 0.5 is 50 by 20 by now,
        // giving hw = 25 and hh = 10 at attachment scale 1.
        float hw = out.width * 0.5f * out.scaleX, hh = out.height * 0.5f * out.scaleY;
        // Bottom-left, bottom-right, top-left, top-right: draw() pairs its texture coordinates
        // with the corners in this order, so the two must change together.
        const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
        // With hw = 25, hh = 10, rotation 90 and no offset, the corner (-25, -10) lands on (10,
        // -25).
        for (int i = 0; i < 4; ++i)
            out.corners[i] = {out.x + local[i].x * cs - local[i].y * sn, out.y + local[i].x * sn + local[i].y * cs};
        float pw = float(atlas_.pageWidth), ph = float(atlas_.pageHeight);
        // Pixels become fractions of the page: x = 64 and width 32 on a page 256 wide give u0 =
        // 0.25 and u1 = 0.375. The load scale plays no part, as the page itself is not resized.
        out.u0 = region->x / pw;
        out.v0 = region->y / ph;
        out.u1 = (region->x + region->width) / pw;
        out.v1 = (region->y + region->height) / ph;
        return true;
    }

    // Fills each slot's attachment list, then resolves the setup attachments that readSlots() put
    // aside.
    bool readAttachments(const Json& root, SkeletonData& d) {
        auto it = root.find("attachments");
        if (it != root.end()) {
            if (!it->is_object()) return bad("'attachments' is not an object");
            for (auto s = it->begin(); s != it->end(); ++s) {
                int slotIndex = d.findSlot(s.key());
                if (slotIndex < 0) return bad("attachments of unknown slot '" + s.key() + "'");
                if (!s->is_object()) return bad("attachments of slot '" + s.key() + "' are not an object");
                SlotData& slot = d.slots[slotIndex];
                for (auto a = s->begin(); a != s->end(); ++a) {
                    RegionAttachment att;
                    if (!readAttachment(*a, a.key(), "attachment '" + a.key() + "' of slot '" + s.key() + "'", att))
                        return false;
                    // Stored before the push and the move, so size() is the coming index and the
                    // name is still there to read.
                    slot.attachmentIndex[att.name] = int(slot.attachments.size());
                    slot.attachments.push_back(std::move(att));
                }
            }
        }
        // Runs even when the file has no "attachments", so a slot that names one is reported
        // instead of pointing at nothing.
        for (size_t i = 0; i < d.slots.size(); ++i) {
            const std::string& name = setupAttachment_[i];
            if (name.empty()) continue;
            int a = d.slots[i].findAttachment(name);
            if (a < 0) return bad("slot '" + d.slots[i].name + "' shows unknown attachment '" + name + "'");
            d.slots[i].attachment = a;
        }
        return true;
    }

    // Checks that key times do not go backwards and updates the animation's duration.
    template <class K>
    bool checkTimes(const std::vector<K>& keys, const std::string& where, float& duration) {
        // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, values run
        // towards the second key until 0.5 and start from the third there. The duration grows to
        // the latest key of any timeline, so an animation with keys just at 0 has duration 0.
        for (size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].time < 0) return bad(where + ": negative key time");
            if (i > 0 && keys[i].time < keys[i - 1].time) return bad(where + ": key times go backwards");
            duration = std::max(duration, keys[i].time);
        }
        return true;
    }

    // Reads one channel of one bone into generic a and b values: the angle in a for rotation, x
    // and y in a and b otherwise. Values missing from a key default to no change from the setup
    // pose, which is 0, or 1 for scale.
    bool readBoneTimeline(const Json& keys, BoneTimeline::Kind kind, int bone, const std::string& where, Animation& anim) {
        if (!keys.is_array()) return bad(where + " is not an array");
        BoneTimeline tl;
        tl.kind = kind;
        tl.bone = bone;
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& k = keys[i];
            std::string kw = where + " key " + std::to_string(i);
            if (!k.is_object()) return bad(kw + " is not an object");
            BoneKey key;
            if (!number(k, "time", 0, key.time, kw)) return false;
            bool ok = true;
            switch (kind) {
                case BoneTimeline::Kind::Rotate: ok = number(k, "angle", 0, key.a, kw); break;
                case BoneTimeline::Kind::Translate:
                    ok = number(k, "x", 0, key.a, kw) && number(k, "y", 0, key.b, kw);
                    // Offsets are lengths, so they take the load scale like the bone positions
                    // they are added to. Scaling after a failed read does no harm, since the key
                    // is then dropped.
                    key.a *= scale_;
                    key.b *= scale_;
                    break;
                case BoneTimeline::Kind::Scale: ok = number(k, "x", 1, key.a, kw) && number(k, "y", 1, key.b, kw); break;
            }
            if (!ok || !curve(k, key.curve, kw)) return false;
            tl.keys.push_back(key);
        }
        if (!checkTimes(tl.keys, where, anim.duration)) return false;
        // An empty timeline is left out because apply() reads a key from every timeline without
        // checking.
        if (!tl.keys.empty()) anim.bones.push_back(std::move(tl));
        return true;
    }

    // Gathers the attachment and colour keys of one slot into a single timeline. Either list may
    // stay empty, which is why apply() tests each before use.
    bool readSlotTimelines(const Json& obj, int slot, const SlotData& sd, const std::string& where, Animation& anim) {
        if (!obj.is_object()) return bad(where + " is not an object");
        SlotTimeline tl;
        tl.slot = slot;
        for (auto t = obj.begin(); t != obj.end(); ++t) {
            std::string tw = where + " " + t.key();
            if (!t->is_array()) return bad(tw + " is not an array");
            if (t.key() == "attachment") {
                for (size_t i = 0; i < t->size(); ++i) {
                    const Json& k = (*t)[i];
                    std::string kw = tw + " key " + std::to_string(i);
                    if (!k.is_object()) return bad(kw + " is not an object");
                    AttachmentKey key;
                    if (!number(k, "time", 0, key.time, kw)) return false;
                    auto n = k.find("name");
                    if (n != k.end() && !n->is_null()) {
                        if (!n->is_string()) return bad(kw + ": 'name' is not a string");
                        // Looked up among this slot's own attachments, so the key stores an index
                        // into that slot's list, and the same name in another slot does not count.
                        key.attachment = sd.findAttachment(n->get<std::string>());
                        if (key.attachment < 0)
                            return bad(kw + ": unknown attachment '" + n->get<std::string>() + "'");
                    }
                    tl.attachmentKeys.push_back(key);
                }
                if (!checkTimes(tl.attachmentKeys, tw, anim.duration)) return false;
            } else if (t.key() == "color") {
                for (size_t i = 0; i < t->size(); ++i) {
                    const Json& k = (*t)[i];
                    std::string kw = tw + " key " + std::to_string(i);
                    if (!k.is_object()) return bad(kw + " is not an object");
                    ColorKey key;
                    if (!number(k, "time", 0, key.time, kw) || !color(k, "color", key.color, kw) ||
                        !curve(k, key.curve, kw))
                        return false;
                    tl.colorKeys.push_back(key);
                }
                if (!checkTimes(tl.colorKeys, tw, anim.duration)) return false;
            } else {
                return bad(tw + ": unknown slot timeline");
            }
        }
        // A slot listed without keys adds nothing to the animation.
        if (!tl.attachmentKeys.empty() || !tl.colorKeys.empty()) anim.slots.push_back(std::move(tl));
        return true;
    }

    // Timeline names are matched exactly and an unknown one fails the whole load, so a misspelt
    // channel is reported instead of silently not moving.
    bool readAnimations(const Json& root, SkeletonData& d) {
        auto it = root.find("animations");
        if (it == root.end()) return true;
        if (!it->is_object()) return bad("'animations' is not an object");
        for (auto a = it->begin(); a != it->end(); ++a) {
            Animation anim;
            anim.name = a.key();
            std::string where = "animation '" + anim.name + "'";
            if (!a->is_object()) return bad(where + " is not an object");
            if (auto bones = a->find("bones"); bones != a->end()) {
                if (!bones->is_object()) return bad(where + ": 'bones' is not an object");
                for (auto b = bones->begin(); b != bones->end(); ++b) {
                    std::string bw = where + " bone '" + b.key() + "'";
                    // Names are turned into indices here once, so playing an animation needs no
                    // name lookups.
                    int bone = d.findBone(b.key());
                    if (bone < 0) return bad(where + ": unknown bone '" + b.key() + "'");
                    if (!b->is_object()) return bad(bw + " is not an object");
                    for (auto t = b->begin(); t != b->end(); ++t) {
                        BoneTimeline::Kind kind;
                        if (t.key() == "rotate") kind = BoneTimeline::Kind::Rotate;
                        else if (t.key() == "translate") kind = BoneTimeline::Kind::Translate;
                        else if (t.key() == "scale") kind = BoneTimeline::Kind::Scale;
                        else return bad(bw + ": unknown timeline '" + t.key() + "'");
                        if (!readBoneTimeline(*t, kind, bone, bw + " " + t.key(), anim)) return false;
                    }
                }
            }
            if (auto slots = a->find("slots"); slots != a->end()) {
                if (!slots->is_object()) return bad(where + ": 'slots' is not an object");
                for (auto s = slots->begin(); s != slots->end(); ++s) {
                    int slot = d.findSlot(s.key());
                    if (slot < 0) return bad(where + ": unknown slot '" + s.key() + "'");
                    if (!readSlotTimelines(*s, slot, d.slots[slot], where + " slot '" + s.key() + "'", anim))
                        return false;
                }
            }
            if (d.animationIndex_.count(anim.name)) return bad(where + " is given twice");
            // The index is recorded before the animation is moved into the vector, while its name
            // is still readable.
            d.animationIndex_[anim.name] = int(d.animations.size());
            d.animations.push_back(std::move(anim));
        }
        return true;
    }

    std::string file_;
    const Atlas& atlas_;
    float scale_;
    std::string error_;
    // Setup attachment name of each slot, by slot index; empty when the slot names none.
    std::vector<std::string> setupAttachment_;
};

// --- SkeletonData -----------------------------------------------------------------------------

namespace {

using CacheKey = std::tuple<std::string, std::string, float>;
// Parsed skeletons by JSON name, atlas name and load scale, so the same files at two scales are
// two entries. A null value records a failed load. The background thread does not touch this map,
// so it has no lock.
std::map<CacheKey, std::shared_ptr<const SkeletonData>>& cache() {
    static std::map<CacheKey, std::shared_ptr<const SkeletonData>> c;
    return c;
}

// Skeletons parsed ahead on a background thread. It reads files by the full paths found when the
// preload was asked for and never logs; load() takes what it finished, waits for the one it is on,
// and parses itself what it has not reached.
struct Preload {
    // The key holds the names load() will be asked with; the paths are already resolved, so the
    // thread needs no search through the asset folders.
    struct Job {
        CacheKey key;
        std::string jsonPath, atlasPath;
    };
    // Guards every member below except `thread`, which the background run itself does not touch.
    std::mutex mutex;
    // Signalled after each job, for a take() waiting on that skeleton.
    std::condition_variable changed;
    std::deque<Job> queue;
    // The skeleton being parsed while the lock is released; empty between jobs, or when clear()
    // has disowned the job in hand.
    std::optional<CacheKey> working;
    // Parsed but not yet asked for; take() moves entries out of here.
    std::map<CacheKey, std::shared_ptr<const SkeletonData>> done;
    std::thread thread;
    bool running = false;  // the thread is in run(); it clears this on its way out
    bool stop = false;

    // Stops the thread before the members go away. The job in hand is finished first, the waiting
    // ones are dropped.
    ~Preload() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
            queue.clear();
        }
        // Joined after the lock is released, because run() needs the mutex to finish. Destroying a
        // std::thread that is still joinable would end the program.
        if (thread.joinable()) thread.join();
    }
    // Holds the lock except while reading and parsing, so load() and preloadAll() are not kept
    // waiting for unrelated work.
    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stop && !queue.empty()) {
            Job job = std::move(queue.front());
            queue.pop_front();
            working = job.key;
            lock.unlock();
            std::shared_ptr<const SkeletonData> data;
            auto json = readWholeFile(job.jsonPath);
            auto atlasText = readWholeFile(job.atlasPath);
            if (json && atlasText) {
                // Atlas and skeleton are given the names from the key, not the full paths, so the
                // result carries the file name load() was asked for.
                Atlas atlas = Atlas::parse(*atlasText, std::get<1>(job.key));
                std::string error;
                if (atlas.isValid()) data = SkeletonData::parse(*json, std::get<0>(job.key), atlas, std::get<2>(job.key), error);
            }
            lock.lock();
            // Unreadable or broken files leave nothing here, so load() parses them again and logs
            // the reason. After clear(), `working` no longer matches and the result, read from the
            // old folders, is dropped.
            if (data && working == job.key) done[job.key] = std::move(data);
            working.reset();
            changed.notify_all();
        }
        // Set under the same lock that saw the queue empty, so preloadAll() finds either a thread
        // that will still reach its new jobs or one that has to be replaced.
        running = false;
    }
    // What the background has for `key`: parsed data, or null when load() must parse it itself.
    std::shared_ptr<const SkeletonData> take(const CacheKey& key) {
        std::unique_lock<std::mutex> lock(mutex);
        // Waits just while this very skeleton is being parsed; an empty `working` compares unequal
        // and passes straight through.
        changed.wait(lock, [&] { return working != key; });
        // If the job is still queued, the caller parses it now, and removing it saves the thread
        // from doing the work a second time.
        std::erase_if(queue, [&](const Job& j) { return j.key == key; });
        auto it = done.find(key);
        if (it == done.end()) return nullptr;
        auto data = std::move(it->second);
        // The caller's cache takes over from here, so the result is not held twice.
        done.erase(it);
        return data;
    }
    // Does not wait for the thread: a job in progress runs to its end and is then discarded.
    void clear() {
        std::unique_lock<std::mutex> lock(mutex);
        queue.clear();
        done.clear();
        working.reset();  // whatever it is on now is dropped when it finishes
    }
};
Preload& preload() {
    static Preload p;
    return p;
}

// The cache and the preload hold skeletons by file name, found in the asset folders of one
// search-path version: when the folders change, they start over.
void startOverForNewFolders() {
    static uint64_t version = 0;
    // Both load() and preloadAll() come through here before using the cache, so a file found in a
    // former folder is not served for the same name in a new one.
    if (uint64_t now = FileUtils::instance().searchPathsVersion(); now != version) {
        version = now;
        cache().clear();
        preload().clear();
    }
}

}  // namespace

// Queues every skeleton in the asset folders that has an atlas of the same base name. A result is
// used when load() is called with the same names and scale: "hero.json", "hero.atlas" and this
// scale. Any other combination, an empty atlas name included, is another key and gets parsed in
// load().
void SkeletonData::preloadAll(float scale) {
#ifdef PENNYFIELD_NO_THREADS
    // No background thread to parse on (the browser): each skeleton is parsed when first loaded.
    (void)scale;
    return;
#endif
    namespace fs = std::filesystem;
    startOverForNewFolders();
    std::vector<Preload::Job> jobs;
    std::set<std::string> seen;
    for (const std::string& dir : FileUtils::instance().searchPaths()) {
        // With the error code, a folder that cannot be opened yields an empty range instead of an
        // exception.
        std::error_code ec;
        for (auto& e : fs::directory_iterator(dir, ec)) {
            if (e.path().extension() != ".json") continue;
            std::string json = e.path().filename().string();
            std::string atlas = e.path().stem().string() + ".atlas";
            // The first folder holding a name is the one load() would read.
            if (!seen.insert(json).second || FileUtils::instance().fullPath(json) != e.path().string()) continue;
            std::string atlasPath = FileUtils::instance().fullPath(atlas);
            if (atlasPath.empty()) continue;
            CacheKey key{json, atlas, scale};
            // Covers failed loads too, as they are cached as null.
            if (cache().count(key)) continue;
            jobs.push_back({key, e.path().string(), atlasPath});
        }
    }
    if (jobs.empty()) return;
    Preload& p = preload();
    std::unique_lock<std::mutex> lock(p.mutex);
    for (auto& j : jobs) p.queue.push_back(std::move(j));
    // Checked under the lock: a running thread looks at the queue again before it leaves, so the
    // jobs just added are not lost.
    if (p.running) return;  // the thread takes them up
    lock.unlock();
    // A finished thread stays joinable until joined, and assigning a new one over it would end the
    // program.
    if (p.thread.joinable()) p.thread.join();  // its last run is over
    lock.lock();
    // Set before the thread starts, so another call that comes before the thread gets going does
    // not start a second one.
    p.running = true;
    p.thread = std::thread([&p] { p.run(); });
}

// Works from text and an atlas already in memory, without cache, files or log, which is what lets
// the background thread call it. Problems come back in `error`.
std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view json, const std::string& fileName,
                                                  const Atlas& atlas, float scale, std::string& error) {
    if (!atlas.isValid()) {
        error = fileName + ": atlas unusable: " + atlas.error;
        return nullptr;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(scale > 0) || !std::isfinite(scale)) {
        error = fileName + ": load scale must be positive";
        return nullptr;
    }
    SkeletonLoader loader(fileName, atlas, scale);
    return loader.run(json, error);
}

// For "ui/hero.json", an "atlas" member of "common.atlas" in the skeleton section gives
// "ui/common.atlas"; without one the answer is "ui/hero.atlas".
std::string SkeletonData::atlasNameFor(std::string_view json, const std::string& fileName) {
    // The false turns exceptions off, so malformed text comes back as a discarded value. The empty
    // name returned for it tells load() that the JSON is unreadable.
    Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) return {};
    if (root.is_object()) {
        auto sk = root.find("skeleton");
        if (sk != root.end() && sk->is_object()) {
            auto a = sk->find("atlas");
            if (a != sk->end() && a->is_string() && !a->get<std::string>().empty())
                return directoryOf(fileName) + a->get<std::string>();
        }
    }
    std::string base = fileName;
    if (base.ends_with(".json")) base.resize(base.size() - 5);
    return base + ".atlas";
}

// Returns null when the skeleton cannot be loaded, with the reason logged at the first attempt.
// The names are used as given for the cache key, so an empty atlas name and the same atlas spelled
// out are separate entries.
std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& jsonFile, const std::string& atlasFile,
                                                       float scale) {
    startOverForNewFolders();
    CacheKey key{jsonFile, atlasFile, scale};
    auto found = cache().find(key);
    if (found != cache().end()) return found->second;
    // The background result moves into the cache, so later calls find it there.
    if (auto ready = preload().take(key)) return cache()[key] = ready;

    std::shared_ptr<const SkeletonData> result;
    auto text = FileUtils::instance().readFile(jsonFile);
    if (!text) {
        logFormat("skeleton: %s: file not found", jsonFile.c_str());
    } else {
        std::string atlasName = atlasFile.empty() ? atlasNameFor(*text, jsonFile) : atlasFile;
        Atlas atlas;
        if (atlasName.empty()) {
            // Unreadable JSON: a stand-in atlas lets the parser say where the JSON breaks.
            atlas.page = "-";
            atlas.pageWidth = atlas.pageHeight = 1;
        } else {
            atlas = Atlas::load(atlasName);
        }
        std::string error;
        result = parse(*text, jsonFile, atlas, scale, error);
        if (!result) {
            logLine("skeleton: " + error);
        }
    }
    // Failures are cached too, so a broken file logs once however many nodes ask for it.
    cache()[key] = result;
    return result;
}

// Nodes already built keep their data through their own shared pointers. The next load() reads the
// files again, those that failed before included.
void SkeletonData::clearCache() {
    cache().clear();
    preload().clear();
}

// Returns an index into `bones`, or -1, which readers and nodes test before they use it.
int SkeletonData::findBone(const std::string& n) const {
    auto it = boneIndex_.find(n);
    return it == boneIndex_.end() ? -1 : it->second;
}

int SkeletonData::findSlot(const std::string& n) const {
    auto it = slotIndex_.find(n);
    return it == slotIndex_.end() ? -1 : it->second;
}

// Points into `animations`, so it stays valid as long as the SkeletonData does; a track entry
// relies on its node holding that data.
const Animation* SkeletonData::findAnimation(const std::string& n) const {
    auto it = animationIndex_.find(n);
    return it == animationIndex_.end() ? nullptr : &animations[it->second];
}

}  // namespace engine
