/*
 * A boomerang coil flies out, pauses at its turning point and comes back, dragging the creatures
 * it has caught. OnTargetHit fills two lists kept in step, the creatures and their offsets from
 * the coil. Update runs the pause, then moves the coil and pulls each caught body along, until
 * ResetProjectile clears both lists.
 */
#include "attacks/projectiles/chaos/mortal_coil_projectile.h"

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "game/sound/sounds.h"

const ::Template* MortalCoilProjectile::Template() { return ::Template::Find("Projectiles/MortalCoilProjectile"); }

REGISTER_COMPONENT(MortalCoilProjectile);

void MortalCoilProjectile::Bind(Fields& f) {
    Projectile::Bind(f);
    f("tipSprites", tipSprites)("delayStopwatchTime", delayStopwatchTime);
}

void MortalCoilProjectile::Start() {
    // Set ahead of the base start and stretched by the pause: a pause of 0.5 s gives 1.75 s.
    lifeTime = delayStopwatchTime + 1.25f;
    Projectile::Start();
    if (attackBox) attackBox->entityCollisionEventHandlers.Add(this, &MortalCoilProjectile::OnTargetHit);
    delayStopwatch = Stopwatch(delayStopwatchTime);
    if (parentObject) Sounds::PlayAudioWithDistance("MortalCoil", parentObject->Position());
}

void MortalCoilProjectile::Update() {
    if (IsSpent()) return;
    // Each flag lets its step happen once. While the pause lasts, the early return skips the base
    // update and the carrying too.
    if (boomerangReturning) {
        if (!delayStarted) {
            delayStarted = true;
            delayStopwatch.SetIsRunning(true);
            updateVelocity = false;
            if (rigidbody2D) rigidbody2D->SetVelocity({});
        }
        if (delayStopwatch.IsRunning()) return;
        if (!delayCompleted) {
            delayCompleted = true;
            updateVelocity = true;
            return;
        }
        if (!spriteChanged) {
            // For the way back the coil gets its second sprite and a hit circle of 0.8125.
            spriteChanged = true;
            if (attackBox)
                if (const auto circle = attackBox->Get<CircleCollider>()) circle->SetRadius(0.8125f);
            if (projectileSpriteRenderer && tipSprites.size() > 1) projectileSpriteRenderer->sprite = tipSprites[1];
        }
    }
    Projectile::Update();
    hitCount = static_cast<int>(hitTargetsList.size());
    currentPosition = Position();
    for (int i = 0; i < hitCount; i++) {
        Entity* carried = hitTargetsList[i].Get();
        // A creature that has gone is skipped, not removed, so the indexes of the two lists still
        // match.
        if (carried && carried->rigidbody2D) carried->rigidbody2D->MoveTo(currentPosition + hitPositionList[i]);
    }
}

void MortalCoilProjectile::OnTargetHit(Entity* entity) {
    // Only dynamic bodies that allow a grab are carried.
    if (!entity || IsDestructible(*entity) || !entity->rigidbody2D || !entity->rigidbody2D->IsDynamic()) return;
    if (entity->health && entity->health->ignoreGrab) return;
    // A second entry would pull the same body towards two offsets.
    if (std::ranges::any_of(hitTargetsList, [&](const Ref<Entity>& held) { return held.Get() == entity; })) return;
    hitTargetsList.emplace_back(entity);
    // Half the sum of the coil's way and the unit direction to the creature: with a way of (1, 0),
    // one straight ahead is held at (1, 0), one at the side (0, 1) at (0.5, 0.5).
    hitPositionList.push_back((moveVector + (entity->Position() - Position()).Normalized()) * 0.5f);
}

void MortalCoilProjectile::ResetProjectile() {
    const bool first = !std::exchange(resetDone, true);
    Projectile::ResetProjectile();
    if (!first) return;
    // Raised on the first reset only, while the lists still hold the caught creatures; clearing
    // them lets those go.
    resetEventHandler();
    hitTargetsList.clear();
    hitPositionList.clear();
    ChaosBurst::Spawn(Position(), 5);
    PlayAtPitch("EnemyDead", Position(), 1.1f, 1.2f);
}
