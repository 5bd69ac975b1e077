// What a projectile does when it touches a target, a wall, another projectile or a reflector.

#include <algorithm>
#include <array>
#include <unordered_map>

#include "attacks/attack_tools.h"
#include "attacks/hit_box_kinds.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/game_numbers.h"
#include "core/pools/players_effects.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_kinds.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(ProjectileWallDetector);

namespace {

bool IsPlayer(const Entity* entity) { return entity && entity->health && entity->health->playerEntity; }

// The floor's figures of walls and of the wall faces, which no record names, told apart so that a shot's hit box is not
// paired with them. The feet of the faces lie on a layer of their own, which a wall detector does not feel.
[[maybe_unused]] const ColliderKinds::Mask floorWalls =
    ColliderKinds::Named("WallColliders") | ColliderKinds::Named("UpperWalls");
const ColliderKinds::Mask wallFeet = ColliderKinds::Named("LowerWalls");

// A projectile's hit box and wall collider, whatever their names, so that the triggers that seek only some kinds, as an
// enemy's hit box does, are not paired with every shot that flies through them.
const ColliderKinds::Mask shotParts = ColliderKinds::Unnamed();

// What a wall detector may feel: every kind but the feet of the wall faces, the actors' hurt boxes and feet, the
// enemies' and area effects' hit boxes and the waves' detectors, which lie on layers other than the walls'.
ColliderKinds::Mask FeltByWallDetectors() {
    static const ColliderKinds::Mask felt = [] {
        ColliderKinds::Mask unfelt =
            wallFeet | ColliderKinds::Named("EnemyAttackBox") | AreaHitBoxes() | WaveDetectors();
        for (const std::string_view name :
             {GameNumbers::allyHBStr, GameNumbers::allyFCStr, GameNumbers::enemyHBStr, GameNumbers::enemyFCStr,
              GameNumbers::ffaHBStr, GameNumbers::ffaFCStr, GameNumbers::destHBStr})
            unfelt |= ColliderKinds::Named(name);
        return ColliderKinds::all & ~(unfelt & ~ColliderKinds::plain);
    }();
    return felt;
}

}  // namespace

ColliderKinds::Mask ShotParts() { return shotParts; }

// -- Targets

void Projectile::HandleCollision(Collider& other) {
    const Ref<SceneObject> struck = other.Object().Parent();
    if (!struck || IsParentObject(other.Object())) return;
    if (!impactAudioID.empty()) Sounds::PlayAudioWithDistance(impactAudioID, Position());

    if (disableOnHit || calculatedDamage == 0) {
        // A wall has reset it already, and the flag must not wait for its next flight.
        flagForReset = !IsSpent();
    } else if (returnOnHit) {
        TimerService::Stop(flyStopwatchID);
    } else if (ricochet && ricochetAmount >= 1 && !boomerangReturning) {
        Ricochet(*struck);
    }
}

bool Projectile::IsParentObject(const SceneObject& other) const {
    if (parentObject && (parentObject == &other || other.Parent() == parentObject)) return true;
    const Ref<Entity> entity = other.GetInParents<Entity>();
    if (!entity) return false;
    return entity == parentEntity || (attackBox->atkInfo && entity->skillCategory == attackBox->atkInfo->skillCategory);
}

void Projectile::Ricochet(SceneObject& struck) {
    ++ricochetCounter;
    targetsHitList.push_back(struck);
    const TargetFilter unhitInSight{
        .excludeList = &targetsHitList, .requireLOS = true, .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst};
    nextTargetInfo =
        targetGroup ? Entity::GetClosestTarget(*targetGroup, Position(), ricochetRadius, unhitInSight) : TargetInfo();
    if (!nextTargetInfo || ricochetCounter >= ricochetAmount) {
        TimerService::Stop(flyStopwatchID);
        ricochetCounter = 0;
        return;
    }
    OnRicochet();
    TimerService::Refresh(flyStopwatchID, flyTime);
    moveVector = (nextTargetInfo.hurtBoxPosition - Position()).Normalized();
    isPointedAtMoveVector = false;
}

// -- Walls

