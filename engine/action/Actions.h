// Every action type in one include: the interval and instant actions, the composites, easing
// frame animation and the progress actions.
#pragma once

#include "engine/action/Action.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/action/ProgressActions.h"
