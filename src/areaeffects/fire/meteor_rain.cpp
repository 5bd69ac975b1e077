/*
 * Drops small meteors around a point and bursts each one when its clip has played. MeteorRainCloud
 * runs a routine that spawns the copies, handing each the shared attack record, the clip name and
 * the effects setting, and then destroys itself. Each MeteorRain then acts alone: Start plays the
 * clip, and FixedUpdate waits for its end. SetSkillInfo must be called on either before its Start,
 * which already uses what it stores.
 */
#include "areaeffects/fire/meteor_rain.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "core/animation/animation_tools.h"
#include "core/geometry.h"
#include "core/spawning.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* MeteorRain::Template() { return ::Template::Find("AreaEffects/MeteorRain"); }
const ::Template* MeteorRainCloud::Template() { return ::Template::Find("AreaEffects/MeteorRainCloud"); }

// -- MeteorRain

REGISTER_COMPONENT(MeteorRain);

void MeteorRain::Bind(Fields& f) { f("anim", anim)("sprite", sprite)("partSysObj", partSysObj); }

void MeteorRain::SetSkillInfo(Shared<AttackInfo> record, std::string_view animName) {
    atkInfo = std::move(record);
    skillAnim = animName;
}

void MeteorRain::Start() {
    anim->Play(skillAnim, 0);
    Sounds::PlayAt("FlameCast", Position(), 1.2f);
}

void MeteorRain::FixedUpdate() {
    static constexpr ParticleSystemOverride BurnOverride{.startColor = Color{0, 0, 0, 0.75f}, .startLifetime = 0.7f};
    // The order matters: the flag is set only once the clip has played. Were the exchange first,
    // the opening step would set it and the burst would never come.
    if (!AnimPlayed(anim) || std::exchange(destroyQueued, true)) return;
    FlameBurst::CreateBurst(Position(), atkInfo.get(), 1.5f, false);
    EmitEffect("BurnMarkLargeEmitter", {1, Position(), BurnOverride});
    if (useReducedEffects) {
        partSysObj->SetActive(true);
    } else {
        FireExplosion::SpawnExplosion(Position(), 0.5f, 0.5f, 5, 5);
        EmitDoubleFireBurst(3, Position());
    }
    Sounds::PlayAt("CombustionWaveEnd", Position(), 1.2f);
    ShakeCamera(0.05f);
    DestroyObject(0.25f);
}

// -- MeteorRainCloud

REGISTER_COMPONENT(MeteorRainCloud);

void MeteorRainCloud::SetSkillInfo(Shared<AttackInfo> record, std::string_view animName, int count) {
    atkInfo = std::move(record);
    skillAnim = animName;
    rainCount = count;
}

Routine MeteorRainCloud::Rain() {
    constexpr float radius = 1.5f;
    constexpr int initDropCount = 5, rimPoints = 8;
    Rng& rng = draws(atkInfo);
    const int firstCorner = rng.Range(0, initDropCount);
    // Five consecutive indices, counted down from a random start, so the ring begins at a
    // different corner each time. It falls even when rainCount is zero.
    for (int i = initDropCount - 1; i >= 0; --i) {
        CreateMeteorRain(Position() + Geometry::GetCirclePositionVector(initDropCount, firstCorner + i) * radius);
        co_await Seconds(0.05f);
    }
    // The point after the last of the rim is the middle.
    for (int dropIndex = rimPoints; rainCount > 0; --rainCount) {
        const Vec2 offset =
            dropIndex == rimPoints ? Vec2::Zero : Geometry::GetCirclePositionVector(rimPoints, dropIndex);
        CreateMeteorRain(Position() + offset * radius);
        // Spots are numbered 0 to 8, and the step is at least 1 and smaller than 9, so no spot is
        // used twice in a row. From the middle, 8, a step of 3 gives 11 % 9 = 2.
        dropIndex = (dropIndex + rng.Range(1, 5)) % (rimPoints + 1);
        co_await Seconds(rng.Value() < 0.3f ? 0.0625f : rng.Range(0.15f, 0.25f));
    }
    DestroyObject();
}

void MeteorRainCloud::CreateMeteorRain(Vec2 position) const {
    // Copies go under the cloud's parent, not the cloud itself, so those still falling outlive it
    // when Rain ends.
    const auto meteor = Spawning::MakeCopy<MeteorRain>(MeteorRain::Template(), Object().Parent(), position);
    meteor->SetSkillInfo(atkInfo, skillAnim);
    meteor->useReducedEffects = useReducedEffects;
    if (!playerPos) return;
    // Height is measured from the cloud, not from the single meteor. Level with the player gives
    // 0.925, and 5 units or more above gives 0.6; only red and green change, so dim ones look
    // bluer.
    const float tint = Geometry::LerpWithRange(-5, 5, playerPos->y - Position().y, 0.6f, 1.25f);
    meteor->sprite->color = {tint, tint, 1, 1};
}
