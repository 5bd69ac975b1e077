/*
 * Forms a stone hand out of pebbles, reacts to its slam and later breaks it into flying pellets.
 * Start only plays the forming effects; the animation clip drives the slam and calls OnImpact,
 * which begins a timer and raises explodeQueued. Update waits on that pair and then runs
 * PelletExplosion, which sends out the pellets and destroys the object. OnDestroy crumbles the
 * arm's parts, so that rubble appears however the hand comes to its end. The hand's attack record
 * feeds both the slam and the pellets.
 */
#include "areaeffects/earth/earth_clap.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/earth/earth_pellet.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/space_queries.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* EarthClap::Template() { return ::Template::Find("AreaEffects/EarthClap"); }

REGISTER_COMPONENT(EarthClap);

void EarthClap::Bind(Fields& f) {
    f("explodeTime", explodeTime)("pelletCount", pelletCount);
    f.Method("OnImpact", this, &EarthClap::OnImpact);
}

void EarthClap::Awake() {
    anim = Get<Animator>();
    attack = Find<Attack>("LeftHand/LeftAttackBox");
    sec0Trans = Find("LeftHand/Section0Sprite");
    sec1Trans = Find("LeftHand/Section1Sprite");
    sec2Trans = Find("LeftHand/Section2Sprite");
    tipTrans = Find("LeftHand/TipSprite");
    impactTrans = Find("LeftHand/ImpactLocation");
}

// Pebbles are drawn in to each part of the arm as it forms, most to the fist.
void EarthClap::Start() {
    const std::array<std::pair<SceneObject*, float>, 4> parts{
        {{sec0Trans.Get(), 15}, {sec1Trans.Get(), 20}, {sec2Trans.Get(), 25}, {tipTrans.Get(), 30}}};
    for (const auto& [part, rate] : parts) {
        const auto form = PoolManager::GetPoolItem<ParticleEffect>("RockFormEffect");
        if (!part || !form) continue;
        // The speed in pSysSettings is negative, so pebbles start around the part and fly inward:
        // 18 units a second for 0.25 seconds is 4.5 units, enough to cross the radius of 4.
        form->Play({.emissionRate = rate,
                    .position = part->Position(),
                    .overrides = pSysSettings,
                    .playTime = 0.35f,
                    .followTransform = part});
    }
}

// Sets the slam to level 1 with a push chosen by the caller. Call it before the burst, because the
// pellets copy their record from this attack.
void EarthClap::SetAttack(std::string_view skillCategory, std::string_view skillID, Vec2 knockbackVector) const {
    if (!attack) return;
    attack->SetAttackInfo(skillCategory, skillID, 1, false);
    attack->knockbackOverwriteVector = knockbackVector;
}

void EarthClap::OnImpact() {
    if (const auto chunks = PoolManager::GetPoolItem<RockMedDebrisEmitter>())
        chunks->EmitSingle({20, Position(), RockMedDebrisEmitter::CircleExplosionOverride});
    // Without the marker child the hand's own position stands in, and the tip below falls back on
    // this point in turn.
    const Vec2 impact = impactTrans ? impactTrans->Position() : Position();
    if (SpaceQueries::CheckCircle(impact, 0.25f, ChaosCollisions::layerAll))
        EmitEffect("FloorCrackEmitter", {1, impact});
    const Vec2 tip = tipTrans ? tipTrans->Position() : impact;
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(50, 0.25f, 10, -1, tip);
    EmitEffect("FloorCraterLarge", {1, impact});
    PlayAtPitch("EarthExplosion", impact, 0.9f, 1.1f);
    explodeStopwatchID = TimerService::Begin(explodeTime);
    explodeQueued = true;
    // The circle is drawn over the same explodeTime that the timer runs, so it is complete when
    // the pellets fly.
    CastingCirclePool::Spawn("Draw", tip,
                             {.parentObj = tipTrans ? tipTrans : Object(),
                              .trackParent = true,
                              .unitSizeX = 4,
                              .unitSizeY = 4,
                              .color = CastingCircle::enemyColor,
                              .drawTime = explodeTime});
}

void EarthClap::Update() {
    // The flag keeps the timer from being asked about before the slam. It is lowered before the
    // burst, so the pellets are sent out once.
    if (explodeQueued && TimerService::Check(explodeStopwatchID)) {
        explodeQueued = false;
        PelletExplosion();
    }
}

void EarthClap::PelletExplosion() {
    // The level must change before the loop, because each pellet copies the record as it stands:
    // they strike at level 2, the slam at level 1.
    if (attack) attack->ChangeAttackInfoLevel(2);
    explodePosition = impactTrans ? impactTrans->Position() : Position();
    // A pelletCount of zero or less sends out no pellets, yet the rubble, sound and removal still
    // follow.
    for (int i = 0; i < pelletCount; ++i)
        CreateEarthPellet(explodePosition, Geometry::GetCirclePositionVector(pelletCount, i));
    if (const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>())
        rubble->EmitSingle({50, explodePosition, RockDebrisEmitter::CircleExplosionOverride});
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(100, 1, -1, -1, explodePosition);
    Sounds::PlayAt("ShatterStone", explodePosition);
    ShakeCamera(0.4f);
    DestroyObject();
}

void EarthClap::CreateEarthPellet(Vec2 location, Vec2 direction) const {
    // Pellets are made beside the hand and not under it, since the hand is destroyed right after
    // the burst and would take its children along.
    const auto pellet =
        Instantiate<EarthPellet>(EarthPellet::Template(), {.position = location, .parent = Object().Parent()});
    if (!pellet) return;
    if (attack && attack->atkInfo) pellet->attackBox->SetAttackInfo(*attack->atkInfo);
    // Each pellet pushes its target the way it flies, not along the vector given to SetAttack.
    pellet->attackBox->knockbackOverwriteVector = direction;
    pellet->moveVector = direction;
    // A speed of 30 for 0.125 seconds carries a pellet 3.75 units, which sets the reach of the
    // burst.
    pellet->moveSpeed = 30;
    pellet->flyTime = 0.125f;
}

void EarthClap::OnDestroy() {
    const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>();
    if (!rubble) return;
    // Up to four puffs of ten come from one emitter, on top of the 50 pieces that PelletExplosion
    // throws.
    for (const Ref<SceneObject>& part : {sec0Trans, sec1Trans, sec2Trans, tipTrans})
        if (part) rubble->EmitSingle({10, part->Position()});
}
