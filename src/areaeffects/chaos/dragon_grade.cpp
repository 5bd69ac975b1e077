/*
 * Plays a dive clip and, when Impact is called, spawns a pillar, a storm and an explosion around
 * one stored point. Init must come before Start, which plays the clip that Init chose and fixes
 * the point. The skill and knockback from Init go only to the explosion. A flag lets Impact work
 * once, after which the object lingers briefly and OnDestroy ends the dive sound.
 */
#include "areaeffects/chaos/dragon_grade.h"

#include "areaeffects/chaos/chaos_storms.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/spawning.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* DragonGrade::Template() { return ::Template::Find("AreaEffects/DragonGrade"); }

REGISTER_COMPONENT(DragonGrade);

void DragonGrade::Bind(Fields& f) {
    f("anim", anim)("lightningEffect", lightningEffect)("chaosEffect", chaosEffect)("chaosBodyEffect", chaosBodyEffect);
    f.Method("Impact", this, &DragonGrade::Impact);
}

void DragonGrade::Init(FacingDirection direction, std::string_view category, std::string_view id, Vec2 knockback) {
    // Both sides share one clip; an x scale of -1 mirrors it for the left. Other directions keep
    // the default Drop.
    if (direction == FacingDirection::Left) {
        animStr = "DropRight";
        Object().SetLocalScale(Vec3{-1, 1, 1});
    } else if (direction == FacingDirection::Right) {
        animStr = "DropRight";
    }
    skillCat = category;
    skillID = id;
    kbVec = knockback;
}

void DragonGrade::Start() {
    if (!anim) anim = Get<Animator>();
    if (anim) anim->Play(animStr, 0);
    // Impact and OnDestroy use this stored point, not where the object is by then.
    currentPosition = Position();
    // The rush of its dive goes on until it is gone.
    diveAudio = Sounds::PlayAudioWithDistance("MeteorLoop", currentPosition);
    Sounds::PlayAt("ChaosOpen", currentPosition);
}

void DragonGrade::Impact() {
    // A second call returns here, so nothing spawns twice.
    if (std::exchange(resetQueued, true)) return;
    EmitEffect("FloorCraterLarge", {1, currentPosition});
    Sounds::PlayAudioWithDistance("MeteorExplosion", currentPosition);
    CreatePillar();
    CreateCircle();
    CreateExplosion();
    DestroyObject(0.35f);
    // A rate of 0 stops new particles while those already out live on; only the body's are cleared
    // at once.
    for (ParticleSystem* effect : {lightningEffect.Get(), chaosEffect.Get(), chaosBodyEffect.Get()})
        if (effect) effect->rate = 0;
    if (chaosBodyEffect) chaosBodyEffect->Clear();
    ShakeCamera(1);
}

void DragonGrade::CreatePillar() const {
    const auto pillar =
        Spawning::MakeCopy<ChaosPillar>(ChaosPillar::Template(), nullptr, currentPosition + Vec2{0, 0.625f});
    if (!pillar) return;
    pillar->useCastCircle = pillar->useChargeEffect = pillar->playFormSFX = pillar->playSFXOnInterval = false;
    pillar->readyTime = 0.05f;
    // At the pillar's default hitInterval this gives 2 ticks.
    pillar->attackDuration = 0.25f;
    pillar->SetSpriteLayer();
}

void DragonGrade::CreateCircle() const {
    const auto storm = Spawning::MakeCopy<ChaosCircle>(ChaosCircle::Template(), nullptr, currentPosition);
    if (!storm) return;
    storm->finalAttackLevel = 1;
    // 0.4 s at 0.1 s gives 4 ticks; after a first hit, 3 more make up the 4 hits.
    storm->attackDuration = 0.4f;
    storm->hitInterval = 0.1f;
    storm->maxHitCount = 4;
}

void DragonGrade::CreateExplosion() const {
    const auto blast = Spawning::MakeCopy<ChaosExplosion>(ChaosExplosion::Template(), nullptr, currentPosition);
    if (!blast || !blast->attack) return;
    // Set on the fresh copy, before its Start opens the collider.
    blast->attack->SetAttackInfo(skillCat, skillID, 1, false);
    blast->attack->knockbackOverwriteVector = kbVec;
}

// Also silences a dive that was cut off before Impact.
void DragonGrade::OnDestroy() {
    if (diveAudio) diveAudio->Stop();
    Sounds::PlayAt("ChaosClose", currentPosition);
}