void Projectile::HandleWallCollision(Collider& other) {
    const Vec2 contact = wallCollider ? wallCollider->Position() : Position();
    EmitHitSpark(HitSparkType::Small, contact, contact);
    if (!goThroughWalls) boomerang ? TimerService::Stop(flyStopwatchID) : ResetProjectile();
    globalProjectileWallCollisionEvents(*this);
    wallCollisionEvents(*this);
    HandleCollision(other);
}

void ProjectileWallDetector::Bind(Fields& f) {
    f("forceParentHandleWallCol", forceParentHandleWallCol)("collideWithRailings", collideWithRailings);
}

void ProjectileWallDetector::Awake() { collisionLayermask = ChaosCollisions::layerUpperWall; }

void ProjectileWallDetector::Start() {
    if (!parentProjectile) parentProjectile = Find<Projectile>("..");
}

void ProjectileWallDetector::OnTriggerEnter(Collider& other) {
    if (!parentProjectile || parentProjectile->IsSpent()) return;
    const bool feelsWalls = !parentProjectile->goThroughWalls || forceParentHandleWallCol;
    const bool isWall = feelsWalls && collisionLayermask.Has(other.Object().GetLayer());
    if (isWall || (collideWithRailings && other.Tag() == "Railing")) parentProjectile->HandleWallCollision(other);
}

// -- Clashes

void Projectile::UpdateCalculatedDamage(bool initDamageOverride) {
    if (initDamageOverride) attackBox->damageOverride = startAttackBoxDamageOverride;
    const Shared<AttackInfo>& record = attackBox->atkInfo;
    projectileStatData = record ? StatManager::GetSkillData(record->skillCategory, record->skillID) : nullptr;
    if (!projectileStatData) return;
    const int damage = attackBox->damageOverride >= 0 ? attackBox->damageOverride : record->damage;
    calculatedDamage = Math::ToInt(projectileCollisionModifier * static_cast<float>(damage));
}

void Projectile::HandleProjectileCollision(Collider& other) {
    colProj = other.GetInParents<Projectile>();
    if (!colProj || !ClashesWith(*colProj)) return;
    const PlayersEffects mine(IsPlayers());
    Projectile& rival = *colProj;
    OnProjectileCollision(other, rival, true);
    globalProjectileCollisionEvents(*this, rival);
    EmitHitSpark(HitSparkType::Large, other.Position(), attackBox->Position());
    ShakeCamera(0.25f);
}

// Projectiles of one category never clash, and their hit boxes strike only hurt boxes, so a side's shots can be kept in
// one contact group: a crowd of them then costs nothing among themselves. That holds only while they alone listen.
//
// While they do, what the hit box touches is read only by its attack, which strikes what its record names, and by this
// projectile, which clashes with the parts of other projectiles; what the wall collider touches, by its detector, which
// feels walls and railings, and by this projectile. So of the colliders told apart, hurt boxes, feet, the floor's
// walls, enemies' hit boxes and the parts of shots, the hit box seeks those that its record names and the wall collider
// the walls, and both the parts of shots: an enemy's shot is not paired with every enemy's hurt box and feet that it
// flies over, nor with the hit boxes of those about to strike, nor its hit box with the walls. No actor lies under a
// projectile, so none of them is a projectile's part.
//
// What it finds and tells stands until one of those it read says otherwise (`sideStands`): the attack as it is given
// another record, a collider as it is switched off or on or told otherwise, its object as a component comes or goes
// below it, and the count of changes to what noted records say. Its steps meanwhile read none of them: a twister's hit
// box, off between its pulses, keeps what it was told as it is switched. A part that lies elsewhere than below it is
// looked at again at every step.
void Projectile::KeepToItsSide() {
    Attack* const attack = attackBox.Get();
    const uint32_t group = SideGroup(attack);
    Collider* const hitBox = attack ? attack->collider.Get() : nullptr;
    Collider* const walls = wallCollider.Get();
    // A group other than 0 comes of the record as its side was last seen, this step.
    const ColliderKinds::Mask struck = group != 0 ? sideSeen.struck : ColliderKinds::all;
    bool stands = attack && !listenersApart;
    // Both seek the parts of other shots, with which this one clashes. Each step mostly finds them told so already.
    if (hitBox) hitBox->Keep(group, shotParts, struck | shotParts, *this, sideStands);
    if (walls) {
        // A group other than 0 also says that the listeners were looked at, and so whether the attack hears the walls.
        walls->Keep(group, shotParts,
                    group == 0 ? ColliderKinds::all
                               : FeltByWallDetectors() | shotParts | (attackHearsWalls ? struck : ColliderKinds::plain),
                    *this, sideStands);
    }
    if (stands) attack->atkInfo.Hold(*this, sideStands);
    sideStands = stands;
    sideEpochStanding = SideEpoch();
    Body* const body = rigidbody2D.Get();
    bodyStanding = body && body->Object().IsUnder(Object()) ? body : nullptr;
    bodyIdStanding = static_cast<uint32_t>(rigidbody2D.InstanceId());
    Object().NoteTree();
}

