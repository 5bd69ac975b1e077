#include "core/fsm/state.h"

#include "core/device_role.h"
#include "core/fsm/fsm.h"
#include "core/world_hooks.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

bool IState::IsCurrent() const { return fsm->Current() == this; }

bool IState::WasReentered() const { return IsCurrent() && fsm->previousState == this; }

// Each seed comes from the enemy's own sequence, so that the game's numbers are drawn as they would be on one device.
// The host's enemy is seeded so before its proxy has bound it too, as a guest's copy is for the state it is made in,
// so that what the two draw before the host's first word, as they come into being, agrees.
void IState::OnNetEnter() {
    if (DeviceRole::IsNetworked() && WorldHooks::stateEntered) WorldHooks::stateEntered(*owner);
}

// The count of the state just left goes with the first word after it, which a state entered on the way may send; a
// state that counts nothing made none.
void IState::OnNetStart() {
    if (DeviceRole::IsHost() && WorldHooks::stateStarted) WorldHooks::stateStarted(*owner, name);
}

RoutineHandle IState::StartRoutine(Routine routine) const { return owner->StartRoutine(std::move(routine)); }
