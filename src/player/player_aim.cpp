// Where the player is steering and aiming, and the lock that turns casts towards an enemy.

#include <unordered_map>

#include "core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_controller.h"
#include "game/save/game_data_manager.h"
#include "input/player_input.h"
#include "player/skills/skill_state.h"

namespace {

constexpr std::string_view lockMarkerName = "SelectBg";
constexpr float aroundRadius = 10, aheadRadius = 6;

// The health on a hurt box's object or its parent. The lock asks it of every hurt box in reach in every frame, so
// the answer is kept for each object while neither its components nor its parent's have changed, nor its parent.
Ref<Health> HealthOf(const SceneObject& hurtBox) {
    struct Seen {
        uint64_t stamp = 0;
        int parent = 0;
        uint64_t parentStamp = 0;
        Ref<Health> health;
    };
    // By instance, which no other object takes after it; kept within bounds as floors come and go.
    static auto& seen = *new std::unordered_map<int, Seen>;
    constexpr size_t mostKept = 4096;
    if (seen.size() >= mostKept && !seen.contains(hurtBox.InstanceId())) seen.clear();

    const SceneObject* parent = hurtBox.Parent();
    const Seen now{hurtBox.ComponentsStamp(), parent ? parent->InstanceId() : 0,
                   parent ? parent->ComponentsStamp() : 0};
    Seen& kept = seen[hurtBox.InstanceId()];
    if (kept.stamp != now.stamp || kept.parent != now.parent || kept.parentStamp != now.parentStamp || !kept.stamp)
        kept = {now.stamp, now.parent, now.parentStamp, GetOnSelfOrParent<Health>(hurtBox)};
    return kept.health;
}

// The living enemy in the circle that is nearest to a point. Of those equally near, the one whose hurt box lies nearest
// the circle's centre, and then the oldest hurt box, as the nearest-first list of the circle's colliders gives them.
Ref<SceneObject> NearestEnemyIn(Vec2 center, float radius, Vec2 from) {
    static auto& hits = *new std::vector<CastHit>;
    Physics::OverlapCircleUnordered(center, radius, ChaosCollisions::layerEnemy, hits);
    SceneObject* nearest = nullptr;
    const CastHit* nearestHit = nullptr;
    float nearestDistance = 0;
    for (const CastHit& hit : hits) {
        const Ref<Health> health = HealthOf(hit.collider->Object());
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

Vec2 Player::GetDirectionalVector(VadovEdureDerora& inputDev, bool cardinalDirectionsOnly) {
    const Vec2 stick = inputDev.GetMoveVector();
    if (stick == Vec2::Zero) return Vec2::Zero;
    const Vec2 signs(Math::Sign(stick.x), Math::Sign(stick.y));
    const float lean = std::abs(stick.x) - std::abs(stick.y);
    if (!cardinalDirectionsOnly && std::abs(lean) <= diagonalInputDiffRange) return signs.Normalized();
    return lean < 0 ? Vec2(0, signs.y) : Vec2(signs.x, 0);
}

FacingDirection Player::GetInputDirection(VadovEdureDerora& inputDev) {
    return Globals::GetPrimaryDirection(GetDirectionalVector(inputDev, true));
}

bool Player::WantsToMove() const { return inputDevice && inputDevice->GetMoveVector() != Vec2::Zero; }

Vec2 Player::GetInputVector(bool faceInputVector, bool useAimVector, bool ignoreZero) {
    if (!inputDevice) return Vec2::Zero;
    dushVec = tempInputVec = useAimVector ? inputDevice->GetAimVector() : inputDevice->GetMoveVector();
    LockAttackEnemy();
    skillVector = SkillVector();
    if (skillVector != Vec2::Zero && currentSkill != "UseWhirlwind") tempInputVec = skillVector;

    if (tempInputVec == Vec2::Zero) {
        if (ignoreZero) dushVec = tempInputVec = DirectionVector(facingDirection);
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
    selectObject->Get<SpriteRenderer>()->color = GameController::currentEquipColor;
    selectObject->SetActive(true);
}

Vec2 Player::SkillVector() {
    if (!ifHaveEnemy || currentSkill.empty()) return Vec2::Zero;
    const Ref<SkillState> skill = GetSkill(currentSkill);
    if (skill && skill->isDash) return dushVec;
    if (skill && ifExeSkill) FaceTarget(currentLockEnemy->Position());
    return (currentLockEnemy->Position() - Position()).Normalized();
}
