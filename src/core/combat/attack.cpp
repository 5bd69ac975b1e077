/*
 * Turns the contacts of a hit box into damage. SetAttackInfo arms the box; until then contacts do
 * nothing. OnTriggerEnter lets CheckCollision screen each contact, and ExecuteAttack takes a copy
 * of the armed info through evasion, adjustment, knockback and the critical roll to
 * Health::TakeDamage. A history shared by all attacks records hits and evasions, and holds off
 * repeats on the same target. Between two devices the host makes the rolls, and the guest skips
 * them.
 */
#include "core/combat/attack.h"

#include <array>
#include <charconv>

#include "core/assets/asset_lookup.h"
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/health.h"
#include "core/device_role.h"
#include "core/entity/entity.h"
#include "core/feedback.h"
#include "core/game_numbers.h"
#include "core/globals.h"
#include "core/pools/players_effects.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/fixed_size_queue.h"
#include "core/util/object_tools.h"
#include "core/util/shared.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

REGISTER_COMPONENT(Attack);

namespace {

// The limit holds for each hit key, across all targets struck under it.
constexpr int attackHistoryQueueSize = 15;
constexpr float maxCameraShake = 2;

struct PastHit {
    int targetObjID = -1;
    int atkObjID = 0;
    float time = 0;
};

// The latest hits of all attacks, by hit key.
auto& AttackHistory() {
    static std::unordered_map<std::string, FixedSizeQueue<PastHit>> history;
    return history;
}

// Rounds down: 5 at a factor of 0.5 gives 2.
int ScaleDown(int damage, float factor) { return Math::FloorToInt(factor * static_cast<float>(damage)); }

// A hit on the other device's player is not felt on this one.
bool IsRemotePlayer(const Health& target) {
    return target.playerEntity && !DeviceRole::IsLocalPlayer(CombatHooks::PlayerID(target.playerEntity.Get()));
}

void ShakeCamera(const AttackInfo& hit) {
    // At the starting multiplier of 0.02, 50 damage shakes with strength 1, and anything from 100
    // up with 2.
    const float strength =
        std::min(Attack::CamShakeMultiplier().CurrentValue() * static_cast<float>(hit.damage), maxCameraShake);
    Feedback::ShakeCamera(strength, false);
}

}  // namespace

const Template* Attack::CircleTemplate() { return AssetLookup::Get("Assets/Templates/AttackCircle.template"); }

const Template* Attack::BoxTemplate() { return AssetLookup::Get("Assets/Templates/AttackBox.template"); }

// One stat for all attacks, so a change to it alters the shake of every one.
SyncedNumVarStat& Attack::CamShakeMultiplier() {
    static SyncedNumVarStat multiplier(0.02f);
    return multiplier;
}

void Attack::Bind(Fields& f) {
    f("damageOverride", damageOverride)("damageModifier", damageModifier)("knockbackMultiplierOverride",
                                                                          knockbackMultiplierOverride);
}

void Attack::Awake() {
    collider = Get<Collider>();
    // The name comes from the parent where there is one, so all hit boxes directly under one
    // object report the same attacker.
    const SceneObject& owner = Object().Parent() ? *Object().Parent() : Object();
    // Put together in place, as a hit box wakes with every shot.
    std::array<char, 12> digits{};
    // The longest 32-bit number, -2147483648, takes 11 characters and so fits the buffer.
    const char* const end = std::to_chars(digits.data(), digits.data() + digits.size(), owner.InstanceId()).ptr;
    attackerName.assign(owner.Name()).append(digits.data(), static_cast<size_t>(end - digits.data()));
}

void Attack::OnDestroy() {
    if (atkInfo) Health::ForgetAttackObject(atkInfo->atkObjID);
}

Shared<AttackInfo> Attack::SetAttackInfo(std::string_view newSkillCat, std::string_view newSkillID, int newSkillLevel,
                                         bool newIsUltimate) {
    statData = StatManager::GetSkillData(newSkillCat, newSkillID);
    // The names may be views into the current atkInfo, as when ChangeAttackInfoLevel calls, so
    // they must be read before it is replaced. Without stat data atkInfo becomes null, and the box
    // hits nothing.
    return atkInfo = GenerateAttackInfo(statData, newSkillLevel, newIsUltimate);
}

