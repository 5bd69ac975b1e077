/*
 * Widens a circular hit box over a quarter of a second and turns its hits into slows for foes and
 * a single boon for players. Awake hooks OnTargetHit to the attack, Start opens the collider and
 * starts the stopwatch, and FixedUpdate derives radius and knockback from the elapsed share until
 * the ring is full.
 */
#include "areaeffects/air/babylon_scales.h"

#include "attacks/attack_tools.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/pools/pool_manager.h"
#include "core/skills/cooldown_manager.h"
#include "core/status/dot_manager.h"
#include "core/status/timed_dots.h"
#include "core/timers/stopwatch.h"
#include "engine/animation/animator.h"
#include "engine/base/math.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/dust_emitter.h"
#include "game/roster.h"
#include "player/player.h"

const ::Template* BabylonScales::Template() { return ::Template::Find("AreaEffects/BabylonScales"); }
const ::Template* BabylonScales_Ext::Template() {
    return ::Template::Find("Skills_External/OptionalBabylonScales/BabylonScales_Ext");
}

REGISTER_COMPONENT(BabylonScales);
REGISTER_COMPONENT(BabylonScales_Ext);

void BabylonScales::Awake() {
    anim = GetInChildren<Animator>();
    if (const auto box = Object().Find("Attack")) {
        attack = box->Get<Attack>();
        attackCollider = box->Get<CircleCollider>();
    }
    if (!attack) return;
    // Removing first keeps the handler registered once even if Awake runs again; a second entry
    // would handle each hit twice.
    attack->entityCollisionEventHandlers.Remove(this, &BabylonScales::OnTargetHit);
    attack->entityCollisionEventHandlers.Add(this, &BabylonScales::OnTargetHit);
}

void BabylonScales::OnDestroy() {
    if (attack) attack->entityCollisionEventHandlers.Remove(this, &BabylonScales::OnTargetHit);
}

void BabylonScales::Start() {
    if (const auto dust = PoolManager::GetPoolItem<DustEmitter>()) dust->EmitCircle(200, 2, 25, 1, Position());
    attackStopwatch.SetIsRunning(true);
    if (attackCollider) attackCollider->SetEnabled(true);
    attackCompleted = false;
}

// The ring swells from half a unit to its full reach, pushing ever less hard.
void BabylonScales::FixedUpdate() {
    if (attackCompleted || !attackCollider) return;
    const float lerpValue = attackStopwatch.TimePercentage();
    // With attackRadius 5, the radius is 0.5, 2.75 and 5 at shares 0, 0.5 and 1, while the
    // knockback override is 50, 32.5 and 15.
    attackCollider->SetRadius(Math::Clamp01(lerpValue) * (attackRadius - 0.5f) + 0.5f);
    attack->knockbackMultiplierOverride = 50 - 35 * std::min(lerpValue, 1.0f);
    if (lerpValue < 1) return;
    attackCollider->SetEnabled(false);
    attackCompleted = true;
    DestroyObject(1);
}

void BabylonScales::OnTargetHit(Entity* entity) {
    if (!entity || IsDestructible(*entity)) return;
    // A foe that ignores slows is spared the slow but still counts as the first hit below.
    if (entity->health && !entity->health->ignoreSlow.CurrentValue()) ApplyDoT(*entity, false);
    if (std::exchange(targetHit, true)) return;
    for (Player* player : Roster::LivePlayers()) {
        // Measured against the full reach, not the ring's present radius: a player 4 units away
        // gains the boon even if the first hit lands while the radius is 2.75.
        if (Distance(player->Position(), Position()) > attackRadius) continue;
        ApplyDoT(*player, true);
        if (player->cooldownManager) player->cooldownManager->LowerAllCoolDownTimers(cdrValue, player, true, false);
    }
}

void BabylonScales::ApplyDoT(Entity& entity, bool speedUp) const {
    if (entity.dotManager) entity.dotManager->AddDot<BabylonScalesDotEffect>(&entity, buffDuration, buffSpeed, speedUp);
}
