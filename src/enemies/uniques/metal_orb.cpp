/*
 * Gives a summoned metal orb its orders: a delayed lightning burst, a self-destruct and a spinning
 * dash. QueueBurst stores the radius and delay on the familiar and then changes state, and the
 * burst state reads them as it enters. One burst class serves both the plain burst and the
 * self-destruct, registered under two names and told apart by a flag. Beside the states, Update
 * flashes the sprites while a self-destruct counts down, and FixedUpdate periodically renews the
 * attack collider.
 */
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/hazards.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/motion/movement.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/reaction_states.h"
#include "enemies/uniques/orb_familiars.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

REGISTER_ENEMY(OrbMetalFamiliar);

namespace {

// Worn from the start of the spin's windup until its dash ends or the state is left.
constexpr Color spinOutline{0, 1, 1, 1};

}  // namespace

// It rises where it was called, and waits for its first order.
class OrbMetalFamiliar::MetalSpawnState : public State<OrbMetalFamiliar> {
public:
    using State::State;
};

// The crackle builds, and bursts. A self-destruct is its end.
class OrbMetalFamiliar::BurstAttackState : public State<OrbMetalFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        delayTimer.Begin(parent->burstDelay);
        // The light reaches half a unit less than the burst: a radius of 2.5 gives 2. OnExit puts
        // the small, slow spread back.
        parent->SetLightSpread(parent->burstRadius - 0.5f, 20);
        PlayAudio();
        // Health drops below zero as the countdown begins, while the burst and the change to
        // "Dead" wait for Update.
        if (isSelfDestruct) parent->health->SetCurrentHealthValue(-1);
    }
    void Update() override {
        PlayAudio();
        // The crackle goes on during the delay. Once it is over, the burst and the state change
        // happen in the same update, so a run bursts once.
        if (delayTimer.Running()) return;
        LightningBurst::CreateBurst(parent->attack->Position(), parent->skillCategory, parent->attackSkillID, 2,
                                    parent->burstRadius);
        fsm->ChangeState(isSelfDestruct ? "Dead" : fsm->defaultStateName);
    }
    void OnExit() override { parent->SetLightSpread(0.5f, 3); }

    // Set at registration in InitFSM and kept for good, since it belongs to the state and not to a
    // run.
    bool isSelfDestruct = false;

private:
    void PlayAudio() {
        // Callers may ask on every update; this test spaces the sounds at least 0.4 seconds apart.
        if (audioTimer.Running()) return;
        audioTimer.Begin(0.4f);
        Sounds::PlayAudioWithDistance("LightningPinball", parent->Position());
    }

    StateTimer delayTimer{*this};
    // Its crackle sounds no oftener than this, also from one burst to the next.
    StateTimer audioTimer{*this, StateTimer::AcrossRuns{}};
};

// Its blades whine up to speed, and it hurls itself at the target.
class OrbMetalFamiliar::SpinAttackState : public State<OrbMetalFamiliar> {
public:
    using State::State;

    void OnEnter() override {
        parent->movement->EndMovement();
        PlayDirectional(parent->anim, "Speedup");
        parent->SetOutlineColor(spinOutline);
        PlayAudio();
        // The aim is taken once, before the windup. A target that moves during that half second is
        // not followed, so it can sidestep the dash.
        targetVector = (parent->closestTargetInfo().position - parent->Position()).Normalized();
        parent->movement->moveVector = parent->movement->dashVector = targetVector;
        delayTimer.Begin(0.5f);
    }
    void Update() override {
        // One timer serves twice. The first half second is the windup, after which atkStarted lets
        // FixedUpdate dash; when the dash is over the timer starts again for the slide, and the
        // state ends after that.
        if (delayTimer.Running()) return;
        if (!run->atkStarted)
            run->atkStarted = true;
        else if (run->atkCompleted)
            fsm->ChangeState(fsm->defaultStateName);
    }
    void FixedUpdate() override {
        if (!run->atkStarted || run->atkCompleted) return;
        PlayAudio();
        // Called on each physics step until it reports that the dash is done.
        if (!parent->movement->DashToTarget()) return;
        run->atkCompleted = true;
        delayTimer.Begin(0.5f);
        // The orb slides on along the aimed direction for the half second just begun.
        parent->rigidbody2D->SetVelocity(targetVector * 6);
        PlayDirectional(parent->anim, "Idle");
        parent->SetOutlineColor(Color::Clear);
    }
    // Repeats the cleanup from the end of the dash, because the state can also be left during the
    // windup or the dash.
    void OnExit() override {
        PlayDirectional(parent->anim, "Idle");
        parent->SetOutlineColor(Color::Clear);
    }

private:
    void PlayAudio() {
        if (audioTimer.Running()) return;
        audioTimer.Begin(0.5f);
        Sounds::PlayAudioWithDistance("StandardSpin", parent->Position());
    }

