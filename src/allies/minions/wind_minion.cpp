/*
 * A summon whose attack is a dash with its own hit box. It keeps the base class's states and
 * replaces Attack, which runs in three stages on the physics steps: a slow creep while winding up,
 * the dash, then a curve off to one side before the chase resumes. The hit box is armed for the
 * dash alone. Start sets reach and wind-up by side and empowerment, and DestroyMinion stills the
 * body before the base class takes over.
 */
#include "allies/minions/wind_minion.h"

#include "allies/ally_draws.h"
#include "allies/minions/basic_minion.h"
#include "attacks/attack_tools.h"
#include "attacks/hit_box_kinds.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"

const ::Template* WindMinion::Template() { return ::Template::Find("Allies/WindMinion"); }
const ::Template* WindMinion::TemplateLarge() { return ::Template::Find("Allies/SuperWindMinion"); }

namespace {

// Three times the default of 0.125, so an enemy's creep before its dash lasts longer.
constexpr float enemyWindupTime = 0.375f;
constexpr float enemyAttackRadius = 4;

}  // namespace

class WindMinion::WindMinionAttackState : public State<WindMinion> {
public:
    using State::State;

    void OnEnter() override {
        const Vec2 toTarget = parent->closestTargetInfo.position - parent->Position();
        // A target on the very same spot gives no direction to normalise, so it goes right.
        targetVector = toTarget.LengthSquared() > 0 ? toTarget.Normalized() : Vec2::Right;
        // The side it will swing off to, at even odds, is settled now though used only after the
        // dash. It steers the minion, and so comes from the minion's own draws and not from
        // Random::Looks, which serves the effects here.
        offsetVector = Geometry::GetPerpendicular(targetVector, parent->draws().Value() < 0.5f);
        // This state does not aim again before the dash, so a target that moves during the wind-up
        // may be out of line by then.
        parent->movement->moveVector = parent->movement->dashVector = targetVector;
        parent->movement->MoveToMoveVector(0.25f * parent->movement->moveSpeedStat.CurrentValue());
        windupTimer.Begin(parent->atkWindupTime);
        SetStriking(false);
        Sounds::PlayAt("WindCircle", parent->Position());
    }
    void FixedUpdate() override {
        // The stages are gates passed in order, at most one a step: the step that ends the wind-up
        // arms the hit box, and the dash itself is first driven on the next.
        if (!run->windupComplete) {
            if (windupTimer.Running()) return;
            run->windupComplete = true;
            const Vec2 along = parent->movement->moveVector;
            DashAirBurst::Spawn(parent->Position() + along + Vec2::Up, along);
            if (const auto dust = PoolManager::GetPoolItem<DustEmitter>())
                dust->EmitDirBurst(12, Geometry::GetRotationAngle(-along), 12, -1, 0.4f, parent->Position());
            Sounds::PlayAt("StandardSpinSingle", parent->Position());
            // Loaded as the dash begins and not in OnEnter, so the wind-up takes nothing from it.
            parent->movement->dashTimer = parent->movement->dashDurationStat.CurrentValue();
            SetStriking(true);
            // Called in the same step as the arming, so that the hit box is held to its targets
            // from the first.
            KeepToTargets();
            return;
        }
        if (!run->attackComplete) {
            KeepToTargets();
            // False means the dash is still going. Once it is over the hit box goes off, so the
            // curve that follows strikes nothing.
            if (!parent->movement->DashToTarget()) return;
            run->attackComplete = true;
            SetStriking(false);
            delayTimer.Begin(curveTime);
            return;
        }
        // The flag is read before it is renewed, so the step that finds the timer done still moves
        // once more and the next one leaves.
        if (run->delayComplete) return fsm->ChangeState("MoveToEnemy");
        run->delayComplete = delayTimer.Done();
        const float t = Math::Clamp01(delayTimer.Share());
        // A straight blend from the old heading to the one at right angles to it: at a t of 0.25
        // it is three parts old to one part new. Halfway the vector is only about 0.71 long.
        parent->movement->moveVector = targetVector + (offsetVector - targetVector) * t;
        parent->movement->MoveToMoveVector();
    }
    void OnExit() override {
        // Being hurt or killed in mid-dash also ends up here; without this the hit box would stay
        // armed and the movement would go on.
        SetStriking(false);
        parent->movement->EndMovement();
    }

private:
    static constexpr float curveTime = 0.5f;

    void SetStriking(bool on) const {
        if (parent->attack && parent->attack->collider) parent->attack->collider->SetEnabled(on);
    }
    // At each step of the dash: it sweeps through a crowd's shots, and strikes only what its record names.
    void KeepToTargets() const {
        if (parent->attack) KeepArmedAreaHitBoxToItsTargets(*parent->attack, parent->Object());
    }

    StateTimer windupTimer{*this}, delayTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool windupComplete = false, attackComplete = false, delayComplete = false;
    };
    Fresh<Run> run{*this};
    Vec2 targetVector, offsetVector;
};

REGISTER_COMPONENT(WindMinion);

void WindMinion::Bind(Fields& f) {
    BasicMinion::Bind(f);
    f("atkWindupTime", atkWindupTime)("shadowTrailEmitter", shadowTrailEmitter);
}

void WindMinion::Awake() { BasicMinion::Awake(); }

void WindMinion::Start() {
    BasicMinion::Start();
    if (isEnemy) {
        atkWindupTime = enemyWindupTime;
        attackRadius = enemyAttackRadius;
    }
    // Comes after the side's numbers and overrides them, so an empowered enemy has a radius of 5
    // and a wind-up of 0.125, not 4 and 0.375.
    if (isEmpowered) {
        attackRadius = 5;
        atkWindupTime = 0.125f;
        movement->moveSpeedStat.AddMod({"Empowered", 0.25f, 10, VarStatModType::Multiplicative});
    }
    // Off from the start, so that brushing against it before its first dash does no harm.
    if (attack && attack->collider) attack->collider->SetEnabled(false);
}

void WindMinion::InitFSM() {
    BasicMinion::InitFSM();
    // The base class has to add its states first, or there would be no Attack to replace.
    fsm->ReplaceState<WindMinionAttackState>("Attack", this);
}

void WindMinion::PlaySpawnEffect(Vec2 position) {
    Rng& looks = Random::Looks();
    float turn = looks.Range(-30.0f, 30.0f);
    // Half of the twirls are turned about, so the angle falls within 30 degrees of either 0 or
    // 180.
    if (looks.Value() < 0.5f) turn += 180;
    EmitEffect("WindTwirlEffect", {.particleCount = 1,
                                   .position = position + Vec2::Up,
                                   .overrides = ParticleEffectOverrides::FlipX,
                                   .localEulerAngles = Vec3(0, 0, turn)});
    Sounds::PlayAt("WindHowlShort", position);
}

void WindMinion::DestroyMinion() {
    EmitDustCircle(15, 0.05f, HurtBoxPosition());
    EmitEffect("SpinningAirBurst",
               {.particleCount = 1, .position = Position() + Vec2::Up, .overrides = ParticleEffectOverrides::FlipX});
    if (shadowTrailEmitter) shadowTrailEmitter->Stop();
    // The stat governs moves still to come and the velocity the motion already under way, so both
    // go to zero to hold it still.
    movement->moveSpeedStat.SetCurrentValue(0);
    if (rigidbody2D) rigidbody2D->SetVelocity(Vec2::Zero);
    PlayAtPitch("TornadoEnd", Position(), 0.8f, 0.9f);
    BasicMinion::DestroyMinion();
}