Shared<AttackInfo> Attack::SetAttackInfo(const AttackInfo& givenInfo, int level) {
    statData = StatManager::GetSkillData(givenInfo.skillCategory, givenInfo.skillID);
    atkInfo = givenInfo.Copy();
    // With a level of 0 or more the info is built afresh from the skill data, and only the
    // category, id and ultimate flag of the given one survive. A negative level keeps the copy
    // with all its values.
    return level >= 0 ? ChangeAttackInfoLevel(level) : atkInfo;
}

Shared<AttackInfo> Attack::ChangeAttackInfoLevel(int level) {
    return atkInfo ? SetAttackInfo(atkInfo->skillCategory, atkInfo->skillID, level, atkInfo->isUltimate) : nullptr;
}

// Builds an info without arming the box: atkInfo stays as it is.
Shared<AttackInfo> Attack::GetAtkInfoAtLevel(int givenLevel) {
    return atkInfo ? GenerateAttackInfo(statData, givenLevel, atkInfo->isUltimate) : nullptr;
}

Shared<AttackInfo> Attack::GenerateAttackInfo(const Shared<StatData>& curStatData, int skillLevel, bool isUltimate) {
    if (!curStatData) return nullptr;
    const auto info =
        AttackInfo::GetInfoFromData(ChooseOwner(curStatData->category), curStatData, skillLevel, isUltimate);
    info->knockbackOverwrite = info->knockbackOverwrite && !disableKnockbackOverwrite;
    info->attacker = attackerName;
    info->atkObjID = AttackerObjID();
    // The source is the entity's object, failing that the parent, and failing that the hit box
    // itself.
    const Ref<SceneObject> source = entityScript ? Ref(&entityScript->Object()) : Object().Parent();
    info->gameObject = source ? source : Ref(&Object());
    return info;
}

// Hits in a player's category count as that player's, whoever carries the hit box.
Entity* Attack::ChooseOwner(std::string_view category) {
    // A category ending in "Player0" goes to player 0, one ending in "Player1" to player 1. A
    // player category with another ending keeps the owner chosen last.
    if (!Contains(category, "Player")) {
        generatedEntity = entityScript;
    } else if (category.ends_with('0') || category.ends_with('1')) {
        generatedEntity = CombatHooks::player ? CombatHooks::player(category.ends_with('0') ? 0 : 1) : nullptr;
    }
    return generatedEntity;
}

void Attack::EnableForOneFrame(bool destroyOnDisable, bool enableComponent) {
    // CheckCollision turns away contacts while the component is disabled, so switching on the
    // collider alone would hit nothing.
    if (enableComponent) SetEnabled(true);
    StartRoutine(RunOneStep(destroyOnDisable));
}

Routine Attack::RunOneStep(bool destroyOnDisable) {
    collider->SetEnabled(true);
    co_await WaitForContacts();
    collider->SetEnabled(false);
    if (destroyOnDisable) DestroyObject();
}

// Two waits, as the first may end with a step whose contacts had been found already.
Routine Attack::WaitForContacts() {
    co_await PhysicsStep();
    co_await PhysicsStep();
}

void Attack::OnTriggerEnter(Collider& other) {
    // The id is that of the collider's own object, even where Health sits on a parent.
    // ExecuteAttack records the same id; if the two differed, the history would never find the
    // target.
    if (CheckCollision(other, other.Object().InstanceId())) ExecuteAttack(other);
}

bool Attack::CheckCollision(const Collider& target, int targetID) {
    // The test for atkInfo has to stay first, as the later ones read through it,
    // CheckAttackHistory without a test of its own.
    return atkInfo && IsActiveAndEnabled() && Contains(*atkInfo->targetNames, target.Name()) &&
           !IsAllyCheck(atkInfo->skillCategory, target.Name()) && !IsSkillOriginator(target.Object()) &&
           !(ignoreTargetsList && Contains(*ignoreTargetsList, targetID)) && CheckAttackHistory(targetID);
}