// Both counts only grow, so their sum moves with either; it is compared, never ordered, so it may wrap.
uint32_t Projectile::SideEpoch() { return static_cast<uint32_t>(AttackInfo::SideChanges() + ColliderKinds::Count()); }

// A step mostly finds its listeners and its record's side as it noted them: those checks are made here, in line, and
// what they find changed is looked at again out of the way.
uint32_t Projectile::SideGroup(const Attack* attack) {
    if (!attack || !attack->atkInfo || MeetsItsOwnSide()) return 0;
    if (!ListenersStandAsChecked()) onlyItsOwnListen = OnlyItsOwnListen();
    if (!onlyItsOwnListen) return 0;
    return SideOf(attack->atkInfo).group;
}

bool Projectile::OnlyItsOwnListen() const {
    const std::array<const SceneObject*, 3> listeners = {&Object(), &attackBox->Object(),
                                                         wallCollider ? &wallCollider->Object() : nullptr};
    // Whatever else hears the contacts of the hit box, the wall collider or this object may care about those of its
    // own side. A wall detector is its own only on a wall collider's object of its own, where it hears the wall
    // collider alone.
    const SceneObject* const detectorsPlace =
        wallCollider && &wallCollider->Object() != &attackBox->Object() && &wallCollider->Object() != &Object()
            ? &wallCollider->Object()
            : nullptr;
    const auto onlyOurs = [this, detectorsPlace](const SceneObject* object) {
        return !object || std::ranges::all_of(object->AllComponents(), [&](const Component* component) {
            const bool listens = component->Overrides(ContactCallback::TriggerEnter) ||
                                 component->Overrides(ContactCallback::TriggerStay) ||
                                 component->Overrides(ContactCallback::TriggerExit);
            return !listens || component == this || component == attackBox.Get() ||
                   (object == detectorsPlace && dynamic_cast<const ProjectileWallDetector*>(component));
        });
    };
    return std::ranges::all_of(listeners, onlyOurs);
}

const Projectile::SideSeen& Projectile::SideOf(const Shared<AttackInfo>& record) {
    const bool sameRecord = sideSeen.recordAt == record.get() && !sideSeen.record.owner_before(record) &&
                            !record.owner_before(sideSeen.record);
    if (sameRecord && sideSeen.sideChanges == AttackInfo::SideChanges() &&
        sideSeen.kindsNamed == ColliderKinds::Count())
        return sideSeen;
    return NoteSide(record);
}

namespace {
// A number for each category, in the order that they are first met.
std::unordered_map<std::string, uint32_t>& SideGroups() {
    static auto& groups = *new std::unordered_map<std::string, uint32_t>;
    return groups;
}
}  // namespace

uint32_t Projectile::SideGroupOf(std::string_view category) {
    const auto& groups = SideGroups();
    const auto found = groups.find(std::string(category));
    return found == groups.end() ? 0 : found->second;
}

