/*
 * Plays animations on tracks and turns the resulting pose into textured quads. Each advance()
 * first steps the tracks, which records completions and ends in events_, then poses bones and
 * slots from the entries now current, rebuilds the world transforms and fires the events last, so
 * listeners see a finished pose and can change tracks without disturbing the loops over tracks_.
 * Bones and slots keep their values between frames: what no animation keys stays where it was last
 * put. A node without skeleton data plays and draws nothing.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// More tracks than any character needs; a bigger index is a caller's mistake.
constexpr int kMaxTracks = 32;
// Entries that may start and finish within one frame (zero-length animations queued in a row).
constexpr int kMaxSwitchesPerFrame = 64;
// A play-through shorter than a frame counts as one frame, so a looping entry of near-zero length
// completes once a frame instead of millions of times.
constexpr float kMinLoop = 1.0f / 60.0f;
// Completions reported for one entry in one step; a long step (a stall) still counts every loop.
constexpr int kMaxCompletionsPerStep = 8;

// A duration of exactly 0 stays 0, so callers test d > 0 before they divide by it; 0.001 s becomes
// 1/60 s.
float loopLength(const TrackEntry& e) {
    float d = e.animation->duration;
    return d > 0 && d < kMinLoop ? kMinLoop : d;
}

// Index of the key that governs time t: the last one at or before t (0 before the first).
template <class K>
size_t keyIndex(const std::vector<K>& keys, float t) {
    // upper_bound finds the first key after t, and the one before it governs. Keys at 0, 0.5 and 1
    // give index 1 for t = 0.7 and for t = 0.5; of keys with equal times the last wins. The search
    // needs sorted times, which the loader's checkTimes() enforces.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return it == keys.begin() ? 0 : size_t(it - keys.begin()) - 1;
}

// Blend factor between key i and key i+1 at time t; -1 when key i's value holds as it is.
template <class K>
float blendAt(const std::vector<K>& keys, size_t i, float t) {
    // The value holds after the last key, where there is nothing to blend towards, and up to the
    // first key.
    if (i + 1 >= keys.size() || t <= keys[i].time) return -1;
    float span = keys[i + 1].time - keys[i].time;
    if (span <= 0) return 1;
    // The earlier key's curve shapes the stretch to the next: keys at 1 s and 3 s with t = 1.5
    // pass it 0.5 / 2 = 0.25.
    return keys[i].curve.apply((t - keys[i].time) / span);
}

// Adding 0.5 rounds to nearest, so 0.5 becomes 128. The clamp comes first because converting a
// float outside the byte's range is undefined.
uint8_t toByte(float v) { return uint8_t(clampf(v, 0, 1) * 255.0f + 0.5f); }

}  // namespace

// --- Bone -----------------------------------------------------------------------------------

float Bone::getWorldScaleX() const { return std::sqrt(world.a * world.a + world.b * world.b); }
float Bone::getWorldScaleY() const { return std::sqrt(world.c * world.c + world.d * world.d); }
// atan2 answers within -180..180, so a bone turned by 270 reads -90.
float Bone::getWorldRotation() const { return radToDeg(std::atan2(world.b, world.a)); }

// --- creation -------------------------------------------------------------------------------

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale) {
    auto* node = new SkeletonAnimation();
    // load() may return null; init() accepts that, so the caller gets a node either way.
    node->init(SkeletonData::load(jsonFile, atlasFile, scale), jsonFile);
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new SkeletonAnimation();
    // The name is copied out before `data` is moved from, since the pointer is null afterwards.
    std::string file = data ? data->file : std::string();
    node->init(std::move(data), file);
    node->autorelease();
    return node;
}

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

// Sizes bones_ and slots_ once to match the data. They must not be resized later: parent links and
// the pointers findBone() hands out point into bones_.
void SkeletonAnimation::init(std::shared_ptr<const SkeletonData> data, const std::string& file) {
    data_ = std::move(data);
    file_ = file;
    if (data_) {
        bones_.resize(data_->bones.size());
        for (size_t i = 0; i < bones_.size(); ++i) {
            // Points into the shared data, which data_ keeps alive as long as the node.
            bones_[i].data_ = &data_->bones[i];
            int p = data_->bones[i].parent;
            bones_[i].parent = p >= 0 ? &bones_[size_t(p)] : nullptr;
        }
        slots_.resize(data_->slots.size());
        setToSetupPose();
        // The page is asked for now, not at the first draw, so it loads while the scene is built.
        page_ = Director::instance().getTextureCache().addImage(data_->pageImage);
    }
    scheduleUpdate();
}

// --- tracks ---------------------------------------------------------------------------------

SkeletonAnimation::Track* SkeletonAnimation::trackAt(int track, bool create) {
    if (track < 0 || track >= kMaxTracks) {
        logFormat("skeleton %s: track %d is out of range", file_.c_str(), track);
        return nullptr;
    }
    if (size_t(track) >= tracks_.size()) {
        if (!create) return nullptr;
        // Growing the vector may move every Track, so a Track pointer or reference taken before
        // this call must not be used after it.
        tracks_.resize(size_t(track) + 1);
    }
    return &tracks_[size_t(track)];
}

const Animation* SkeletonAnimation::animationOrLog(const std::string& name) const {
    if (!data_) return nullptr;  // the load failure has been logged already
    const Animation* anim = data_->findAnimation(name);
    if (!anim) logFormat("skeleton %s: no animation '%s'", file_.c_str(), name.c_str());
    return anim;
}

// Records the end instead of calling the listener here. The event shares ownership, so the entry
// outlives its place on the track until onEnd has run; a null entry is ignored.
void SkeletonAnimation::endEntry(int track, std::shared_ptr<TrackEntry> entry) {
    if (entry) events_.push_back({track, std::move(entry), true});
}

// Name and track are checked before anything is touched. The pose changes at the next advance(),
// and bones the new animation does not key keep what the old one left.
TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    const Animation* anim = animationOrLog(name);
    if (!anim) return nullptr;
    Track* t = trackAt(track, true);
    if (!t) return nullptr;
    endEntry(track, std::move(t->current));
    // Queued entries get their onEnd too, although they never started.
    for (auto& q : t->queue) endEntry(track, std::move(q));
    t->queue.clear();
    t->current = std::make_shared<TrackEntry>();
    t->current->animation = anim;
    t->current->loop = loop;
    // Taken before the events fire, because a listener may grow tracks_ and leave `t` dangling.
    // The track owns the entry, not the caller.
    TrackEntry* result = t->current.get();
    if (!advancing_) fireEvents();
    return result;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const Animation* anim = animationOrLog(name);
    if (!anim) return nullptr;
    Track* t = trackAt(track, true);
    if (!t) return nullptr;
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = anim;
    entry->loop = loop;
    // NaN or infinity falls back to 0, which means following on from the entry before.
    entry->delay = std::isfinite(delay) ? delay : 0;
    if (!t->current) {
        // Nothing to follow: it waits `delay` seconds from now.
        entry->time = -std::max(0.0f, entry->delay);
        t->current = entry;
    } else {
        // stepTrack() reads the delay once this entry is at the front of the queue.
        t->queue.push_back(entry);
    }
    return entry.get();
}

void SkeletonAnimation::clearTrack(int track) {
    if (track < 0 || size_t(track) >= tracks_.size()) return;
    Track& t = tracks_[size_t(track)];
    endEntry(track, std::move(t.current));
    for (auto& q : t.queue) endEntry(track, std::move(q));
    t.queue.clear();
    t.current.reset();
    // Stays last, since a listener may grow tracks_ and invalidate `t`.
    if (!advancing_) fireEvents();
}

void SkeletonAnimation::clearTracks() {
    // The size is read again each round because clearTrack() may run listeners that add tracks.
    for (int i = 0; i < int(tracks_.size()); ++i) clearTrack(i);
}

// An entry still waiting out its delay counts as current; its time is negative.
TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    return tracks_[size_t(track)].current.get();
}

std::string SkeletonAnimation::getCurrentAnimationName(int track) const {
    TrackEntry* e = getCurrent(track);
    return e ? e->animation->name : std::string();
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    if (data_)
        for (auto& a : data_->animations) names.push_back(a.name);
    return names;
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const {
    return data_ && data_->findAnimation(name) != nullptr;
}

// --- stepping -------------------------------------------------------------------------------

void SkeletonAnimation::stepTrack(int index, Track& track, float dt) {
    // Time an entry leaves unused passes to its follower: at 0.4 of 0.5 s with dt 0.3, the entry
    // stops at 0.5 and the next one runs 0.2 in the same step.
    float remaining = dt;
    for (int guard = 0; track.current && guard < kMaxSwitchesPerFrame; ++guard) {
        TrackEntry& e = *track.current;
        float d = loopLength(e);
        float t0 = e.time, t1 = t0 + remaining;

        // When does the next entry take over (in this entry's time)?
        float switchAt = std::numeric_limits<float>::infinity();
        if (!track.queue.empty()) {
            const TrackEntry& next = *track.queue.front();
            float at;
            // A delay of 2 switches when this entry's own time reaches 2, wherever its loop
            // stands. Without a delay, a looping entry with d = 1 and two loops done gives way at
            // 3.
            if (next.delay > 0) at = next.delay;                    // after this one started
            else if (e.loop && d > 0) at = float(e.loops + 1) * d;  // end of the loop in progress
            else at = d;                                            // end of its play-through
            // An entry queued late may ask for a moment already past; it then takes over now, so
            // time does not run backwards.
            switchAt = std::max(at, t0);
        }
        float until = std::min(t1, switchAt);

        // Play-throughs completed up to `until`.
        if (d > 0 && e.loop) {
            // Counts play-throughs since the start, so the excess over e.loops is what is new.
            // With d = 0.5 and a first step of 10 s, loops becomes 20 and 8 events are recorded.
            // While the entry waits, `until` is negative and nothing counts.
            double done = std::floor(double(until) / double(d));
            if (done > e.loops) {
                int total = done >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(done);
                int report = int(std::min<double>(done - e.loops, kMaxCompletionsPerStep));
                e.loops = total;
                for (int i = 0; i < report; ++i) events_.push_back({index, track.current, false});
            }
        } else if (e.loops == 0 && until >= d && until >= 0) {
            // Zero-length entries come here even when looping, and so complete once.
            e.loops = 1;
            events_.push_back({index, track.current, false});
        }

        // With an empty queue switchAt is infinite, so the entry stays current and its time runs
        // on past its end. Reaching switchAt exactly already switches.
        if (t1 < switchAt) {
            e.time = t1;
            return;
        }
        e.time = switchAt;
        remaining = t1 - switchAt;
        endEntry(index, std::move(track.current));
        track.current = std::move(track.queue.front());
        track.queue.pop_front();
        track.current->time = 0;
    }
}

void SkeletonAnimation::apply(const Animation& anim, float time) {
    // The loader drops timelines without keys, so tl.keys[i] below exists.
    for (const BoneTimeline& tl : anim.bones) {
        Bone& bone = bones_[size_t(tl.bone)];
        const BoneData& setup = *bone.data_;
        size_t i = keyIndex(tl.keys, time);
        const BoneKey& k = tl.keys[i];
        float a = k.a, b = k.b;
        float blend = blendAt(tl.keys, i, time);
        if (blend >= 0) {
            a = lerpf(k.a, tl.keys[i + 1].a, blend);
            b = lerpf(k.b, tl.keys[i + 1].b, blend);
        }
        switch (tl.kind) {
            // Bone keys are relative to the setup pose: a setup rotation of 30 with a key of 15
            // gives 45. Scale keys multiply, so 1 means unchanged.
            case BoneTimeline::Kind::Rotate: bone.rotation = setup.rotation + a; break;
            case BoneTimeline::Kind::Translate: bone.x = setup.x + a; bone.y = setup.y + b; break;
            case BoneTimeline::Kind::Scale: bone.scaleX = setup.scaleX * a; bone.scaleY = setup.scaleY * b; break;
        }
    }
    for (const SlotTimeline& tl : anim.slots) {
        Slot& slot = slots_[size_t(tl.slot)];
        // Attachments switch at their key without blending, and a negative index hides the slot.
        if (!tl.attachmentKeys.empty()) slot.attachment = tl.attachmentKeys[keyIndex(tl.attachmentKeys, time)].attachment;
        if (!tl.colorKeys.empty()) {
            size_t i = keyIndex(tl.colorKeys, time);
            Color4F c = tl.colorKeys[i].color;
            float blend = blendAt(tl.colorKeys, i, time);
            if (blend >= 0) {
                const Color4F& n = tl.colorKeys[i + 1].color;
                c = {lerpf(c.r, n.r, blend), lerpf(c.g, n.g, blend), lerpf(c.b, n.b, blend), lerpf(c.a, n.a, blend)};
            }
            // A colour key replaces the setup colour instead of combining with it.
            slot.color = c;
        }
    }
}

void SkeletonAnimation::fireEvents() {
    while (!events_.empty()) {
        std::vector<Event> batch;
        // The swap gives the loop a list of its own, so listeners can add events. One that calls
        // setAnimation() fires what it caused at once, ahead of the rest of this batch.
        batch.swap(events_);
        for (Event& ev : batch) {
            if (ev.end) {
                if (ev.entry->onEnd) ev.entry->onEnd(*ev.entry);
            } else {
                if (ev.entry->onComplete) ev.entry->onComplete(*ev.entry);
                if (completeListener_) completeListener_(ev.track, *ev.entry);
            }
        }
    }
}

void SkeletonAnimation::advance(float dt) {
    if (!data_) return;
    RefPtr<SkeletonAnimation> keep(this);  // a listener may remove the node
    advancing_ = true;
    // A negative or non-finite dt, or a negative time scale, counts as no time passing; the pose
    // is still applied.
    float scaled = std::isfinite(dt) && dt > 0 ? dt * std::max(0.0f, timeScale_) : 0;
    for (size_t i = 0; i < tracks_.size(); ++i) stepTrack(int(i), tracks_[i], scaled);
    // Tracks mix in order: a later track's keys override earlier ones' for what it keys.
    for (Track& t : tracks_) {
        if (!t.current || t.current->time < 0) continue;
        const TrackEntry& e = *t.current;
        float d = loopLength(e);
        // A 0.5 s loop at time 1.2 shows 0.2, while a one-shot entry holds its last pose.
        float time = (e.loop && d > 0) ? std::fmod(e.time, d) : std::min(e.time, d);
        apply(*e.animation, time);
    }
    updateWorldTransform();
    // Cleared before firing, so a track change made by a listener reports its own ends right away.
    advancing_ = false;
    fireEvents();
}

void SkeletonAnimation::update(float dt) { advance(dt); }

// --- pose -----------------------------------------------------------------------------------

void SkeletonAnimation::setBonesToSetupPose() {
    for (Bone& b : bones_) {
        b.x = b.data_->x;
        b.y = b.data_->y;
        b.rotation = b.data_->rotation;
        b.scaleX = b.data_->scaleX;
        b.scaleY = b.data_->scaleY;
    }
    updateWorldTransform();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].attachment = data_->slots[i].attachment;
        slots_[i].color = data_->slots[i].color;
    }
}

void SkeletonAnimation::setToSetupPose() {
    if (!data_) return;
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonAnimation::updateWorldTransform() {
    // One pass is enough because parents stand before their children; readBones() refuses any
    // other order.
    for (Bone& b : bones_) {
        float rad = degToRad(b.rotation), cs = std::cos(rad), sn = std::sin(rad);
        // The first pair is the bone's x axis, the second its y axis: rotation 90 with scaleX 2
        // gives an x axis of (0, 2).
        Affine local{cs * b.scaleX, sn * b.scaleX, -sn * b.scaleY, cs * b.scaleY, b.x, b.y};
        b.world = b.parent ? b.parent->world * local : local;
    }
}

// The pointer stays good for the node's life. The next advance() overwrites whatever local values
// the animation keys.
Bone* SkeletonAnimation::findBone(const std::string& name) {
    if (!data_) return nullptr;
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[size_t(i)];
}

std::string SkeletonAnimation::getSlotAttachmentName(const std::string& slot) const {
    if (!data_) return {};
    int i = data_->findSlot(slot);
    if (i < 0 || slots_[size_t(i)].attachment < 0) return {};
    return data_->slots[size_t(i)].attachments[size_t(slots_[size_t(i)].attachment)].name;
}

Color4F SkeletonAnimation::getSlotColor(const std::string& slot) const {
    if (!data_) return {};
    int i = data_->findSlot(slot);
    return i < 0 ? Color4F() : slots_[size_t(i)].color;
}

// --- drawing --------------------------------------------------------------------------------

void SkeletonAnimation::draw(Renderer& renderer, const Affine& world) {
    if (!data_ || slots_.empty()) return;
    if (!page_) return;  // the cache has logged the missing page
    const Texture* page = page_.get();
    quads_.clear();
    float nodeAlpha = getDisplayedOpacity() / 255.0f;
    const Color3B& nc = getDisplayedColor();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.attachment < 0) continue;
        const SlotData& sd = data_->slots[i];
        const RegionAttachment& att = sd.attachments[size_t(slot.attachment)];
        float alpha = slot.color.a * nodeAlpha;
        if (alpha <= 0) continue;
        Affine m = world * bones_[size_t(sd.bone)].world;
        Vertex v;
        // Colours are multiplied by alpha to suit the premultiplied blend below: full red at alpha
        // 0.5 gives 128, the same as the alpha byte.
        v.r = toByte(slot.color.r * nc.r / 255.0f * alpha);
        v.g = toByte(slot.color.g * nc.g / 255.0f * alpha);
        v.b = toByte(slot.color.b * nc.b / 255.0f * alpha);
        v.a = toByte(alpha);
        // Each region is a quad of its own: the renderer can then leave out what is clear in it,
        // draw what another part hides no more, and redraw only the parts that moved.
        const float us[4] = {att.u0, att.u1, att.u0, att.u1};
        // Corners run bottom-left, bottom-right, top-left, top-right, the order in which the
        // loader fills att.corners. v1 is the region's lower edge on the page, so the bottom
        // corners take it.
        const float vs[4] = {att.v1, att.v1, att.v0, att.v0};
        Quad q;
        Vertex* corners[4] = {&q.bl, &q.br, &q.tl, &q.tr};
        for (int c = 0; c < 4; ++c) {
            Vec2 p = m.apply(att.corners[c]);
            v.x = p.x;
            v.y = p.y;
            v.u = us[c];
            v.v = vs[c];
            *corners[c] = v;
        }
        quads_.push_back(q);
    }
    // One page serves every slot, so a single call draws them, later slots over earlier ones.
    if (!quads_.empty()) renderer.drawQuads(page, quads_.data(), quads_.size(), BlendFunc::premultiplied());
}

}  // namespace engine
