/*
 * Gives its target a new local z-order the moment the action starts, so a sequence can restack a
 * node between two other steps.
 */
#include "ZorderChange.h"

#include "engine/scene/Node.h"

ZorderChange* ZorderChange::create(unsigned z) {
    auto* action = new ZorderChange();
    action->initWithDuration(0);
    if (!action->init(z)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool ZorderChange::init(unsigned z) {
    zOrderValue = z;
    return true;
}

void ZorderChange::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    if (target) target->setLocalZOrder(static_cast<int>(zOrderValue));
}

// The copy carries the same value; reverse does too, since the target's earlier z-order is not
// saved.
ZorderChange* ZorderChange::clone() const { return create(zOrderValue); }

ZorderChange* ZorderChange::reverse() const { return create(zOrderValue); }