const Shared<std::vector<int>>& Attack::SharedIgnoredTargets() {
    // Made at the first request; until then the pointer is null and CheckCollision skips the list.
    if (!ignoreTargetsList) ignoreTargetsList = Shared<std::vector<int>>::Make();
    return ignoreTargetsList;
}

bool Attack::IsAllyCheck(std::string_view attackName, std::string_view targetName) {
    // In versus play no target counts as an ally, whatever its name.
    if (CombatHooks::isVersus && CombatHooks::isVersus()) return false;
    return attackName.starts_with("Player") && targetName.starts_with("Ally");
}

bool Attack::IsSkillOriginator(const SceneObject& target) const {
    const Ref<SceneObject> owner = target.Parent();
    // The name test also covers a box that no longer hangs under its owner: category "Player0"
    // passes over a target whose parent's name contains "Player0".
    return owner && (owner == parentObject || (atkInfo && Contains(owner->Name(), atkInfo->skillCategory)));
}

bool Attack::CheckAttackHistory(int targetID) {
    const auto queue = AttackHistory().find(atkInfo->attackInfoKey);
    if (queue == AttackHistory().end()) return true;
    for (const PastHit& past : queue->second.GetArray()) {
        if (past.targetObjID != targetID) continue;
        // The frame's clock runs ahead of the physics step's, so an entry can seem to lie a moment in the future.
        const float age = std::max(Time::Now() - past.time, 0.0f);
        // The first window holds for every attack under the key, the second only for the same
        // attacking object. With windows of 0.2 and 1, a target struck 0.5 seconds ago is barred
        // to that object but open to another.
        if (age < atkInfo->sameTargetImmunityTime) return false;
        if (age < atkInfo->sameAttackImmunityTime && past.atkObjID == AttackerObjID()) return false;
    }
    return true;
}

void Attack::UpdateAttackHistory(const std::string& key, const AttackInfo& hit) {
    AttackHistory()
        .try_emplace(key, attackHistoryQueueSize)
        .first->second.Enqueue({hit.targetObjID, hit.atkObjID, hit.time});
}

void Attack::ExecuteAttack(Collider& target) {
    Health* const health = GetOnSelfOrParent<Health>(target.Object());
    if (!health) return;

    // Taken before any adjustment, for the override near the end.
    const int armedDamage = atkInfo->damage;
    // The changes below belong to this contact alone; on atkInfo itself they would carry over to
    // the next target.
    const Shared<AttackInfo> copy = atkInfo->Copy();
    AttackInfo& hit = *copy;
    // What a player's blow sets off, its bursts and sparks, is the player's.
    const PlayersEffects mine(hit.entity && hit.entity->entityKind == EntityKind::Player);
    hit.time = Time::Now();
    hit.targetObjID = target.Object().InstanceId();
    hit.attackerPosition = Position();
    hit.targetPosition = target.Position();
    // Such a target takes the blow as armed: no evasion, knockback or critical roll, and no entry
    // in the history, so no immunity follows.
    if (health->passThroughAttack) {
        health->TakeDamage(hit, hit.entity);
        return;
    }
    // The host decides whether a blow is evaded, as it decides a hit, and tells the guest, which draws nothing for it.
    // A certain evasion the guest passes over as the host does, so that the blow flies on there too, and shows it only
    // at the host's word.
    const float evasion = health->evadeStat.CurrentValue();
    if (DeviceRole::IsClient()) {
        if (evasion >= 1) return UpdateAttackHistory(hit.attackInfoKey, hit);
    } else if (Globals::Roll(evasion, Random::Of(Purpose::Combat))) {
        return EvadeAttack(hit, target, *health);
    }

    // Comes before the shake, which goes by the adjusted damage. Critical and ultimate changes
    // follow later and do not add to it.
    AdjustDamage(hit);
    hit.attackingVector = (hit.targetPosition - hit.attackerPosition).Normalized();
    hit.knockbackVector = GetKnockbackVector(hit.targetPosition, hit.attackerPosition, hit.knockbackMultiplier,
                                             hit.knockbackOverwrite, attackerPosOffset);
    if (IsRemotePlayer(*health)) hit.shakeCamera = false;
    if (hit.shakeCamera) ShakeCamera(hit);
    // Listeners hear of the contact before any health is lost, and also when the critical roll
    // below ends in an evasion.
    AnnounceCollisionEvent(target, health->entityScript);

    // The host decides whether a hit is critical, and a guest shows it as reported. Rolling here, a guest would also
    // heal by its own reckoning whoever heals on a critical hit, until the host's word put the health back.
    if (!DeviceRole::IsClient() && !health->IsInvulnerable() &&
        Globals::Roll(hit.critHitChance, Random::Of(Purpose::Combat))) {
        if (health->evadeCrit) return EvadeAttack(hit, target, *health);
        health->MakeCritical(hit);
    }
    // After the critical step, so the ultimate's factor scales whatever damage that left.
    if (hit.isUltimate) hit.damage = ScaleDown(hit.damage, hit.odDmgModifier);
    // Stands last so that it wins: the armed damage replaces the modifier, damageOverride and the
    // critical and ultimate changes.
    if (hit.isDamageOverride) hit.damage = armedDamage;
    health->TakeDamage(hit, hit.entity);
    UpdateAttackHistory(hit.attackInfoKey, hit);
}

