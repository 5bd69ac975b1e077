/*
 * Takes an enemy through a wind-up, a throw and a pause after landing. Update starts the throw and
 * ends the pause, while the carrier's landing event reports the touchdown in between; the two
 * flags in `flight` tell the phases apart. What TakeOff switches off through ToggleObjects must
 * come back on, so both OnLanding and OnExit do that.
 */
#include "enemies/skills/leap_state.h"

#include "attacks/attack_tools.h"
#include "attacks/thrown/thrown_item.h"
#include "core/animation/animation_tools.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/shared_state.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

class FSM;
struct SkillRules;

namespace {

constexpr float dustRadius = 0.25f;

}  // namespace

LeapState::LeapState(std::string stateName, FSM* parentFSM, Enemy* owner, const SkillRules& rules)
    : SharedState(std::move(stateName), parentFSM, owner, rules) {
    useTargetHurtBox = false;
}

void LeapState::OnEnter() {
    SkillState::OnEnter();
    parent->movement->EndMovement();
    PlayDirectional(parent->anim, "JumpWindup");
    // Without another destination it leaps on the spot. A kind must set its own after this call,
    // or it is overwritten here.
    landing = parent->Position();
    // Removed before it is added, so that a landing is not handled twice.
    owner.LeapCarrier().onLandingEventHandlers.Remove(this, &LeapState::OnLanding);
    owner.LeapCarrier().onLandingEventHandlers.Add(this, &LeapState::OnLanding);
    BeginWindup(1.25f * StdWindupTime());
}

void LeapState::Update() {
    if (!flight->jumped) {
        if (windupTimer.Done()) TakeOff();
        return;
    }
    // Goes on through the pause after the landing as well, until the exit.
    Airborne();
    if (flight->landed && landingTimer.Done()) ExitTransition();
}

void LeapState::TakeOff() {
    flight->jumped = true;
    PlayDirectional(parent->anim, jumpClip);
    parent->spriteRenderer->SetSortingLayer("UI");
    owner.LeapCarrier().ThrowToTargetVector(landing);
    EmitDustCircle(50, dustRadius, parent->Position());
    Sounds::PlayAt("StandardJump", parent->Position());
    ToggleObjects(false);
}

void LeapState::ToggleObjects(bool status) {
    // The airborne modifier is the reverse of the rest: it is put on when `status` is false.
    parent->airborneStat.Modify(airborneStatMod, !status);
    if (parent->hurtBoxTransform) parent->hurtBoxTransform->SetActive(status);
    if (parent->floorContact) parent->floorContact->SetActive(status);
    parent->TogglePreventFallCollider(status);
}

void LeapState::OnLanding() {
    flight->landed = true;
    ToggleObjects(true);
    landingTimer.Begin(landingPause);
    PlayDirectional(parent->anim, "CrouchLand");
    parent->spriteRenderer->SetSortingLayer("Actor");
    // From here on `landing` holds the real spot, which the effects below use, even if the flight
    // ended short of its goal.
    landing = parent->Position();
    if (emitFloorCrater) EmitEffect("FloorCrater", {1, landing});
    EmitDustCircle(100, dustRadius, landing);
    Sounds::PlayAt("GroundSlam", landing);
}

void LeapState::OnExit() {
    // Only a leap cut short in the air has a throw to end. It then goes through the ordinary
    // landing, which also restores the sorting layer.
    if (flight->jumped && !flight->landed) {
        owner.LeapCarrier().EndThrow(parent->Position());
        OnLanding();
    }
    SkillState::OnExit();
    ToggleObjects(true);
    owner.LeapCarrier().onLandingEventHandlers.Remove(this, &LeapState::OnLanding);
}
