/*
 * Runs three vine attacks, two of them paced by their animation clips. The whip records where its
 * hits land until its clip reports that it is out, waits briefly, then changes level and hands the
 * last spot to its listeners. The pulling vine is set going by Initialize; Update then follows the
 * spawn and retract clips, striking as each phase ends, and either resets the vine for reuse or
 * removes it. The spin only passes a level on to its attack.
 */
#include "areaeffects/earth/vines.h"

#include "core/combat/attack.h"
#include "core/combat/attack_generic.h"
#include "core/combat/attack_info.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/motion/follow_transform.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"
#include "rooms/destructibles/destructible.h"

const ::Template* VineJumpWhip::Template() { return ::Template::Find("AreaEffects/VineJumpWhip"); }
const ::Template* VinePull::Template() { return ::Template::Find("AreaEffects/VinePull"); }
const ::Template* VineSpin::Template() { return ::Template::Find("AreaEffects/VineSpin"); }

REGISTER_COMPONENT(VineJumpWhip);
REGISTER_COMPONENT(VinePull);
REGISTER_COMPONENT(VineSpin);

// -- The whip

void VineJumpWhip::Bind(Fields& f) { f.Method("SpawnComplete", this, &VineJumpWhip::SpawnComplete); }

void VineJumpWhip::Awake() {
    anim = GetInChildren<Animator>(Inactive::Include);
    attack = GetInChildren<Attack>(Inactive::Include);
}

void VineJumpWhip::Start() {
    if (attack) attack->entityCollisionEventHandlers.Add(this, &VineJumpWhip::OnTargetHit);
    Sounds::PlayAt("VineSwing", Position());
}

void VineJumpWhip::OnTargetHit(Entity* entity) {
    if (!entity || dynamic_cast<Destructible*>(entity)) return;
    // Each hit overwrites the last, so of several creatures caught the latest one counts.
    lastPosition = entity->Position();
}

void VineJumpWhip::SpawnComplete() {
    spawnCompleted = true;
    delayStopwatchID = TimerService::Begin(0.125f);
}

void VineJumpWhip::FixedUpdate() {
    // The timer is begun only in SpawnComplete, so spawnCompleted is tested before its id is used.
    if (!spawnCompleted || atkCompleted || !TimerService::Check(delayStopwatchID)) return;
    atkCompleted = true;
    if (attack) {
        // Unhooked before the level changes, so that hits of the pull cannot move the recorded
        // spot.
        attack->entityCollisionEventHandlers.Remove(this, &VineJumpWhip::OnTargetHit);
        attack->ChangeAttackInfoLevel(2);
    }
    if (anim) anim->Play("Pull", 0);
    Sounds::PlayAt("WhipSwing", Position());
    attackEndEventHandler(lastPosition);
}

void VineJumpWhip::EndAttack() {
    if (std::exchange(destroyQueued, true)) return;
    Object().Destroy();
}

void VineJumpWhip::OnDestroy() {
    // Needed when the whip is removed before its pull, while the handler is still attached.
    if (attack) attack->entityCollisionEventHandlers.Remove(this, &VineJumpWhip::OnTargetHit);
    TimerService::Stop(delayStopwatchID);
}

// -- The pulling vine

namespace {

// The length of the vine's picture at a scale of 1.
constexpr float vineLength = 4;

}  // namespace

void VinePull::Bind(Fields& f) {
    f("resetAfterAtk", resetAfterAtk)("stopRotateOnPull", stopRotateOnPull)("useScaledKnockback", useScaledKnockback);
}

void VinePull::Awake() {
    anim = GetInChildren<Animator>(Inactive::Include);
    followTrans = Get<FollowTransform>();
    vine = Object().Find("Vine");
}

void VinePull::Start() {
    // A pooled vine waits, out of sight, until it is sent.
    if (!initialized) Object().SetActive(false);
}

// For a move of (1, 0) from (0, 0) the spot lies within 4 units of (-4, 0), so anywhere from right
// at the origin to 8 units behind it.
Vec2 VinePull::GetRandVineTargetPos(Vec2 origin, Vec2 moveVector) {
    // An empty vine strikes nothing, so where it lands is only looks.
    return origin - moveVector * 4 + Random::Looks().InsideUnitCircle() * 4;
}