void Attack::AdjustDamage(AttackInfo& hit) {
    if (!damageModifierApplied && hit.damage >= 1) {
        damageModifierApplied = true;
        // A weak modifier still leaves 1: 5 at 0.1 rounds down to 0 and is raised.
        hit.damage = std::max(ScaleDown(hit.damage, damageModifier), 1);
    }
    // A negative override means none, while 0 is a real value: the hit lands without stun, number
    // or effect.
    if (damageOverride >= 0) hit.damage = damageOverride;
    if (damageOverride == 0) hit.canHitStun = hit.showDamageNumber = hit.showDamageEffect = false;
}

// It goes into the history like a hit, and so starts the same immunity windows.
void Attack::EvadeAttack(const AttackInfo& hit, Collider& target, Health& targetHealth) const {
    const bool playersBlow = Contains(hit.skillCategory, "Player");
    UpdateAttackHistory(hit.attackInfoKey, hit);
    ShowEvasion(targetHealth, target.Object(), playersBlow, Position());
    // Only the host passes the evasion on, so a guest that shows one does not send it back.
    if (DeviceRole::IsHost() && CombatHooks::sendEvasion) CombatHooks::sendEvasion(targetHealth, playersBlow);
}

void Attack::ShowEvasion(Health& target, SceneObject& over, bool playersBlow, Vec2 soundAt) {
    Feedback::ShowNumber({.text = Feedback::UIText("combat-evade"),
                          .from = over.Position(),
                          .color = playersBlow ? GameNumbers::evadeEnemyColor : GameNumbers::evadeColor,
                          .at = over.Position(),
                          .over = &over,
                          .size = 0.5f});
    target.AnnounceEvadeEvent();
    Feedback::PlaySoundAt("ImpactEvade", soundAt);
}

Vec2 Attack::GetKnockbackVector(Vec2 targetPosition, Vec2 attackPosition, float strength, bool overwrite,
                                Vec2 offset) const {
    // Normalising leaves the length to the strength alone: from (0, 0) to (3, 4) without an
    // offset, strength 10 gives (6, 8). An overwrite ignores both positions and the offset. An
    // override of 0 still counts and means no knockback; a negative one leaves the hit's own
    // strength.
    const Vec2 direction = overwrite ? knockbackOverwriteVector : targetPosition - attackPosition + offset;
    return direction.Normalized() * (knockbackMultiplierOverride >= 0 ? knockbackMultiplierOverride : strength);
}

void Attack::AnnounceCollisionEvent(Collider& target, Entity* targetEntity) const {
    attackCollisionEventHandlers(target);
    entityCollisionEventHandlers(targetEntity);
}
