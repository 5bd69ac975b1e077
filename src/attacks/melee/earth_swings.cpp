/*
 * Three earth weapons built on MeleeAttackObject, each with its own ending. The vine switches off
 * its hit box and lingers, the spike scatters rubble at points along attackVec, and the axe either
 * follows parentTrans or, after InitThrow, moves by itself until its life timer ends. Rubble comes
 * from pooled emitters and is skipped where the pool gives none.
 */
#include "attacks/melee/earth_swings.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "game/sound/sounds.h"

const ::Template* VineWhipObject::Template() { return ::Template::Find("PlayerSkills/VineWhipObject"); }
const ::Template* EarthSpike::Template() { return ::Template::Find("PlayerSkills/EarthSpikeBasic"); }
const ::Template* EarthAxeBasic::Template() { return ::Template::Find("PlayerSkills/EarthAxeBasic"); }

REGISTER_COMPONENT(VineWhipObject);
REGISTER_COMPONENT(EarthSpike);
REGISTER_COMPONENT(EarthAxeBasic);

// -- VineWhipObject

void VineWhipObject::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f("destroyDelay", destroyDelay);
    f.Method("StartAttack", this, &VineWhipObject::StartAttack);
}

void VineWhipObject::Update() {
    // After EndAttack the vine still exists for destroyDelay seconds, and the base update must not
    // run on in that time.
    if (!destroyQueued) MeleeAttackObject::Update();
}

void VineWhipObject::ToggleAttackCollider(bool on) const {
    if (attackCol) attackCol->SetEnabled(on);
}

void VineWhipObject::EndAttack() {
    if (std::exchange(destroyQueued, true)) return;
    // The box goes off at once, since the object outlives the attack and would otherwise go on
    // touching things.
    ToggleAttackCollider(false);
    Object().SetParent(nullptr);
    DestroyObject(destroyDelay);
}

// -- EarthSpike

void EarthSpike::Awake() {
    MeleeAttackObject::Awake();
    followScript = Get<FollowTransform>();
}

void EarthSpike::Start() {
    MeleeAttackObject::Start();
    // The flag is read once here, so isEmpowered has to be set before Start for the spike to stop
    // shots.
    if (isEmpowered && negateScript) negateScript->SetEnabled(true);
}

void EarthSpike::EndAttack() {
    const float reach = isEmpowered ? 1.5f : 1;
    // Plain, the rubble falls at 1 and 2 times attackVec from the spike; empowered, at 1.5 and 3
    // times.
    const Vec2 near = Position() + attackVec * reach, far = near + attackVec * reach;
    // The emitter is a generic parameter because the medium and small debris come from different
    // emitter types.
    const auto spray = [](auto emitter, Vec2 at, int count) {
        if (emitter) emitter->EmitSingle({count, at, RockDebrisEmitter::SmallCircleExplosionOverride});
    };
    const auto medium = PoolManager::GetPoolItem<RockMedDebrisEmitter>();
    spray(medium, near, 2);
    spray(medium, far, 2);
    if (isEmpowered) {
        const Vec2 side = Geometry::GetPerpendicular(attackVec);
        spray(medium, near + side, 1);
        spray(medium, near - side, 1);
    }
    spray(PoolManager::GetPoolItem<RockDebrisEmitter>(), far, 2);
    MeleeAttackObject::EndAttack();
}

// -- EarthAxeBasic

void EarthAxeBasic::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f.Method("FormFinish", this, &EarthAxeBasic::FormFinish);
}

void EarthAxeBasic::Awake() {
    MeleeAttackObject::Awake();
    movement = Get<Movement>();
}

void EarthAxeBasic::InitThrow(Vec2 direction, bool clockwise) {
    // A second call must not restart the clip, the timer or the direction of a throw under way.
    if (std::exchange(throwStarted, true)) return;
    anim->Play("Spin", 0);
    // The x scale is flipped, which mirrors the axe so that the same clip spins the other way.
    if (clockwise) Object().SetLocalScale(GameNumbers::ScaleVecFlipX);
    ChangeAttackLevel(isEmpowered ? 3 : 2);
    // The category is copied before the script is enabled, so that it does not begin work without
    // one.
    if (negateScript && attack && attack->atkInfo) {
        negateScript->skillCategory = attack->atkInfo->skillCategory;
        negateScript->SetEnabled(true);
    }
    StartTimer(0.3f);
    throwStopwatch.SetIsRunning(true);
    if (movement) movement->moveVector = direction;
}

void EarthAxeBasic::StartTimer(float seconds) {
    // A later call replaces the id, so the wall check in FixedUpdate then stops the newest timer
    // and not an earlier one.
    useLifeTime = true;
    lifeStopwatchID = TimerService::Begin(seconds);
}

void EarthAxeBasic::FixedUpdate() {
    // Until it is thrown, the axe is set onto parentTrans at each physics step; without one it
    // stays where it is.
    if (!throwStarted) {
        if (parentTrans) SetPosition(parentTrans->Position());
        return;
    }
    if (movement) movement->MoveToMoveVector();
    // The axe moves at every step, but looks for a wall only when the 0.125 second stopwatch has
    // run out. Within the 0.3 second life that InitThrow gives it, that is about 0.125 and 0.25
    // seconds into the throw.
    if (throwStopwatch.IsRunning()) return;
    throwStopwatch.SetIsRunning(true);
    // A wall ends it at the next frame.
    if (Physics::OverlapCircle(Position(), 1, ChaosCollisions::layerUpperWall)) TimerService::Stop(lifeStopwatchID);
}

void EarthAxeBasic::EndAttack() {
    if (std::exchange(ended, true)) return;
    const Vec2 tempPosition = Position();
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>()) {
        // The rubble lies along the axe's own y axis, forward for a throw and backward for a plain
        // blow. The loop emits 2, 4 and 6 pieces at local distances 0, 1 and 2, so a plain blow
        // puts its 6 at (0, -2).
        const Vec2 along(0, throwStarted ? 1.0f : -1.0f);
        for (int i = 0; i < 3; ++i) {
            rubble->EmitSingle(RockDebrisType::Dark, {2 * i + 2, Object().ToWorld(along * static_cast<float>(i)),
                                                      RockDebrisEmitter::SmallCircleExplosionOverride});
        }
    }
    // Only a throw that was empowered bursts, and the attack record must still be there, as the
    // burst is made from it and takes its skill category.
    if (throwStarted && isEmpowered && attack && attack->atkInfo) {
        const auto burst = EarthBurst::CreateBurst(tempPosition, attack->atkInfo.get(), 2.5f);
        burst->attack->ChangeAttackInfoLevel(4);
        burst->attack->Object().Add<NegateProjectiles>()->skillCategory = attack->atkInfo->skillCategory;
        Sounds::PlayAt("EarthExplosion", tempPosition, 0.9f);
    }
    Sounds::PlayAudioWithDistance("DragonStomp", tempPosition, nullptr, Sounds::standardMaxDistance, 0.15f,
                                  Random::Looks().Range(0.8f, 1.0f));
    MeleeAttackObject::EndAttack();
}

void EarthAxeBasic::FormFinish() {
    // The point is given in the axe's own space, so it turns with the axe.
    const Vec2 tempPosition = Object().ToWorld(Vec2(0, -1));
    Sounds::PlayAt("RockForm", tempPosition);
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle(RockDebrisType::Dark,
                           {4, tempPosition, RockDebrisEmitter::SmallCircleFastExplosionOverride});
}
