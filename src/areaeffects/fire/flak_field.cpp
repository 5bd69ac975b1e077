/*
 * Sets off scattered embers one at a time and then a single large burst over the whole area. Start
 * lays out the sprites, listens for hits and begins a repeating timer; FixedUpdate reads that
 * timer, spending one ember on each Ready and calling Detonate on Done. Detonate ends in Disable,
 * which sets destroyQueued so that later steps do nothing while the object waits to be destroyed.
 */
#include "areaeffects/fire/flak_field.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* FlakField::Template() { return ::Template::Find("AreaEffects/FlakField"); }

REGISTER_COMPONENT(FlakField);

void FlakField::Bind(Fields& f) {
    f("attack", attack)("flakSprites", flakSprites);
    f("atkRadius", atkRadius)("maxHitCount", maxHitCount)("hitInterval", hitInterval);
}

void FlakField::Start() {
    // FixedUpdate steps hitIndex through the sprites without a bounds check, so the count given to
    // the timer is cut to the sprites bound: 5 asked for with 3 sprites gives 3.
    maxHitCount = std::min(maxHitCount, static_cast<int>(flakSprites.size()));
    for (int i = 0; i < maxHitCount; ++i) {
        // Where an ember lies affects only its effects, as hits come from the attack object scaled
        // to atkRadius. For a radius of 2 the embers stay within 1.5 units of the centre.
        flakSprites[i]->SetPosition(Position() + Random::Looks().InsideUnitCircle() * (atkRadius * 0.75f));
        flakSprites[i]->SetEnabled(true);
    }
    attack->Object().SetLocalScale(Vec2(atkRadius, atkRadius));
    attack->attackCollisionEventHandlers.Add(this, &FlakField::OnColHit);
    hitStopwatchID = TimerService::Begin(hitInterval, true, hitInterval, maxHitCount);

    FlameBurst::CreateBurst(Position(), nullptr, 2);
    EmitEffect("FloorCraterLarge", {1, Position()});
    Sounds::PlayAt("VacuumExplosionForm", Position(), 1.1f);
    ShakeCamera(0.4f);
}

void FlakField::FixedUpdate() {
    if (destroyQueued) return;
    const StopwatchState tick = GapRearm(hitStopwatchID, *attack->collider);
    if (tick == StopwatchState::Done) return Detonate();
    if (tick != StopwatchState::Ready) return;
    SpriteRenderer& piece = *flakSprites[hitIndex++];
    piece.SetEnabled(false);
    PlayFX(piece.Position());
}

void FlakField::PlayFX(Vec2 position) {
    FireExplosion::SpawnExplosion(position, 1, 1, 12, 8);
    EmitEffect("SmokeEmitter", {10, position});
    EmitEffect("BurnMarkMedEmitter", {1, position + Vec2(0, -0.25f), ParticleEffectOverrides::StartLifeTimeTwo});
    Sounds::PlayAt("ExplosionPop", position, 0.9f);
}

void FlakField::OnColHit() { attack->knockbackOverwriteVector = draws(attack).InsideUnitCircle(); }

void FlakField::Detonate() {
    FlameBurst::CreateBurst(Position(), attack->GetAtkInfoAtLevel(isEmpowered ? 3 : 2).get(), atkRadius + 0.5f);
    Sounds::PlayAudioWithDistance("VacuumExplosion", Position());
    Disable();
}

void FlakField::Disable() {
    // Only the first call gets past this, so the handler is removed and the destruction requested
    // once.
    if (std::exchange(destroyQueued, true)) return;
    attack->attackCollisionEventHandlers.Remove(this, &FlakField::OnColHit);
    DestroyObject(hitInterval);
}