    // Its whine sounds no oftener than this, also from one spin to the next.
    StateTimer audioTimer{*this, StateTimer::AcrossRuns{}};
    StateTimer delayTimer{*this};  // The wind-up, and the slide after the dash.
    Vec2 targetVector;
    // What each run of it begins without.
    struct Run {
        bool atkStarted = false;
        bool atkCompleted = false;
    };
    Fresh<Run> run{*this};
};

// It flies apart in shards and sparks, and a bolt marks the spot.
class OrbMetalFamiliar::MetalDeadState : public State<OrbMetalFamiliar, EnemyDeadState> {
public:
    using State::State;

    void OnEnter() override {
        // A second entry stops here, so that the debris, the sound and the bolt are not repeated.
        if (isDead) return;
        EnemyDeadState::OnEnter();
        if (parent->lightPartSys) parent->lightPartSys->Stop();
        const Vec2 low = parent->Position() + Vec2(0, 1), high = low + Vec2(0, 1);
        // Naming std::tuple in the first entry settles the type of the list, and the bare braces
        // after it convert to that. The four rows send out 24 pieces, at one and two units above
        // the orb's position.
        for (const auto& [count, spot, preset] : {std::tuple{5, low, ParticleEffectOverrides::StartSpeed1},
                                                  {5, high, ParticleEffectOverrides::StartSpeed1},
                                                  {6, low, ParticleEffectOverrides::RadiusOne},
                                                  {8, high, ParticleEffectOverrides::RadiusOne}}) {
            EmitEffect("MetalDebrisEmitter", {count, spot, preset});
        }
        EmitEffect("MetalSparkEmitter", {6, low});
        EmitEffect("MetalSparkEmitter", {8, high});
        Sounds::PlayAt("MetalBreak", low);
        parent->SpawnStrike();
    }
};

void OrbMetalFamiliar::Bind(Fields& f) {
    OrbFamiliar::Bind(f);
    f("lightPartSys", lightPartSys)("bodySprite", bodySprite)("topSprite", topSprite)("bladeSprite", bladeSprite);
    f("atkCollider", atkCollider);
}

void OrbMetalFamiliar::InitComponents() {
    OrbFamiliar::InitComponents();
    // The burst takes its centre from this box, and Start arms it if nobody else has.
    attack = Find<Attack>("EnemyAttackBox");
}

void OrbMetalFamiliar::InitFSM() {
    // Set before the base InitFSM runs, so that the name is there for it to read. It has to match
    // the name under which the spin is registered below.
    attackStateName = "Attack";
    OrbFamiliar::InitFSM();
    AddState<BurstAttackState>("Burst");
    AddState<BurstAttackState>("SelfDestruct").isSelfDestruct = true;
    AddState<SpinAttackState>("Attack");
    AddState<MetalSpawnState>("Spawn");
    AddState<MetalDeadState>("Dead");
    // Comes last, when the states it can lead to are registered.
    fsm->ChangeState("Spawn");
}

