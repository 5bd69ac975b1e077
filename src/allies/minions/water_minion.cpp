/*
 * A summon that fires a fan of projectiles and recoils from it. It uses the shared idle, follow,
 * chase, hurt and death states, with an attack state of its own that waits out a wind-up, shoots,
 * waits again and goes to the default state. Start sets the number of bolts, their spacing and the
 * waits by side and empowerment, and the attack state and ShootProjectiles read them.
 */
#include "allies/minions/water_minion.h"

#include "allies/minions/basic_minion.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/projectiles/water/water_minion_shot.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/water_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* WaterMinion::Template() { return ::Template::Find("Allies/WaterMinion"); }

class WaterMinion::WaterMinionAttackState : public State<WaterMinion> {
public:
    using State::State;

    void OnEnter() override {
        // The aim is fixed as the wind-up begins, so a target that moves on is shot at where it
        // stood. The minion's own position is read later, at the shot.
        targetPosition = parent->closestTargetInfo.hurtBoxPosition;
        delayTimer.Begin(parent->atkWindTime);
    }
    void Update() override {
        if (!delayTimer.Done()) return;
        // One timer serves both waits. When it first runs out the exchange gives false and the
        // shot is fired, which starts the timer again; the second time it gives true and the state
        // ends. With waits of 0.25 and 1 the attack lasts about 1.25 seconds.
        if (std::exchange(run->atkCompleted, true)) return fsm->ChangeState(fsm->defaultStateName);
        Shoot();
    }

private:
    void Shoot() {
        atkPosition = parent->HurtBoxPosition();
        const Vec2 direction = (targetPosition - atkPosition).Normalized();
        parent->ShootProjectiles(atkPosition, direction);
        delayTimer.Begin(parent->atkExitTime);
        parent->anim->Play("Attack", 0);
        // The recoil runs straight back along the line of the shot, and at dash speed, not walking
        // speed.
        parent->movement->moveVector = -direction;
        parent->movement->MoveToMoveVector(parent->movement->dashSpeedStat.CurrentValue());
        WaterDropEmitter::EmitCircle(parent->Position(), 1, 8, 0.25f);
        // The pool may give nothing; then only the sight is lost, as the bolts are already on
        // their way.
        if (const auto splash = PoolManager::GetPoolItem<WaterHitEffect>())
            splash->EmitSingle({1, atkPosition + direction * 0.15f, {}, Geometry::GetRotationVector(direction)});
        if (const auto drops = PoolManager::GetPoolItem<WaterDropEmitter>())
            drops->Emit({10, parent->Position(), WaterDropEmitter::LargeWaterExplosionOverride});
        ShakeCamera(0.3f);
        Sounds::PlayAudioWithDistance("AquaBeamStart", parent->Position(), nullptr, Sounds::standardMaxDistance, -1,
                                      Random::Looks().Range(1.15f, 1.25f));
    }

    Vec2 atkPosition, targetPosition;
    StateTimer delayTimer{*this};
    // What each run of it begins without.
    struct Run {
        bool atkCompleted = false;
    };
    Fresh<Run> run{*this};
};

REGISTER_COMPONENT(WaterMinion);

void WaterMinion::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<MinionIdleState>("Idle", this);
    fsm->AddState<FollowParentState>("FollowParent", this);
    fsm->AddState<MoveToEnemyState>("MoveToEnemy", this);
    fsm->AddState<WaterMinionAttackState>("Attack", this);
    fsm->AddState<MinionHurtState>("Hurt", this);
    // The new state comes back from AddState, so the sound that the shared dead state plays as it
    // destroys the body can be set on the spot.
    fsm->AddState<MinionDeadState>("Dead", this).deadAudioID = "WaterMinionBurst";
}

void WaterMinion::Bind(Fields& f) {
    BasicMinion::Bind(f);
    f.Method("PlayDeadEffects", this, &WaterMinion::PlayDeadEffects);
}

void WaterMinion::PlayDeadEffects() {
    // The burst belongs where the body is drawn, which can differ from the object's own position;
    // that position serves when there is no sprite.
    const Vec2 body = spriteRenderer ? spriteRenderer->Position() : Position();
    EmitEffect("WaterExplosion", {1, body});
    Sounds::PlayAudioWithDistance("AquaPrisonImpact", body);
}

void WaterMinion::Start() {
    BasicMinion::Start();
    // The side is asked first, so an empowered minion among the enemies still takes the enemy
    // numbers. Its spread is left as it was.
    if (isEnemy) {
        atkCount = 3;
        atkWindTime = 0.35f;
        atkExitTime = 2;
    } else if (isEmpowered) {
        atkCount = 7;
        atkSpread = 28;
    }
}

void WaterMinion::ShootProjectiles(Vec2 position, Vec2 direction) {
    // Whole-number halving lays the fan evenly about the aim: 5 runs from -2 to 2, and 7 from -3
    // to 3. Keep the count odd, since 4 also runs from -2 to 2 and so gives 5 bolts.
    const int half = atkCount / 2;
    for (int i = -half; i <= half; ++i) {
        // A larger atkSpread means a tighter fan. At 25 the bolts lie 14.4 degrees apart and 5 of
        // them span 57.6; at 28 they lie about 12.9 apart and 7 span about 77.
        const Vec2 vector = Geometry::GetRotatedCircleVector(static_cast<int>(atkSpread), i, direction);
        const auto bolt = Projectile::CreateProjectile(this, WaterMinionProjectile::Template(), position,
                                                       Geometry::GetRotationQuaternion(vector), Object().Parent());
        // A bolt that could not be made is passed over, and the rest of the fan still flies.
        if (!bolt) continue;
        bolt->parentObject = Object();
        bolt->attackBox->SetAttackInfo(skillCategory, skillID, 1);
        // Each bolt pushes along its own line of flight, not along the middle of the fan.
        bolt->attackBox->knockbackOverwriteVector = vector;
        bolt->Aim(vector);
        // Shown last, once its attack data, knockback and heading are in place.
        bolt->Show();
    }
}

void WaterMinion::PlaySpawnEffect(Vec2 position) {
    WaterDropEmitter::EmitCircle(position + Vec2::Up, 2, 18, 1);
    Sounds::PlayAudioWithDistance("AquaVortex", position + Vec2::Up, nullptr, Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(1.15f, 1.25f));
}
