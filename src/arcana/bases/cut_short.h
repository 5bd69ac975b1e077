#pragma once

#include "core/fsm/fsm.h"
#include "engine/base/strings.h"

// Whether the state machine is leaving for a blow or a death, which cuts a cast short without its ending.
inline bool EndsInHurt(const FSM& fsm) {
    return Contains(fsm.NextStateName(), "Hurt") || Contains(fsm.NextStateName(), "Dead");
}
