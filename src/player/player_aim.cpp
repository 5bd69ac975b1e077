// Where the player is steering and aiming, and the lock that turns casts towards an enemy.

#include "core/collisions.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/geometry.h"
#include "core/util/object_tools.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/game_screens.h"
#include "game/records/game_settings.h"
#include "game/save/game_data_manager.h"
#include "input/player_input.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

namespace {

constexpr std::string_view lockMarkerName = "SelectBg";
constexpr float aroundRadius = 10, aheadRadius = 6;

// The health on a hurt box's object or its parent, which the lock asks of every hurt box in reach in every frame. The
// answer is kept for each hurt box's collider, by its instance, in a table of its own: one line for each, reached
// without the collider. A change of components on the hurt box's object or below its parent, and the hurt box taken
// from that parent, give the parent a new stamp, so an answer stands while the parent lives with the stamp that it
// had; a hurt box without a parent is asked for its own stamp and whether it still has none.
class HealthsSeen {
public:
    Ref<Health> Of(const Ref<Collider>& hurtBox) {
        Seen& kept = Place(static_cast<uint32_t>(hurtBox.InstanceId()));
        if (!kept.Stands(hurtBox)) kept = Seen::Of(*hurtBox);
        return kept.health;
    }

    // A crowd's hurt boxes are each looked at cold, and each look waits on the answer's place and then on what the
    // answer names. A look a few hurt boxes on asks for the place, and one nearer asks for what a kept answer reads:
    // whether the parent lives, its stamp, and the health with its object. Nothing is read but the table itself.
    void AskForPlace(uint32_t collider) const {
        if (!kept.empty()) __builtin_prefetch(&kept[First(collider)]);
    }
    void AskForWhatItNames(uint32_t collider) const {
        if (kept.empty()) return;
        for (size_t at = First(collider);; at = (at + 1) & (capacity - 1)) {
            const Seen& place = kept[at];
            if (place.collider == 0) return;
            if (place.collider != collider) continue;
            if (place.parent) {
                __builtin_prefetch(&Handle::occupants[place.parentHandle.slot]);
                __builtin_prefetch(place.parent);
                place.parent->AskAheadForTurnAndScale();
            }
            if (place.healthAt) {
                __builtin_prefetch(&Handle::occupants[place.health.TargetHandle().slot]);
                __builtin_prefetch(place.healthAt);
                __builtin_prefetch(&place.healthAt->healthStat);
            }
            return;
        }
    }

private:
    struct alignas(64) Seen {
        uint32_t collider = 0;
        Handle parentHandle;
        const SceneObject* parent = nullptr;
        uint64_t stamp = 0;  // the parent's, or the hurt box's own when it has no parent
        Ref<Health> health;
        const Health* healthAt = nullptr;  // only to ask for its lines ahead: `health` says whether it lives

        static Seen Of(const Collider& collider) {
            const SceneObject& hurtBox = collider.Object();
            const SceneObject* parent = hurtBox.Parent();
            const Ref<Health> health = GetOnSelfOrParent<Health>(hurtBox);
            return {static_cast<uint32_t>(collider.InstanceId()),
                    parent ? parent->OwnHandle() : Handle(),
                    parent,
                    (parent ? *parent : hurtBox).ComponentsStamp(),
                    health,
                    health.Get()};
        }
        bool Stands(const Ref<Collider>& collider) const {
            if (stamp == 0) return false;
            if (parent) return parentHandle.IsAlive() && parent->ComponentsStamp() == stamp;
            const SceneObject& hurtBox = collider->Object();
            return !hurtBox.Parent() && hurtBox.ComponentsStamp() == stamp;
        }
    };

    // Open addressing by the instance, never emptied one by one: once half full it starts again.
    static constexpr int capacityBits = 12;
    static constexpr size_t capacity = size_t{1} << capacityBits;
    static size_t First(uint32_t collider) { return (collider * 0x9E3779B1u) >> (32 - capacityBits); }
    Seen& Place(uint32_t collider) {
        if (kept.size() / 2 <= count) {
            kept.assign(capacity, {});
            count = 0;
        }
        for (size_t at = First(collider);; at = (at + 1) & (capacity - 1)) {
            Seen& place = kept[at];
            if (place.collider == collider) return place;
            if (place.collider == 0) {
                ++count;
                place.collider = collider;
                return place;
            }
        }
    }

