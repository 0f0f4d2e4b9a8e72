// Every action of the engine core, for callers that use several.
#pragma once

#include "engine/core/action/Action.h"
#include "engine/core/action/ActionManager.h"
#include "engine/core/action/Animate.h"
#include "engine/core/action/ColorActions.h"
#include "engine/core/action/CompositeActions.h"
#include "engine/core/action/EaseActions.h"
#include "engine/core/action/InstantActions.h"
#include "engine/core/action/IntervalActions.h"
