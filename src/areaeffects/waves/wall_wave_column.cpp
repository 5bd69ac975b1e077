/*
 * Shows a piece of wall that throws out rocks when it appears and again when the named collider
 * touches it, after which it is hidden at once and destroyed later.
 */
#include "areaeffects/waves/wall_wave_column.h"

#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(WallWaveColumn);

namespace {

constexpr int rockCount = 50;

}  // namespace

void WallWaveColumn::Bind(Fields& f) { f("destroyerName", destroyerName)("destroyDelay", destroyDelay); }

void WallWaveColumn::Awake() {
    // The template must have all three children, as they are used without a check.
    rockEmitter = Find<ParticleSystem>("RockEmitter");
    sprite = Find<SpriteRenderer>("Sprite");
    wallCollider = Find<Collider>("WallCollider");
    rockEmitter->Emit(rockCount);
}

void WallWaveColumn::OnTriggerEnter(Collider& other) {
    // The name is tested first, so only a matching touch sets the flag, and a second one does
    // nothing.
    if (other.Name() != destroyerName || std::exchange(destroyQueued, true)) return;
    rockEmitter->Emit(rockCount);
    Sounds::PlayAudioWithDistance("Rumble", Position());
    sprite->SetEnabled(false);
    wallCollider->SetEnabled(false);
    DestroyObject(destroyDelay);
}