const Projectile::SideSeen& Projectile::NoteSide(const Shared<AttackInfo>& record) {
    record->skillCategory.Note();
    record->targetNames->Note();
    auto& groups = SideGroups();
    const uint32_t group =
        groups.try_emplace(record->skillCategory, static_cast<uint32_t>(groups.size() + 1)).first->second;
    sideSeen = {
        record, record.get(), AttackInfo::SideChanges(), ColliderKinds::Count(), group, record->targetNames->Kinds()};
    return sideSeen;
}

bool Projectile::ListenersStandAsChecked() {
    const ListenersSeen seen{Object().ComponentsStamp(), attackBox.InstanceId(),
                             wallCollider ? wallCollider.InstanceId() : 0};
    // A component keeps its object, so the same hit box and wall collider under an object whose stamp stands are as
    // they were. Only one that lies elsewhere has its own object read.
    return (seen == listenersSeen && !listenersApart) || ListenersApartStandAsChecked(seen);
}

bool Projectile::ListenersApartStandAsChecked(const ListenersSeen& seen) {
    const std::array<const Component*, 2> others = {attackBox.Get(), wallCollider.Get()};
    std::array<uint64_t, 2> apart{};
    for (size_t i = 0; i < others.size(); ++i) {
        if (others[i] && !others[i]->Object().IsUnder(Object())) apart[i] = others[i]->Object().ComponentsStamp();
    }
    const bool same = seen == listenersSeen && apart == apartStamps;
    if (seen.attackBoxId != listenersSeen.attackBoxId || seen.wallColliderId != listenersSeen.wallColliderId) {
        const SceneObject& attackPlace = attackBox->Object();
        attackHearsWalls = wallCollider && (&attackPlace == &wallCollider->Object() || &attackPlace == &Object());
    }
    listenersSeen = seen;
    apartStamps = apart;
    listenersApart = apart != std::array<uint64_t, 2>{};
    return same;
}

bool Projectile::ClashesWith(const Projectile& other) const {
    if (ignoreProjectileCollisions || other.ignoreProjectileCollisions || IsSpent() || other.IsSpent()) return false;
    if (Contains(collidedProjectiles, &other)) return false;
    const Shared<AttackInfo>&own = attackBox->atkInfo, &theirs = other.attackBox->atkInfo;
    if (!own || !theirs || own->skillCategory == theirs->skillCategory) return false;
    return Roster::pvp || !IsPlayer(parentEntity) || !IsPlayer(other.parentEntity);
}

void Projectile::TradeDamage(Projectile& other) {
    if (alwaysWinCollision || other.alwaysWinCollision) {
        if (alwaysWinCollision) other.calculatedDamage = 0;
        if (other.alwaysWinCollision) calculatedDamage = 0;
        return;
    }
    calcDamageDiff = calculatedDamage - other.calculatedDamage;
    calculatedDamage = std::max(calcDamageDiff, 0);
    other.calculatedDamage = std::max(-calcDamageDiff, 0);
}

void Projectile::OnProjectileCollision(Collider& other, Projectile& otherProjectile, bool doCalculations) {
    if (doCalculations) {
        TradeDamage(otherProjectile);
        otherProjectile.OnProjectileCollision(other, *this, false);
    }
    const bool winsOutright = alwaysWinCollision && !otherProjectile.alwaysWinCollision;
    if (calculatedDamage < minCollisionDiff && !winsOutright) {
        calculatedDamage = 0;
        HandleCollision(other);
    }

    calcDamageActual = Math::CeilToInt(static_cast<float>(calculatedDamage) / projectileCollisionModifier);
    const bool weakened =
        projectileStatData && calcDamageActual < projectileStatData->GetValue<int>(StatData::damageStr);
    attackBox->damageOverride = weakened ? calcDamageActual : -1;
    collidedProjectiles.push_back(otherProjectile);
    Sounds::PlayAudioWithDistance("ImpactNegate", Position());
}

// -- Reflectors

bool Projectile::OnReflect(Vec2 reflectedMoveVector, float damageModifier) {
    if (ignoreReflect) return false;
    Aim(reflectedMoveVector.Normalized());
    parentObject = nullptr;
    parentEntity = nullptr;
    attackBox->damageModifier = damageModifier;
    if (attackBox->atkInfo) attackBox->atkInfo->knockbackVector = moveVector;
    return true;
}
