// A zero-length action that gives its target a z-order when it starts (for sequences).
#pragma once

#include "engine/action/Action.h"

class ZorderChange : public engine::ActionInterval {
public:
    // A new action (release pool) setting the z-order `z`; null on failure.
    static ZorderChange* create(unsigned z);

    void startWithTarget(engine::Node* target) override;
    // The z-order it sets (the name is the toolkit's own).
    unsigned getFileName() const { return zOrderValue; }
    bool init(unsigned z);
    ZorderChange* clone() const override;
    ZorderChange* reverse() const override;
    void update(float t) override {}

private:
    unsigned zOrderValue = 0;
};
