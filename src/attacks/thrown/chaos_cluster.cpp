/*
 * Runs a thrown cluster through its flight and, for a primer, through a pause and a slam.
 * FixedUpdate leaves the arc to the base class, holds it while the sprite floats, then throws the
 * cluster again at its own position. OnLanding raises a pillar for a plain cluster, while a primer
 * scatters new clusters through SpawnCluster, whose own landings raise theirs. Stopping
 * lifeStopwatch is how a primer ends itself, since FixedUpdate destroys the object once it isn't
 * running.
 */
#include "attacks/thrown/chaos_cluster.h"

#include "areaeffects/chaos/chaos_storms.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/thrown/thrown_item.h"
#include "core/combat/attack.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/animated_effects.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ChaosCluster::Template() { return ::Template::Find("ThrownItems/ChaosCluster"); }

REGISTER_COMPONENT(ChaosCluster);

void ChaosCluster::Bind(Fields& f) {
    ThrownItem::Bind(f);
    f("clusterCount", clusterCount)("isPrimer", isPrimer)("pillarHitCount", pillarHitCount);
    f("pillarInterval", pillarInterval)("pillarFinalLevel", pillarFinalLevel);
}

void ChaosCluster::SetSkillInfo(std::string_view givenCategory, std::string_view givenID, int givenLevel,
                                bool givenUlt) {
    skillCategory = givenCategory;
    skillID = givenID;
    // The random source is asked for by category and ID, so the one in hand is dropped when these
    // change.
    draws.Forget();
    skillLevel = givenLevel;
    skillIsUltimate = givenUlt;
}

void ChaosCluster::Start() {
    ThrownItem::Start();
    lifeStopwatch.SetIsRunning(true);
    currentPosition = Position();
    if (!isPrimer) return;
    ChaosBurst::Spawn(currentPosition, 5);
    if (!skipStartParticles) EmitEffect("ChaosLightningBurst", {3, currentPosition});
    Sounds::PlayAt("ChaosBeamStart", currentPosition);
}

void ChaosCluster::FixedUpdate() {
    if (!lifeStopwatch.IsRunning()) {
        Object().Destroy();
        return;
    }
    const bool floating = floatStarted && !floatCompleted;
    // The base step is skipped during the float, which holds the arc still while only the sprite
    // moves.
    if (!floating) ThrownItem::FixedUpdate();
    // A primer without a sprite can't float, so it simply finishes its first arc.
    if (!isPrimer || floatCompleted || !spriteTrans) return;
    if (!floatStarted) {
        // The float waits for the top of the arc, where the cluster begins to fall.
        if (!isFalling) return;
        floatStarted = true;
        floatStopwatch.SetIsRunning(true);
        floatPosition = spriteTrans->LocalPosition3();
        floatOffsetPos = floatPosition + Vec3::Up;
    }
    if (floatStopwatch.IsRunning()) {
        // Rises one unit over 0.125 seconds, so it is half a unit up after 0.0625.
        spriteTrans->SetLocalPosition(Lerp(floatPosition, floatOffsetPos, floatStopwatch.TimePercentage()));
        return;
    }
    // The slam, straight down from where it floated to.
    floatCompleted = true;
    // The new throw starts from the sprite's raised place, so it doesn't jump. These values must
    // all be set before ThrowToTargetVector.
    spriteStartPosition = spriteTrans->LocalPosition();
    landedHeight = 0.4f;
    baseFlightTime = 0.1f;
    // A throwHeight of 5 becomes 3.
    throwHeight = throwHeight * 0.5f + 0.5f;
    ThrowToTargetVector(Position());
    const Vec2 above = Position() + Vec2::Up * 3;
    DashAirBurst::Spawn(above, Vec2::Up);
    EmitEffect("AirWaveShockwave",
               {1, above, ParticleEffectOverrides::StartColorAlpha0p25, Geometry::GetRotationVector(Vec2::Up)});
    Sounds::PlayAt("ChaosBall", Position());
}

