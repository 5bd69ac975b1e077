/*
 * Runs an enemy whose one skill is a beam fired from its eye. Start makes a single laser and
 * OnDestroy destroys it, while the attack state borrows it for each run: OnEnter tunes, places and
 * activates it, Update steers the body and moves the beam's origin, and OnExit deactivates it.
 * Control also flows back from the laser, since its state name picks the animation and its hit
 * events shorten or prolong the run through laserTimer. The laser can be null, so each user checks
 * for it first.
 */
#include "enemies/uniques/cyclops.h"

#include "areaeffects/beams/laser.h"
#include "attacks/target_line.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/spawning.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

struct SkillRules;

// The leading :: is needed because inside Cyclops the plain name Template means this function, not
// the class.
const ::Template* Cyclops::Template() { return ::Template::Find("Enemies/Cyclops"); }

REGISTER_ENEMY(Cyclops);

// One object serves run after run, so whatever must not carry over is set in OnEnter or kept in
// Run.
class Cyclops::CyclopsAttackState : public State<Cyclops, SkillState> {
public:
    using State::State;

    // Where the eye is, from its feet, for each way that it faces.
    static const std::array<Vec3, 4>& shootPos() {
        // Indexed by the numeric value of FacingDirection, so the order of the entries must match
        // that enum. Entries 1 and 3 mirror each other in x.
        static const std::array<Vec3, 4> table{{{0, 1.75f, 0}, {0.5f, 1.325f, 0}, {0, 1.325f, 0}, {-0.5f, 1.325f, 0}}};
        return table;
    }
    static Vec2 EyeOffset(FacingDirection facing) {
        const Vec3 offset = shootPos()[static_cast<size_t>(facing)];
        return {offset.x, offset.y};
    }

    void OnEnter() override {
        const TargetInfo& target = parent->closestTargetInfo();
        targetTrans = target ? target.hurtBoxTransform : nullptr;
        // With no target or laser, targetTrans is left null, and the next Update sees that and
        // returns to the default state.
        if (!targetTrans || !parent->currentLaser) {
            targetTrans = nullptr;
            return;
        }
        SkillState::OnEnter();
        Laser& laser = *parent->currentLaser;
        // Facing comes first, because the animation and each EyeOffset below depend on
        // facingDirection.
        parent->FaceTarget(targetTrans->Position(), 4);
        PlayDirectional(parent->anim, "Charge", parent->facingDirection);
        // A negative difficulty gives power 0 and the base values. At 0.5 the beam gets ceil(6 +
        // 2) = 8 hits, turn speed 32, 0.4375 to reach full range and a timer of 1.75.
        const float d = currentDiffValue, power = Math::Clamp01(d);
        maxHits = d < 0 ? 6 : static_cast<int>(std::ceil(6 + 4 * power));
        laser.chargeTime = 1.25f * StdWindupTime();
        laser.turnSpeed = 28 + 8 * power;
        laser.timeTilMaxRange = 0.5f - 0.125f * power;
        laser.SetPosition(parent->Position() + EyeOffset(parent->facingDirection));
        parent->SetLaserAttackInfo();
        laser.Activate(targetTrans.Get());
        if (laser.attack) {
            // The laser is reused, so removing before adding keeps one subscription; two would
            // count each hit twice.
            laser.attack->entityCollisionEventHandlers.Remove(this, &CyclopsAttackState::OnLaserHit);
            laser.attack->entityCollisionEventHandlers.Add(this, &CyclopsAttackState::OnLaserHit);
        }
        // Update checks this timer during the charge too, so it spans charge and burst together.
        laserTimer.Begin(d < 0 ? 1.5f : 1.5f + 0.5f * power);
        parent->movement->EndMovement();
        const Vec2 eye = EyeOffset(parent->facingDirection);
        chargeEffect = PlayEffect("ChaosChargeEffect", {.emissionRate = 6,
                                                        .position = parent->Position() + eye,
                                                        .overrides = ParticleEffectOverrides::StartLifeTime0p33,
                                                        .followTransform = parent->Object()});
        chargeEffect2 =
            PlayEffect("ChaosBlobChargeEffect",
                       {.emissionRate = 14, .position = parent->Position() + eye, .followTransform = parent->Object()});
        for (ParticleEffect* effect : {chargeEffect.Get(), chargeEffect2.Get()}) {
            if (effect) effect->followOffset = eye;
        }
        Sounds::PlayAudioWithDistance("ChaosBeamStart", parent->Position());
    }

