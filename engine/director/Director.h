// The director: owns the running scene, the frame step (input, timers, actions, scene switch,
// drawing, release pool), the design resolution with exact fit, and the engine's services.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/action/ActionManager.h"
#include "engine/director/FocusManager.h"
#include "engine/input/Key.h"
#include "engine/scene/TouchDispatcher.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/time/Scheduler.h"

namespace engine {

class Scene;
class TransitionScene;

class Director {
public:
    static Director& instance();
    // Tears everything down (tests call it between cases): scenes, timers, actions, textures.
    void reset();
    // A fresh start on `renderer` (the null renderer when empty): everything torn down, then the
    // frame and the design resolution set. What tests, benchmarks and the driver start from.
    void restart(std::unique_ptr<Renderer> renderer, Size frame, Size design);

    // --- services ---------------------------------------------------------------------------
    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actions_; }
    TouchDispatcher& getTouchDispatcher() { return *touches_; }
    // Keyboard and switch play (touch mode unless a host sets another).
    FocusManager& getFocus() { return *focus_; }
    TextureCache& getTextureCache() { return *textureCache_; }
    // The backend in use; a null renderer until a host sets one.
    Renderer& getRenderer() { return *renderer_; }
    void setRenderer(std::unique_ptr<Renderer> renderer);
    // The host re-created its drawing surface: rebuilds the renderer's device state and reloads
    // every cached picture the old context took with it.
    void restoreDeviceState();

    // --- geometry ---------------------------------------------------------------------------
    // The drawing surface in pixels.
    void setFrameSize(int width, int height);
    Size getFrameSize() const { return frameSize_; }
    // The design resolution, shown with exact fit: each axis stretched on its own.
    void setDesignResolutionSize(float width, float height);
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // View pixels (y down) → world design points (y up), and back.
    Vec2 convertToGL(const Vec2& view) const;
    Vec2 convertToUI(const Vec2& world) const;

    // --- scenes -----------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Replaces the running scene at the end of this frame (no stack).
    void replaceScene(Scene* scene);
    // Replaces through a transition scene that wraps the incoming one.
    void replaceScene(TransitionScene* transition);
    Scene* getRunningScene() const { return running_; }
    // The screen scene shown or being revealed (the incoming one during a transition).
    Scene* getContentScene() const;
    bool isInTransition() const;
    // Called with every scene that starts running: (scene, transition name, duration).
    using SceneObserver = std::function<void(Scene*, const std::string&, float)>;
    void setSceneObserver(SceneObserver obs) { sceneObserver_ = std::move(obs); }

    // --- the frame --------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Drawing loop switch (the app in the background stops it). Stopping cancels every finger
    // that is down (its end would never come) and drops the input not yet delivered.
    void stopAnimation();
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Pauses timers and actions of everything (drawing continues).
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Input, queued and delivered at the start of the next frame.
    void queueTouches(TouchPhase phase, std::vector<TouchDispatcher::Point> points);
    // A touch event at design points (origin bottom left), as scripts and tests give them: the
    // handlers see exactly these points.
    struct DesignTouch {
        int id;
        float x, y;
    };
    void queueDesignTouches(TouchPhase phase, const std::vector<DesignTouch>& points);
    void queueBackKey();
    // A key going down or up: Escape and Backspace are the back key (on the way down) in every
    // mode, the others move and press the focus when a keyboard or switch mode is on.
    void queueKey(Key key, bool down);

    // One frame: deliver input, run timers and actions for dt, switch scenes, draw (if animating
    // and drawing is enabled), drain the release pool.
    void mainLoop(float dt);
    // Draws the current scene into the current renderer target (used by mainLoop and screenshots).
    void drawScene();
    // Set false to skip drawing (logic-only runs); default true.
    void setDrawingEnabled(bool on) { drawing_ = on; }
    // Colour the frame is cleared to.
    void setClearColor(const Color4F& c) { clearColor_ = c; }

    uint64_t getFrameCount() const { return frames_; }
    // Game seconds run so far (sum of dt).
    double getTotalTime() const { return totalTime_; }
    float getDeltaTime() const { return lastDt_; }

    // Called by TransitionScene when its time is up: the incoming scene takes over at the end of the frame.
    void finishTransition(TransitionScene* t);

private:
    // Tells the nodes where the services and the design size are (scene/Stage.h).
    void publishStage();
    Director();
    void applyPendingScene();
    void setRunning(Scene* scene, const std::string& transition, float duration);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<FocusManager> focus_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textureCache_;
    Size frameSize_{1024, 768};
    Size designSize_{1024, 768};
    Scene* running_ = nullptr;
    Scene* pending_ = nullptr;
    bool transitionDone_ = false;
    bool sceneLeft_ = false;  // a scene was replaced this frame: caches let go after the drain
    SceneObserver sceneObserver_;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool paused_ = false;
    bool drawing_ = true;
    Color4F clearColor_{0, 0, 0, 1};
    uint64_t sceneSerial_ = 0, drawnSceneSerial_ = 0;  // bumped whenever another scene runs
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    float lastDt_ = 0;
    struct QueuedInput {
        bool back = false;
        std::optional<Key> key;
        bool keyDown = false;
        TouchPhase phase = TouchPhase::Began;
        std::vector<TouchDispatcher::Point> points;
    };
    std::deque<QueuedInput> input_;
};

}  // namespace engine