void ChaosCluster::OnLanding() {
    ThrownItem::OnLanding();
    currentPosition = Position();
    if (!isPrimer) {
        RaisePillar(currentPosition);
        ChaosBurst::Spawn(currentPosition, 5);
        return;
    }
    // Lowered before it is handed on. From 2, the first landing spawns a primer holding 1, and
    // that one's landing reaches 0 and spawns no other: two slams in all.
    cascadeCount--;
    if (skillIsUltimate) {
        RaisePillar(currentPosition);
        if (cascadeCount > 0) SpawnCluster(currentPosition, currentPosition, true);
    } else {
        // Without an ultimate, a plain cluster dropped on the spot raises the middle pillar when
        // it lands.
        SpawnCluster(currentPosition, currentPosition, false);
    }
    Rng& rng = draws.Of(skillCategory, skillID);
    seedVector = rng.InsideUnitCircle();
    // A draw too close to the centre has no usable direction and becomes zero, which sends the
    // whole ring to the landing point.
    seedVector = seedVector.Length() < 0.00001f ? Vec2{} : seedVector.Normalized();
    for (int i = 0; i < clusterCount; i++) {
        // Spaces the ring evenly from the drawn direction: 6 clusters stand 60 degrees apart, so
        // number 2 is turned by 120. The distance is drawn anew for each.
        const Vec2 direction = seedVector.Rotated(360.0f / static_cast<float>(clusterCount) * static_cast<float>(i));
        SpawnCluster(currentPosition, currentPosition + direction * rng.Range(2.75f, 5.5f), false);
    }
    EmitEffect("ChaosLightningBurst", {5, currentPosition});
    EmitDustCircle(50, 0.33f, currentPosition);
    ShakeCamera(0.4f);
    Sounds::PlayAudioWithDistance("ChaosLightningCrackle", currentPosition);
    Sounds::PlayAt("ChaosBeamStart", currentPosition);
    ChaosBurst::Spawn(currentPosition, 50);
    // The next FixedUpdate destroys this primer.
    lifeStopwatch.SetIsRunning(false);
}

Ref<ChaosCluster> ChaosCluster::SpawnCluster(Vec2 from, Vec2 to, bool centre) {
    const auto cluster = Spawning::MakeCopy<ChaosCluster>(Template(), Object().Parent().Get(), from);
    if (!cluster) return nullptr;
    currentChaosCluster = cluster;
    // Only the skill info, and for a centre one the cascade count, is handed on. clusterCount and
    // the pillar settings come from the template, even if they were changed on this cluster.
    cluster->SetSkillInfo(skillCategory, skillID, skillLevel, skillIsUltimate);
    if (centre) {
        cluster->cascadeCount = cascadeCount;
        cluster->isPrimer = cascadeCount > 0;
        cluster->throwHeight = 5;
        cluster->baseFlightTime = 0.75f;
    } else {
        if (cluster->spriteTrans) cluster->spriteTrans->SetLocalScale(Vec3::One * 0.625f);
        cluster->isPrimer = false;
        cluster->throwHeight = 3;
        cluster->baseFlightTime = 0.35f;
    }
    // Comes last, after the height and flight time it is to be thrown with.
    cluster->ThrowToTargetVector(to);
    return cluster;
}

void ChaosCluster::RaisePillar(Vec2 at) {
    const auto pillar = Spawning::MakeCopy<ChaosPillar>(ChaosPillar::Template(), Object().Parent().Get(), at);
    if (!pillar) return;
    currentChaosPillar = pillar;
    // Hands on the thrower's skill, so the pillar's hits are recorded under it.
    if (pillar->attack) pillar->attack->SetAttackInfo(skillCategory, skillID, skillLevel, skillIsUltimate);
    pillar->useCastCircle = false;
    pillar->finalAttackLevel = pillarFinalLevel;
    pillar->readyTime = 0.0625f;
    pillar->hitInterval = pillarInterval;
    pillar->useChargeEffect = false;
    pillar->maxHitCount = pillarHitCount;
    pillar->playSFXOnInterval = true;
}