    void Update() override {
        const Ref<Laser>& laser = parent->currentLaser;
        // The null test on the laser must precede the StateName call. Leaving by this path runs
        // OnExit, which shuts the beam off.
        if (!targetTrans || !laser || laser->StateName() == "Inactive" || laserTimer.Done())
            return fsm->ChangeState(fsm->defaultStateName);
        // Until the laser reaches a shooting state, the body follows the laser's own targetVector,
        // so eye and beam agree.
        if (!Contains(laser->StateName(), "Shoot")) {
            parent->FaceTarget({laser->targetVector.x, laser->targetVector.y}, 4);
            PlayDirSimple(parent->anim, Format("Charge{}", parent->facingDirection));
        } else if (!run->attackAnimPlayed) {
            run->attackAnimPlayed = true;
            PlayDirectional(parent->anim, "Attack", parent->facingDirection);
            StopChargeEffects();
        } else if (turnTimer.Done() && laser->targetLine0) {
            const FacingDirection before = parent->facingDirection;
            // aimVector is a direction, so the position is added to make a point to face. The
            // half-second wait starts only when the facing really changes.
            parent->FaceTarget(parent->Position() + laser->targetLine0->aimVector, 4);
            if (parent->facingDirection != before) {
                PlayDirectional(parent->anim, "Attack", parent->facingDirection);
                turnTimer.Begin(0.5f);
            }
        }
        // Done after any turn above, so the beam starts from the eye of the new facing in the same
        // frame.
        laser->SetPosition(parent->Position() + EyeOffset(parent->facingDirection));
    }

    // While hits remain, each one keeps the burst going a moment longer; the last one ends it.
    void OnLaserHit() {
        // Hits after the last counted one are ignored, or they would refresh the timer just
        // stopped. From 6, five hits refresh it and the sixth stops it.
        if (maxHits <= 0) return;
        if (--maxHits == 0) {
            laserTimer.Stop();
        } else {
            laserTimer.Refresh(0.15f);
        }
    }

    void OnExit() override {
        SkillState::OnExit();
        StopChargeEffects();
        if (parent->currentLaser) {
            parent->currentLaser->Deactivate();
            // The laser outlives this run, so the handler is taken off here.
            if (const Ref<Attack>& attack = parent->currentLaser->attack)
                attack->entityCollisionEventHandlers.Remove(this, &CyclopsAttackState::OnLaserHit);
        }
    }

    Ref<SceneObject> targetTrans;
    StateTimer laserTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool attackAnimPlayed = false;
    };
    Fresh<Run> run{*this};
    Ref<ParticleEffect> chargeEffect, chargeEffect2;
    // It turns to follow its beam no oftener than this, also from one beam to the next.
    StateTimer turnTimer{*this, StateTimer::AcrossRuns{}};
    int maxHits = 6;

private:
    // Called when shooting begins and again on exit. Looping over pointers to the Refs lets it
    // clear the members themselves, which makes the second call do nothing.
    void StopChargeEffects() {
        for (Ref<ParticleEffect>* effect : {&chargeEffect, &chargeEffect2}) {
            if (*effect) (*effect)->Stop();
            *effect = nullptr;
        }
    }
};

void Cyclops::Start() {
    Enemy::Start();
    lineOfSightLayerMask = ChaosCollisions::layerAllWallAndObst;
    currentLaser = Spawning::MakeCopy<Laser>(Laser::Template(), nullptr, Position());
    if (!currentLaser) return;
    currentLaser->flashDuringCharge = true;
    currentLaser->flashThreshold = 0.5f;
    // Holds only until the first attack, which sets 0.375 to 0.5 by difficulty.
    currentLaser->timeTilMaxRange = 1;
    currentLaser->maxRange = 20;
    currentLaser->hitCooldownTime = 0.06f;
    SetLaserAttackInfo();
}

void Cyclops::OnDestroy() {
    if (currentLaser) currentLaser->Object().Destroy();
    Enemy::OnDestroy();
}

// Can be const because it changes the laser, not the fields of Cyclops. OnEnter calls it before
// each activation.
void Cyclops::SetLaserAttackInfo() const {
    if (!currentLaser) return;
    currentLaser->skillCategory = skillCategory;
    currentLaser->skillID = attackID;
    currentLaser->SetPassThroughTargets(currentLaser->passThroughTargets);
}

void Cyclops::InitFSM() {
    AddStandardStates();
    AddState<IdleState>("Idle").multiAnimIdle = true;
    // The cooldown is drawn once, when the skill is added, not anew for each attack. The skill's
    // maxRadius of 8 is well inside the laser's maxRange of 20, so a target can back away and
    // still be within reach.
    AddSkill<CyclopsAttackState>(
        "Laser",
        {.difficulty = 0, .priority = 0, .minRadius = 0, .maxRadius = 8, .cooldown = Draws().Range(3.0f, 3.5f)});
}
