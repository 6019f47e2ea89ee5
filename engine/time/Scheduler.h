// Timers: per-frame hooks, interval timers with a repeat count and a first delay, one-shots.
// A timer is known by its target and key; scheduling a pending one adds nothing and changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Repeat count meaning "until cancelled".
constexpr unsigned kRepeatForever = 0xfffffffeu;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // Schedules `cb` on `target` under `key`. The first run comes `delay` seconds after the frame
    // that scheduled it (or `interval` when delay is 0; interval 0 = every frame), then every
    // `interval`; it runs repeat + 1 times in all (kRepeatForever: until cancelled). Once after 0
    // runs in the next frame. Returns false, changing nothing, when the key is still pending.
    bool schedule(const void* target, const std::string& key, Callback cb, float interval, unsigned repeat,
                  float delay, bool paused);
    // Cancels one timer (safe from inside its own callback).
    void unschedule(const void* target, const std::string& key);
    // Cancels every timer and update hook of a target.
    void unscheduleAll(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;

    // A per-frame hook run before the timers, in the order hooks were added.
    void scheduleUpdate(const void* target, Callback cb, bool paused);
    void unscheduleUpdate(const void* target);

    // A paused target's timers and hooks keep their state and do not advance.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Advances every timer by dt seconds (called once per frame by the director).
    void update(float dt);

    size_t timerCount() const;

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback cb;
        double interval;
        double delay;
        double elapsed = 0;
        unsigned repeat;
        unsigned runs = 0;
        bool useDelay;
        bool fresh = true;   // added this frame: starts counting next frame
        bool dead = false;
    };
    struct Hook {
        const void* target;
        Callback cb;
        bool fresh = true;
        bool dead = false;
    };
    using Key = std::pair<const void*, std::string>;
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.first) ^ (std::hash<std::string>()(k.second) * 31);
        }
    };

    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Hook>> hooks_;
    std::unordered_map<Key, Timer*, KeyHash> index_;
    std::unordered_map<const void*, bool> paused_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