void OrbMetalFamiliar::Start() {
    OrbFamiliar::Start();
    PlayDirectional(anim, "Spawn");
    constexpr Color flash{1, 0.92156863f, 0.015686275f, 1};
    // The colour is prepared on all three sprites, but FlashWarning raises the amount on the body
    // and the top alone.
    for (SpriteRenderer* sprite : {bodySprite.Get(), topSprite.Get(), bladeSprite.Get()}) {
        if (sprite) sprite->GetMaterial().flashColor = flash;
    }
    // Its summoner arms it; one that nobody armed cuts with its own row.
    if (!attack->atkInfo) attack->SetAttackInfo(skillCategory, attackSkillID);
}

void OrbMetalFamiliar::FixedUpdate() {
    OrbFamiliar::FixedUpdate();
    // Acts once each time the stopwatch has run out. Switching the collider off and on lets its
    // contacts begin anew, so a target that stays inside can be struck again.
    if (atkStopwatch.IsRunning() || !atkCollider) return;
    atkStopwatch.SetIsRunning(true);
    atkCollider->SetEnabled(false);
    atkCollider->SetEnabled(true);
}

void OrbMetalFamiliar::Update() {
    OrbFamiliar::Update();
    // This timer is started by QueueBurst for a self-destruct with a positive delay, so a plain
    // burst gives no warning flash.
    if (destructTimer.IsRunning()) FlashWarning();
}

void OrbMetalFamiliar::FlashWarning() {
    if (!flashTimer.IsRunning()) {
        // The flash length follows the countdown within limits: a percentage of 0.6 gives 0.3
        // seconds, 0.2 is raised to 0.15 and 1 is cut to 0.4.
        flashTimer.SetDelay(Math::Clamp(0.5f * destructTimer.TimePercentage(), 0.15f, 0.4f));
        flashTimer.SetIsRunning(true);
    }
    // Starts at 0.06 when the percentage is 0, passes 0.2 at 0.35 and stays at 0.4 from 0.85 on.
    const float amount = 0.4f * Math::Clamp01(flashTimer.TimePercentage() + 0.15f);
    for (SpriteRenderer* sprite : {bodySprite.Get(), topSprite.Get()}) {
        if (sprite) sprite->GetMaterial().flashAmount = amount;
    }
}

void OrbMetalFamiliar::QueueBurst(float givenRadius, float givenDelay, bool selfDestruct, bool emitHitEffect) {
    // Once a self-destruct is queued, later orders are dropped, so its radius and delay cannot be
    // overwritten. A plain burst leaves the flag false and does not block the next order.
    if (selfDestructQueued) return;
    selfDestructQueued = selfDestruct;
    // The bolt marks the light coming on; an orb whose light already plays gets no second one.
    if (lightPartSys && !lightPartSys->IsPlaying()) {
        lightPartSys->Play();
        SpawnStrike();
    }
    if (emitHitEffect) EmitEffect("LightningHitEffectLarge", {1, Position() + Vec2(0, 1)});
    if (givenDelay > 0 && selfDestruct) {
        destructTimer.SetDelay(givenDelay);
        destructTimer.SetIsRunning(true);
    }
    // Both fields have to be written before the state change, because the burst state's OnEnter
    // reads them.
    burstRadius = givenRadius;
    burstDelay = givenDelay;
    fsm->ChangeState(selfDestruct ? "SelfDestruct" : "Burst");
}

void OrbMetalFamiliar::SetLightSpread(float radius, float rate) const {
    if (!lightPartSys) return;
    lightPartSys->shape.radius = radius;
    lightPartSys->rate = rate;
}

void OrbMetalFamiliar::SpawnStrike() const {
    // Prefers the sprite's position, which may differ from that of the object itself.
    const Vec2 spot = spriteRenderer ? spriteRenderer->Position() : Position();
    MakeHazard<LightningStrike>(LightningStrike::Template(), nullptr, spot)->spawnBurnMark = false;
}