    std::vector<Seen> kept;
    size_t count = 0;
};

// The living enemy in the circle that is nearest to a point. Of those equally near, the one whose hurt box lies nearest
// the circle's centre, and then the oldest hurt box, as the nearest-first list of the circle's colliders gives them.
Ref<SceneObject> NearestEnemyIn(Vec2 center, float radius, Vec2 from) {
    static auto& hits = *new std::vector<CastHit>;
    Physics::OverlapCircleUnordered(center, radius, ChaosCollisions::layerEnemy, hits);
    SceneObject* nearest = nullptr;
    const CastHit* nearestHit = nullptr;
    float nearestDistance = 0;
    static auto& healths = *new HealthsSeen;
    constexpr size_t placesAhead = 8, namedAhead = 4;
    for (size_t at = 0; at < std::min(placesAhead, hits.size()); ++at)
        healths.AskForPlace(static_cast<uint32_t>(hits[at].collider.InstanceId()));
    for (size_t at = 0; at < std::min(namedAhead, hits.size()); ++at)
        healths.AskForWhatItNames(static_cast<uint32_t>(hits[at].collider.InstanceId()));
    for (size_t at = 0; at < hits.size(); ++at) {
        const CastHit& hit = hits[at];
        if (at + placesAhead < hits.size())
            healths.AskForPlace(static_cast<uint32_t>(hits[at + placesAhead].collider.InstanceId()));
        if (at + namedAhead < hits.size())
            healths.AskForWhatItNames(static_cast<uint32_t>(hits[at + namedAhead].collider.InstanceId()));
        const Ref<Health> health = healths.Of(hit.collider);
        if (!health || health->CurrentHealthValue() <= 0) continue;
        const float distance = Distance(health->Position(), from);
        const bool nearer =
            !nearest || distance < nearestDistance ||
            (distance == nearestDistance && std::pair(hit.distance, hit.collider.InstanceId()) <
                                                std::pair(nearestHit->distance, nearestHit->collider.InstanceId()));
        if (!nearer) continue;
        nearest = &health->Object();
        nearestHit = &hit;
        nearestDistance = distance;
    }
    return nearest;
}

}  // namespace

Vec2 Player::GetDirectionalVector(PlayerInput& inputDev, bool cardinalDirectionsOnly) {
    const Vec2 stick = inputDev.GetMoveVector();
    if (stick == Vec2::Zero) return Vec2::Zero;
    const Vec2 signs(Math::Sign(stick.x), Math::Sign(stick.y));
    const float lean = std::abs(stick.x) - std::abs(stick.y);
    if (!cardinalDirectionsOnly && std::abs(lean) <= diagonalInputDiffRange) return signs.Normalized();
    return lean < 0 ? Vec2(0, signs.y) : Vec2(signs.x, 0);
}

FacingDirection Player::GetInputDirection(PlayerInput& inputDev) {
    return Geometry::GetPrimaryDirection(GetDirectionalVector(inputDev, true));
}

bool Player::WantsToMove() const { return inputDevice && inputDevice->GetMoveVector() != Vec2::Zero; }

Vec2 Player::GetInputVector(bool faceInputVector, bool useAimVector, bool ignoreZero) {
    if (!inputDevice) return Vec2::Zero;
    dashVec = tempInputVec = useAimVector ? inputDevice->GetAimVector() : inputDevice->GetMoveVector();
    LockAttackEnemy();
    skillVector = SkillVector();
    if (skillVector != Vec2::Zero && currentSkill != "UseWhirlwind") tempInputVec = skillVector;

    if (tempInputVec == Vec2::Zero) {
        if (ignoreZero) dashVec = tempInputVec = DirectionVector(facingDirection);
    } else if (faceInputVector) {
        FaceTarget(Position() + tempInputVec);
    }
    return tempInputVec;
}

void Player::LockAttackEnemy() {
    const AttackEnum mode = GameDataManager::gameSettings.ifAttack;
    Ref<SceneObject> enemy;
    // A mouse needs no help, and would be fought by it.
    if (mode != AttackEnum::DontAutoAttack && !inputDevice->IsMouseAim()) {
        enemy = mode == AttackEnum::AutoAttack2
                    ? NearestEnemyIn(Position(), aroundRadius, Position())
                    : NearestEnemyIn(Position() + tempInputVec * aheadRadius, aheadRadius, Position());
    }
    ifHaveEnemy = enemy != nullptr;
    if (enemy) currentLockEnemy = enemy;
    if (IsLocal()) ShowLockMarker(enemy);
}

// An enemy keeps its own copy of the marker from the first time that it is locked.
void Player::ShowLockMarker(SceneObject* enemy) {
    if (selectObject && selectObject->Parent() != enemy) selectObject->SetActive(false);
    selectObject = enemy ? enemy->Find(lockMarkerName) : nullptr;
    if (!enemy) return;
    if (!selectObject) selectObject = Clone(*Find(lockMarkerName), {enemy->Position(), Quat::Identity, enemy});
    selectObject->Get<SpriteRenderer>()->color = GameScreens::currentEquipColor;
    selectObject->SetActive(true);
}

Vec2 Player::SkillVector() {
    if (!ifHaveEnemy || currentSkill.empty()) return Vec2::Zero;
    const Ref<SkillState> skill = GetSkill(currentSkill);
    if (skill && skill->isDash) return dashVec;
    if (skill && isCastingSkill) FaceTarget(currentLockEnemy->Position());
    return (currentLockEnemy->Position() - Position()).Normalized();
}
