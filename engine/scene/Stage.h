// What the nodes of a scene use of the program that runs them: its timers, the runner of their
// actions, its touch handlers, its picture cache, its drawing backend and the design size. Whoever
// runs scenes (the director) fills it in; nodes reach these only through here, so the scene layer
// includes nothing of the layers above it.
#pragma once

#include <cstddef>

#include "engine/math/Math.h"

namespace engine {

class Action;
class Node;
class Renderer;
class Scheduler;
class TextureCache;
class TouchDispatcher;

// Runs the actions of nodes (the action layer's ActionManager is one).
class ActionRunner {
public:
    virtual ~ActionRunner() = default;
    // Starts `action` on `target` (retained until it finishes or is removed).
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeActionByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual size_t numberOfRunningActionsInTarget(const Node* target) const = 0;
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;
};

struct Stage {
    Scheduler* scheduler = nullptr;
    ActionRunner* actions = nullptr;
    TouchDispatcher* touches = nullptr;
    TextureCache* textures = nullptr;
    Renderer* renderer = nullptr;
    Size winSize{1024, 768};  // the design size
};

// The stage nodes run on. Asked for before anything filled it in, it has its opener fill it (the
// director comes into being when a node first needs it); with no opener its services stay null.
Stage& stage();
// Who fills the stage in when it is first asked for (the director names itself).
void setStageOpener(void (*open)());
// The stage as it stands, for its runner to fill in (asks no opener).
Stage& stageToFill();

}  // namespace engine
