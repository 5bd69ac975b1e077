/*
 * Carries a thrown rock fist along with whatever object it follows, then crumbles it or bursts it.
 * The thrower has to set followTrans and followOffset before Start, which picks the sprite from
 * that offset. LateUpdate slides the fist from followStart to followOffset while lerpStopwatch
 * runs; OnTargetHit swaps followTrans for the struck entity, so the same position formula then
 * keeps the fist on the foe. Timeouts, a lost followTrans and Detonate all end in Crumble, whose
 * destroyQueued flag halts further movement.
 */
#include "areaeffects/earth/earth_rebound.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/made_draws.h"
#include "core/combat/attack.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

const ::Template* EarthRebound::Template() { return ::Template::Find("PlayerSkills/EarthRebound"); }

REGISTER_COMPONENT(EarthRebound);

void EarthRebound::Awake() {
    attack = Find<Attack>("Attack");
    if (attack) attack->entityCollisionEventHandlers.Add(this, &EarthRebound::OnTargetHit);
    spriteRenderer = Find<SpriteRenderer>("Sprite");
    earthPartSys = Find<ParticleSystem>("EarthPartSys");
}

void EarthRebound::Start() {
    lifeStopwatch.SetIsRunning(true);
    Sounds::PlayAudioWithDistance("EarthDust", Position(), nullptr, 24, 0.125f, Sounds::StandardPitchRange());
    if (!spriteRenderer) return;
    // The fist turns to the way that it is thrown.
    const Vec2 aim = followOffset.XY();
    const FacingDirection facing = Geometry::GetPrimaryDirection(aim);
    const std::string_view face = facing == FacingDirection::Up     ? "Projectiles/BoulderFistUp"
                                  : facing == FacingDirection::Down ? "Projectiles/BoulderFistDown"
                                                                    : "Projectiles/BoulderFistRight";
    if (const Sprite* sprite = Sprite::Find(face)) spriteRenderer->sprite = sprite;
    // A leftward aim shows the right-hand sprite mirrored; the up and down sprites stay unmirrored
    // even if the aim leans left.
    if (aim.x < 0 && facing != FacingDirection::Up && facing != FacingDirection::Down)
        spriteRenderer->Object().SetLocalScale({-1, 1});
}

void EarthRebound::LateUpdate() {
    if (destroyQueued) return;
    if (!followTrans) return Crumble();
    // A stopped lerpStopwatch counts as arrived, so after a hit the fist sits at followOffset
    // itself. At t = 0.5 it is halfway from followStart.
    const float t = lerpStopwatch.IsRunning() ? Math::Clamp01(lerpStopwatch.TimePercentage()) : 1;
    SetPosition(followTrans->Position() + (followStart + (followOffset - followStart) * t).XY());
    // Before a hit the end of the slide finishes the fist. OnTargetHit stops that stopwatch too,
    // so targetHit has to be tested or a clinging fist would crumble at once.
    if (!lifeStopwatch.IsRunning() || (!targetHit && !lerpStopwatch.IsRunning())) Crumble();
}

void EarthRebound::OnTargetHit(Entity* entity) {
    if (targetHit || !entity) return;
    targetHit = true;
    lerpStopwatch.SetIsRunning(false);
    // Without a hurt box transform the fist rides on the entity's own object.
    followTrans = entity->hurtBoxTransform ? entity->hurtBoxTransform : Ref<SceneObject>(&entity->Object());
    followStart = Vec3();
    followOffset = Vec3(draws(attack).InsideUnitCircle() * 0.35f, 0);
    if (attack) attack->Object().SetActive(false);
}

void EarthRebound::Detonate() {
    if (destroyQueued) return;
    if (followTrans && attack) {
        // The burst is centred on the followed object, shifted against the knockback: a knockback
        // vector of (1, 0) moves it 0.125 to the left.
        const Vec2 at = followTrans->Position() - attack->knockbackOverwriteVector * 0.125f;
        const auto record = attack->ChangeAttackInfoLevel(2);
        if (const auto burst = EarthBurst::CreateBurst(at, record.get(), 2.5f))
            burst->attack->knockbackOverwriteVector = attack->knockbackOverwriteVector;
        Sounds::PlayAudioWithDistance("EarthExplosionShort", at, nullptr, 24, -1, Random::Looks().Range(0.85f, 0.95f));
    }
    Crumble();
}

void EarthRebound::Crumble() {
    // Setting the flag while testing it makes later calls do nothing, so debris and sound come
    // once.
    if (std::exchange(destroyQueued, true)) return;
    if (attack) attack->Object().SetActive(false);
    if (spriteRenderer) spriteRenderer->Object().SetActive(false);
    if (earthPartSys) {
        earthPartSys->Emit(10);
        earthPartSys->Stop();
    }
    Sounds::PlayAudioWithDistance("EarthPebble", Position(), nullptr, 24, -1, Sounds::StandardPitchRange());
    DestroyObject(0.5f);
}
