/*
 * Gives the phantoms their common effects and their help with targeting. Sparks, Portal and
 * Crackle are the small pieces from which Arrive, Depart and Vanish are largely put together.
 * OwnerFilter shapes a search, and RandomPick then takes one target from its result. Nothing is
 * kept between calls: choices of target or direction draw on the Rng passed in, and the pitch of
 * the departure sound on Random::Looks().
 */
#include "allies/phantoms/phantoms.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/layer.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/animated_effects.h"
#include "game/sound/sounds.h"

class SceneObject;

namespace PhantomFX {

void Sparks(Vec2 position, int count) { EmitEffect("ChaosLightningBurst", {count, position}); }

void Portal(Vec2 position, std::string_view clip, float normalizedTime, float angle) {
    PlayAnimEffect(
        "ChaosPortal", position,
        {.animName = std::string(clip), .normalizedTime = normalizedTime, .localEulerAngles = Vec3(0, 0, angle)});
}

void Crackle(Vec2 position, float volume) {
    Sounds::PlayAudioWithDistance("ChaosLightningCrackle", position, nullptr, Sounds::standardMaxDistance, volume,
                                  Sounds::StandardPitchRange());
}

void Arrive(Vec2 position, int sparks, int burst) {
    Sparks(position, sparks);
    Portal(position, "Spawn");
    // A burst of zero or less brings sparks and portal alone.
    if (burst > 0) ChaosBurst::Spawn(position, burst);
}

void Depart(Vec2 position, int chargeParticles, float portalAngle) {
    EmitEffect("ChaosChargeEffect", {chargeParticles, position, ParticleEffectOverrides::StartLifeTime0p25});
    Portal(position, "Depart", 0, portalAngle);
    Sounds::PlayAudioWithDistance("EnemyDead", position, nullptr, Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(1.1f, 1.2f));
}

// A quieter exit than Depart's: both sounds play at 0.2, and the portal clip starts at 0.3 instead
// of its beginning.
void Vanish(Vec2 position) {
    Sparks(position, 2);
    EmitEffect("ChaosChargeEffect", {1, position, ParticleEffectOverrides::StartLifeTime0p25});
    Portal(position, "Depart", 0.3f);
    Crackle(position, 0.2f);
    Sounds::PlayAudioWithDistance("EnemyDead", position, nullptr, Sounds::standardMaxDistance, 0.2f,
                                  Random::Looks().Range(1.1f, 1.2f));
}

// The owner itself is left out along with its summons, and sight names the layers that block the
// view.
TargetFilter OwnerFilter(const ObjectList* summons, const SceneObject* owner, LayerMask sight) {
    // The summons list is its owner's, so it is read only while the owner is there.
    return {
        .excludeList = owner ? summons : nullptr, .excludeTarget = owner, .requireLOS = true, .LOSLayerMask = sight};
}

// Empties the caller's list after the pick, so it must be filled again before the next one. An
// empty list gives an empty TargetInfo, which the callers test as false.
TargetInfo RandomPick(ObjectList& found, Rng& draws) {
    if (found.empty()) return {};
    const Ref<SceneObject> picked = draws.Pick(found);
    found.clear();
    return Entity::GetTargetInfoFromObject(picked.Get());
}

Vec2 RandomDirection(Rng& draws) {
    const Vec2 point = draws.InsideUnitCircle();
    // A point of (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8). One too near the centre has no
    // direction to scale, so it turns into (1, 0).
    return point.Length() <= 1e-5f ? Vec2(1, 0) : point.Normalized();
}

}  // namespace PhantomFX