// Starts one use of the vine. It does not clear lostTarget or pullAnimStarted itself, so a reused
// vine must have gone through ResetVine first. FaceTarget has to run before the clip is chosen,
// because it decides whether there is anything to strike.
void VinePull::Initialize(SceneObject* follow, SceneObject* target, Vec2 targetPoint, Vec2 followOffset,
                          Vec2 givenPullOffset, std::string_view category, std::string_view id, int level,
                          bool empowered) {
    Object().SetActive(true);
    if (followTrans) {
        followTrans->followTransform = follow;
        followTrans->followOffset = followOffset;
    }
    if (follow) SetPosition(follow->Position() + followOffset);
    targetPos = targetPoint;
    targetTrans = target;
    pullOffset = givenPullOffset;
    FaceTarget();
    // Mirrors the picture about half the time for variety; ResetVine undoes it.
    if (Random::Looks().Value() > 0.5f) {
        const Vec3 scale = Object().LocalScale3();
        Object().SetLocalScale(Vec3(-scale.x, scale.y, scale.z));
    }
    isEmpowered = empowered;
    skillCat = category;
    skillID = id;
    skillLevel = level;
    if (lostTarget) {
        isSmallVer = true;
        if (anim) anim->Play("SpawnSmall", 0);
    } else {
        if (anim) anim->Play("Spawn", 0);
        Strike();
    }
    initialized = true;
    // The first strike has used the given level and the next one uses a higher one. From level 1,
    // a plain vine strikes at 1 and 2, an empowered one at 1, 3 and 4.
    ++skillLevel;
}

// Turns and stretches the vine towards its target. Losing the target or the root sets lostTarget
// for the rest of this use, which ends the strikes; targetPos then keeps its last value, so the
// vine still points there.
void VinePull::FaceTarget() {
    const Ref<SceneObject> root = followTrans ? followTrans->followTransform : nullptr;
    if (!targetTrans || !root) lostTarget = true;
    if (!lostTarget) targetPos = targetTrans->Position();
    if (!root) return;
    const Vec2 reach = targetPos - root->Position();
    // A reach of 6 gives a scale of 1.5. The floor of 0.5 keeps a vine with no distance to cover
    // at 0.125 instead of flattening it to nothing.
    Object().SetAngle(Geometry::GetRotationAngle(reach));
    // The picture is stretched to touch what it reaches for.
    if (vine) vine->SetLocalScale(Vec2(1, std::max(reach.Length(), 0.5f) / vineLength));
}

void VinePull::Strike() {
    curGenAtk = PoolManager::GetPoolItem<AttackGeneric>();
    const Ref<SceneObject> root = followTrans ? followTrans->followTransform : nullptr;
    const Vec2 towardOwner = root->Position() - targetPos;
    const Shared<AttackInfo> record = curGenAtk->attack->SetAttackInfo(skillCat, skillID, skillLevel);
    // The push runs from the target to the root, so the knockback draws the victim in.
    curGenAtk->attack->knockbackOverwriteVector = towardOwner.Normalized();
    // Grows with the distance to cover: 4 units give 30.
    if (record && useScaledKnockback) record->knockbackMultiplier = 7.5f * towardOwner.Length();
    curGenAtk->CircleAttack(targetPos, 0.01f);
}

// Without an animator every clip counts as done, so the vine still moves through its phases, one
// per update.
bool VinePull::ClipDone() const { return !anim || anim->NormalizedTime() >= 1; }

// Two phases, told apart by pullAnimStarted: the spawn clip plays out, the vine strikes and starts
// to retract; then the retract clip plays out, an empowered vine strikes once more, and the vine
// is put away.
void VinePull::Update() {
    if (!initialized || destroyQueued) return;
    if (!(pullAnimStarted && stopRotateOnPull)) FaceTarget();
    if (!pullAnimStarted) {
        if (!ClipDone()) return;
        if (!lostTarget) {
            if (isEmpowered && !isSmallVer) ++skillLevel;
            Strike();
        }
        if (anim) anim->Play(isSmallVer ? "RetractSmall" : "Retract", 0);
        pullAnimStarted = true;
        // The retract clip has only just begun, so its end is first tested on the next update.
        return;
    }
    if (!ClipDone()) return;
    if (!lostTarget && isEmpowered && !isSmallVer) {
        ++skillLevel;
        Strike();
    }
    if (resetAfterAtk) return ResetVine();
    destroyQueued = true;
    DestroyObject(1);
}

// Returns the vine to its unsent state. Clearing initialized stops Update until the next
// Initialize, and clearing the followed object and the target drops its hold on both.
void VinePull::ResetVine() {
    initialized = pullAnimStarted = destroyQueued = lostTarget = isSmallVer = isEmpowered = false;
    skillLevel = 0;
    resetAfterAtk = true;
    if (followTrans) {
        followTrans->followTransform = nullptr;
        followTrans->followOffset = {};
    }
    targetTrans = nullptr;
    Object().SetAngle(0);
    const Vec3 scale = Object().LocalScale3();
    Object().SetLocalScale(Vec3(std::abs(scale.x), scale.y, scale.z));
    if (anim) anim->Play("Idle", 0);
    Object().SetActive(false);
}

// -- The spin

void VineSpin::Bind(Fields& f) { f.Method("SetAttackLevel", this, &VineSpin::SetAttackLevel); }

void VineSpin::Awake() { attack = GetInChildren<Attack>(Inactive::Include); }

void VineSpin::SetAttackLevel(int level) {
    if (attack) attack->ChangeAttackInfoLevel(level);
}
