/*
 * Three floor pickups share one path from contact to effect: OnTriggerStay works out which player,
 * if any, may have the orb and hands that player to Claim, which calls OnNetInteract at once or,
 * in networked play, sends a report. OnNetInteract applies the effect and then calls Disable,
 * which resets the orb and switches it off. The health orb ties its minimap marker to Activate and
 * Reset, and the soul orb ties its burst to Activate and Disable, so these overrides must call the
 * base as well.
 */
#include "relics/pickups/orbs.h"

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/game_numbers.h"
#include "core/motion/follow_transform.h"
#include "core/motion/movement.h"
#include "core/stats/var_stat.h"
#include "core/util/object_tools.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/records.h"
#include "player/ghost.h"
#include "player/player.h"
#include "relics/pickups/pickup_item.h"

REGISTER_COMPONENT(HealthPowerup);
REGISTER_COMPONENT(ManaPowerup);
REGISTER_COMPONENT(SoulPowerup);

namespace {

constexpr ParticleSystemOverride SparkleOverride{.radius = 0.1f, .startLifetime = 1};
constexpr ParticleSystemOverride AuraOverride{.startColor = Color::FromBytes(177, 253, 199, 52), .radius = 0.1f};

void Sparkle(Vec2 position) { EmitEffect("SparkleAura", {4, position, SparkleOverride}); }

// The effect is a child of the taker, not of the orb, since the orb is disabled right afterwards.
void ShowTaken(const Template* effect, SceneObject& taker) {
    Sounds::PlayAudio("Powerup");
    Instantiate(effect, {.position = taker.Position(), .parent = &taker});
}

bool CanUseHealing(const Entity& entity) {
    // Health is a fraction here: at 0.99 the orb can be used, at 1 only by an entity that may
    // overheal.
    return entity.health->allowOverheal.CurrentValue() || entity.health->HealthPercentage() < 1;
}

}  // namespace

const Template* HealthPowerup::EffectTemplate() { return Template::Find("Effects/HealEffect"); }

void HealthPowerup::Awake() {
    PickupItem::Awake();
    Reset();
}

// Decides before the base step whether the orb may home in, by whether the nearest player in range
// can use it. When that turns from yes to no, a landed orb must be stopped here, as the base no
// longer calls HomeIn; one still in its arc flies on. With nobody in range, autoPickup keeps its
// last value.
void HealthPowerup::FixedUpdate() {
    if (const TargetInfo nearest = NearestPlayer(); nearest.entity) {
        const bool wasHoming = std::exchange(autoPickup, CanUseHealing(*nearest.entity));
        if (wasHoming && !autoPickup && finishedMoving) ResetMovement();
    }
    PickupItem::FixedUpdate();
}

void HealthPowerup::Activate(bool) {
    PickupItem::Activate();
    CreateMinimapIndicator();
    Sounds::PlayAudioWithDistance("HealSpawn", Position());
    Sparkle(Position());
}

// PickupItem::Disable calls this too, so the marker goes whether the orb is taken or its lifetime
// runs out.
void HealthPowerup::Reset() {
    PickupItem::Reset();
    DestroyMinimapIndicator();
}

// On staying and not just on entering, or a player who is hurt while standing on the orb would drag it along unused.
void HealthPowerup::OnTriggerStay(Collider& other) {
    const Ref<Player> player = PlayerOf(other);
    if (other.Name() == GameNumbers::allyHBStr && player && player->IsLocal() && CanUseHealing(*player))
        Claim(player, PickupPool::HealthPowerup);
}

void HealthPowerup::OnNetInteract(Player* player) {
    player->health->RestoreHealth(RunCounters::healAmount);
    ShowTaken(EffectTemplate(), player->Object());
    Disable();
}

void HealthPowerup::CreateMinimapIndicator() {
    // A second marker would overwrite the only reference to the first, which could then not be
    // removed.
    if (compassFollowTrans) return;
    const auto marker = CompassIndicatorTrigger::Spawn(CompassIndicatorType::HealthPowerup, Position(), nullptr, 8);
    compassFollowTrans = marker->Object().Add<FollowTransform>();
    compassFollowTrans->followTransform = Object();
}

void HealthPowerup::DestroyMinimapIndicator() {
    // Clearing the reference first makes a repeated call harmless and lets the next Activate spawn
    // a marker again.
    if (const auto marker = std::exchange(compassFollowTrans, nullptr)) marker->DestroyObject();
}

const Template* ManaPowerup::effectTemplate() { return Template::Find("Effects/ManaEffect"); }

void ManaPowerup::Bind(Fields& f) {
    PickupItem::Bind(f);
    f("overdriveRecoverAmount", overdriveRecoverAmount);
}

void ManaPowerup::Awake() {
    PickupItem::Awake();
    Reset();
}

// PlayerOf gives null for a collider not tagged as a player's, and Claim ignores null.
void ManaPowerup::OnTriggerStay(Collider& other) { Claim(PlayerOf(other), PickupPool::ManaPowerup); }

void ManaPowerup::OnNetInteract(Player* player) {
    player->ResetPlayerCooldowns(true);
    player->SetOverdriveProgress(player->overdriveValue + overdriveRecoverAmount);
    ShowTaken(effectTemplate(), player->Object());
    Disable();
}

void SoulPowerup::Bind(Fields& f) {
    PickupItem::Bind(f);
    f("itemLight", itemLight)("lightIntensityValue", lightIntensityValue);
}

void SoulPowerup::Awake() {
    PickupItem::Awake();
    // Has to follow the base Awake, which fetches movement; the Reset below then rereads
    // currentSpeed from the stat.
    movement->moveSpeedStat.SetInitialBaseValue(9);
    Reset();
}

void SoulPowerup::Activate(bool) {
    PickupItem::Activate();
    activated = true;
    pickedUp = false;
    itemLight->intensity = lightIntensityValue;
    Sparkle(Position());
}

void SoulPowerup::OnTriggerStay(Collider& other) {
    if (other.Tag() != "Ghost") return;
    if (const Ref<Ghost> ghost = GetOnSelfOrParent<Ghost>(other.Object()))
        Claim(ghost->parentPlayer, PickupPool::SoulPowerup);
}

void SoulPowerup::OnNetInteract(Player* player) {
    if (const Ref<Ghost> ghost = Ghost::currentGhost) {
        ShowTaken(SoulEffectTemplate(), ghost->Object());
        ghost->ModifySoulCount(1);
    } else if (player) {
        // It came with its player's fall, ahead of the ghost that is to count it.
        Ghost::KeepSoulFor(*player);
    }
    // Set before Disable, because Burst reads it to leave out the sound of an orb that nobody
    // took.
    pickedUp = true;
    Disable();
}

// Bursts while the orb is still active and in place. Clearing both flags keeps a second Disable
// from bursting again before the next Activate.
void SoulPowerup::Disable() {
    if (activated) Burst();
    activated = pickedUp = false;
    PickupItem::Disable();
}

void SoulPowerup::Burst() const {
    EmitEffect("CursedAuraBurstEffect", {2, Position(), AuraOverride});
    if (!pickedUp) Sounds::PlayAudioWithDistance("EnemyDead", Position(), nullptr, 24, -1, 0.7f);
    EmitEffect("GenericSparkEmitter", {6, Position(), AuraOverride});
}
