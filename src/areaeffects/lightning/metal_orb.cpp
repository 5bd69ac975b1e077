/*
 * Stands as a spire until a trigger or its own stopwatch ends it. Awake starts the stopwatch and
 * Start draws the warning line; each trigger stops the stopwatch, which Update takes as its cue to
 * destroy the object after destroyTime. Skill info has to be set before a trigger, because the net
 * or burst is given it there.
 */
#include "areaeffects/lightning/metal_orb.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/thrown/shock_net_orb.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"

const ::Template* MetalOrb::Template() { return ::Template::Find("AreaEffects/MetalOrb"); }

REGISTER_COMPONENT(MetalOrb);

void MetalOrb::Bind(Fields& f) {
    f("showWarning", showWarning)("ionTrans", ionTrans)("ionPartSys", ionPartSys)("hitCount", hitCount);
    f("destroyTime", destroyTime);
}

void MetalOrb::Awake() {
    anim = Get<Animator>();
    lifeStopwatch.SetIsRunning(true);
}

void MetalOrb::Start() {
    if (anim) anim->Play("Spire", 0);
    // The points have to be in lsList before Start runs, or no warning is shown.
    if (!showWarning || lsList.empty() || !ionPartSys) return;
    // A line of ions runs from its tip to its first point.
    const Vec2 from = ionTrans ? ionTrans->Position() : Position() + Vec2::Up;
    const Vec2 line = lsList.front() - from;
    const float length = line.Length();
    // A first point right on the tip would divide by zero, so it gives a zero direction.
    const Vec2 along = length < 0.00001f ? Vec2{} : line / length;
    if (ionTrans) ionTrans->SetRotation(Quat::FromAngle(Geometry::GetRotationAngle(along)));
    ionPartSys->Object().SetPosition(from + line * 0.5f);
    ionPartSys->shape.radius = length * 0.5f;
    // Radius and rate both grow with the length, so the line stays equally dense: a length of 6
    // gives radius 3 and rate 60, or 10 per unit.
    ionPartSys->rate = 20 * length * 0.5f;
    ionPartSys->Play();
}

void MetalOrb::Update() {
    if (lifeStopwatch.IsRunning() || destroyQueued) return;
    destroyQueued = true;
    Object().Destroy(destroyTime);
    if (ionPartSys) ionPartSys->Stop();
    EmitEffect("LightningHitEffect", {3, Position() + Vec2::Up});
}

void MetalOrb::SetSkillInfo(std::string_view category, std::string_view id, int level) {
    skillCategory = category;
    skillID = id;
    skillLevel = level;
}

void MetalOrb::ActivateNet(std::optional<std::vector<Vec2>> targets, float /*delay*/, float givenDestroyTime) {
    if (std::exchange(activated, true)) return;
    lifeStopwatch.SetIsRunning(false);
    destroyTime = givenDestroyTime;
    // The net hangs from the spire's parent, not from the spire, so it is not a child of the
    // object about to be destroyed.
    const auto net =
        Instantiate<ShockNetOrb>(ShockNetOrb::Template(), {.position = Position(), .parent = Object().Parent().Get()});
    if (!net) return;
    net->SetSkillVars(skillCategory, skillID, skillLevel);
    // The target is the net's own spot with no height or flight time, so it has nowhere to travel.
    net->targetPosition = Position();
    net->throwHeight = 0;
    net->baseFlightTime = 0;
    net->initDelay = 0;
    net->attackDelay = 0.15f;
    net->atkHitCount = hitCount;
    // A list that is given but empty still replaces lsList; only an absent one falls back to it.
    net->targetLocList = targets ? std::move(*targets) : lsList;
}

void MetalOrb::ActivateBurst() {
    if (std::exchange(activated, true)) return;
    lifeStopwatch.SetIsRunning(false);
    destroyTime = 0;
    ElementalBurst::CreateBurst(LightningBurst::Template(), Position(), skillCategory, skillID, skillLevel, 2.5f,
                                false);
}

void MetalOrb::Reset() {
    if (std::exchange(activated, true)) return;
    lifeStopwatch.SetIsRunning(false);
    destroyTime = 0;
}
