/*
 * Carries out four ranged patterns: a ring of water drops, a row of ice lances, three lobbed bombs
 * and a pair of blizzards. In each, OnEnter works out counts, speeds and times from
 * currentDiffValue and makes the drops, lances, bombs or casting circles at once. WindupUpdate
 * then poses or moves them, and ExecuteSkill lets them go, calling BossSkillState::ExecuteSkill as
 * its last step to hand control back. The lists filled on entry may hold references that are gone
 * by the release, so loops test them. Patterns that pick a target at the release first wait on
 * WaitsForHostsLook.
 */
#include "areaeffects/ice/blizzard.h"
#include "attacks/projectiles/ice/ice_lance.h"
#include "attacks/projectiles/ice/ice_shard.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/projectiles/water/water_barrage.h"
#include "attacks/thrown/water_bomb.h"
#include "bosses/boss_pools.h"
#include "bosses/boss_skill.h"
#include "bosses/ice/ice_boss.h"
#include "bosses/ice/ice_boss_skills.h"
#include "core/animation/animation_tools.h"
#include "core/combat/attack.h"
#include "core/entity/target_info.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

class FSM;

// The levels of the skill rows that these read: the lance's slam and shatter are its own.
namespace {
SKILL_LEVELS(WaterBarrageLevel, ring, ultimate);
READS_SKILL_LEVELS("IceBossWaterBarrage", WaterBarrageLevel);
SKILL_LEVELS(IceLanceLevel, grab, slam, shatter);
READS_SKILL_LEVELS("IceBossIceLance", IceLanceLevel);
}  // namespace

// -- Water barrage

IceBoss::IceBossWaterBarrageState::IceBossWaterBarrageState(std::string stateName, FSM* parentFSM, IceBoss* owner)
    : State(std::move(stateName), parentFSM, owner) {
    if (!parent->bossObjects || !WaterBarrage::Template() || !IceShard::ArrowTemplate()) return;
    parent->CreateBossPool<WaterBarrage>(WaterBarrage::Template(), barragePoolSize);
    parent->CreateBossPool<IceShard>(IceShard::ArrowTemplate(), arrowPoolSize);
    // Has to follow both CreateBossPool calls, since it goes through the pools' items.
    SetBossPoolVars();
}

// The drops and arrows come back to their pools, to be handed out again in turn.
void IceBoss::IceBossWaterBarrageState::SetBossPoolVars() {
    // Items are handed out in turn, so asking as many times as the pool is large reaches each drop
    // once and leaves the pool back at its start.
    for (int i = 0; i < barragePoolSize; ++i) {
        const Ref<WaterBarrage> barrage = parent->GetBossPoolItem<WaterBarrage>();
        if (!barrage) continue;
        barrage->parentObject = parent->Object();
        barrage->parentEntity = parent;
        // A pooled drop is disabled and used again, so disabling it must not destroy it.
        barrage->destroyOnDisable = false;
        // Naming the base class calls Projectile's own reset, passing over any override in
        // WaterBarrage.
        barrage->Projectile::ResetProjectile();
    }
    for (int i = 0; i < arrowPoolSize; ++i) {
        const Ref<IceShard> arrow = parent->GetBossPoolItem<IceShard>();
        if (!arrow) continue;
        arrow->parentObject = parent->Object();
        arrow->parentEntity = parent;
        // At 25 for 0.15 an arrow covers about 3.75 units, so a burst stays close to where its
        // drop ended.
        arrow->moveSpeed = 25;
        arrow->flyTime = 0.15f;
        arrow->destroyOnDisable = false;
        arrow->ignoreProjectileCollisions = true;
        arrow->Projectile::ResetProjectile();
    }
}

void IceBoss::IceBossWaterBarrageState::OnEnter() {
    BossUltimateState::OnEnter();
    Play("BackhandDown");
    attackLevel = isUltimate ? WaterBarrageLevel::ultimate : WaterBarrageLevel::ring;
    const float windup = StdWindupTime(), v = currentDiffValue;
    WindUpFor((isUltimate ? 3 : 1.5f) * windup);
    exitTime = StdExitTime();
    // The cast cuts off the fraction. At a currentDiffValue of 0.5 a common ring has 8 drops and
    // an ultimate 22; at 0.4 the common ring has 7, from 7.8. The count must stay within
    // barragePoolSize, or one ring would be handed the same drop twice.
    spawnCount = static_cast<int>(isUltimate ? 20 + 4 * v : 7 + 2 * v);
    moveSpeed = (isUltimate ? 24 : 20) + 8 * v;
    // One tick for each drop, a quarter of the standard wind-up apart. It needs the windupTime
    // that WindUpFor has set above.
    releaseTimer.BeginTicks(spawnCount, 0.25f * windup, windupTime);
    // A single draw from the boss's generator seeds the bursts, so her own sequence does not
    // depend on how many drops burst or when.
    burstDraws = Rng(parent->Draws().Next());
    CreateWaterBarrageRing();
}

void IceBoss::IceBossWaterBarrageState::CreateWaterBarrageRing() {
    wbList.clear();
    spawnTransform = parent->attackOriginTrans;
    spawnPosition = AttackOrigin();
    // The ring has the same places whatever the offset; it settles which of them is filled first,
    // and so where the release begins.
    const int offset = parent->Draws().Range(0, spawnCount);
    // The release runs round the ring the way that she faces.
    if (parent->isFacingRight) {
        // Drops are released from the front of wbList, so the order of making them here is the
        // order in which they fly.
        for (int i = spawnCount - 1; i >= 0; --i) CreateWaterBarrage(i, offset);
    } else {
        for (int i = 0; i < spawnCount; ++i) CreateWaterBarrage(i, offset);
    }
}

void IceBoss::IceBossWaterBarrageState::CreateWaterBarrage(int index, int offset) {
    // The sum may run past the end of the ring and simply goes round again: of 8 drops, index 6
    // with an offset of 5 gives 11, the same place as 3.
    const Vec2 place = Geometry::GetCirclePositionVector(spawnCount, index + offset);
    const Ref<WaterBarrage> barrage = parent->GetBossPoolItem<WaterBarrage>();
    if (!barrage) return;
    barrage->Object().SetPosition(Vec3(spawnPosition + place, 0));
    barrage->clockwise = parent->isFacingRight;
    barrage->isUltimate = isUltimate;
    barrage->attackBox->SetAttackInfo(parent->skillCategory, skillID, attackLevel, isUltimate);
    barrage->followTrans = spawnTransform;
    barrage->windupTime = windupTime;
    barrage->moveSpeed = moveSpeed;
    // Called once the drop has its new place, attack and speed, so that it does not start again
    // with those of its last use.
    barrage->RecycleProjectile();
    // A drop from the pool may still carry the handler from an earlier ultimate. Removing it first
    // keeps a common ring from bursting into arrows, and an ultimate drop from bursting twice.
    barrage->ultResetEventHandlers.Remove(this, &IceBossWaterBarrageState::CreateUltBurst);
    if (isUltimate) barrage->ultResetEventHandlers.Add(this, &IceBossWaterBarrageState::CreateUltBurst);
    wbList.push_back(barrage);
}

void IceBoss::IceBossWaterBarrageState::ExecuteSkill() {
    if (!std::exchange(run->spinStarted, true)) Play("Spin");
    // A tick that comes up Ready is remembered in releaseDue. If the release then has to wait for
    // the host, later updates skip the timer and try again, so the charge is not lost.
    if (!run->releaseDue) {
        switch (releaseTimer.Tick()) {
            case StopwatchState::Ready: run->releaseDue = true; break;
            case StopwatchState::Running:
                if (AnimPlayed(parent->anim)) Play("Spin");
                return;
            case StopwatchState::Done:
                // With the ticks used up, the spin under way is played out, then SpinFancy once,
                // and the skill ends when that has finished too.
                if (!AnimPlayed(parent->anim)) return;
                if (!std::exchange(run->finalSpinStarted, true)) return Play("SpinFancy");
                BossSkillState::ExecuteSkill();
                return;
        }
    }
    // A release is the host's look at its target, which a guest's copy waits for.
    if (parent->WaitsForHostsLook()) return;
    run->releaseDue = false;
    while (!wbList.empty() && !wbList.front()) wbList.erase(wbList.begin());
    // Drops that are gone have just been cleared from the front, so a charge is not wasted on one.
    // Without a live target the charge is spent all the same, and the drop stays at the front for
    // the next tick.
    if (wbList.empty() || !parent->HasLiveTarget()) return;
    wbList.front()->Release(parent->LookAtTarget(true));
    wbList.erase(wbList.begin());
    PlaySound(isUltimate ? "IceSwordSwing" : "WaterArcBasic");
}

// Twelve arrows of ice, a twelfth of a turn apart, from where an ultimate drop ended.
void IceBoss::IceBossWaterBarrageState::CreateUltBurst(Vec2 position) {
    // Places seed to seed + 11 go once round the circle, so any seed gives the same twelve
    // directions and settles which arrow takes which.
    const int seed = burstDraws.Range(0, ultSpawnCount);
    for (int i = 0; i < ultSpawnCount; ++i) {
        const Vec2 direction = Geometry::GetCirclePositionVector(ultSpawnCount, seed + i);
        const Ref<IceShard> arrow = parent->GetBossPoolItem<IceShard>();
        // An empty answer from the pool ends the burst; arrows already sent fly on.
        if (!arrow) return;
        arrow->Object().SetPosition(Vec3(position, 0));
        arrow->attackBox->SetAttackInfo(parent->skillCategory, skillID, attackLevel, true);
        // Pushes whoever is hit along this arrow's own flight, outward from the burst.
        arrow->attackBox->knockbackOverwriteVector = direction;
        arrow->RecycleProjectile();
        arrow->PointIceShard(Vec3(direction, 0), true);
        arrow->ReleaseIceShard(direction);
    }
}

// -- Ice lance

void IceBoss::IceBossIceLanceState::OnEnter() {
    BossSkillState::OnEnter();
    const float windup = StdWindupTime(), v = currentDiffValue;
    windupTime = windup;
    BeginWindup(1.25f * windup);
    delayTime = 0.35f * windup;
    // Makes a row of 2 * halfCount + 1 lances: 3 at a currentDiffValue of 0, 5 at 0.5 and 7 at 1.
    halfCount = static_cast<int>(1 + 2 * v);
    lanceSpeed = 32 + 10 * v;
    // The gap between neighbours in the full row is this times spawnRange: 1.25 * 2 = 2.5 at a
    // currentDiffValue of 0, and 0.75 * 3 = 2.25 at 1.
    offsetVector = {1.25f - 0.5f * v, 0};
    spawnRange = 2 + v;
    spawnPosition = {0, spawnRange};
    SpawnLances();
    PlayFacing("RainbowCast");
}

void IceBoss::IceBossIceLanceState::SpawnLances() {
    vecList.clear();
    lanceList.clear();
    if (!spawnTransform) spawnTransform = SceneObject::Create("IceLanceSpawnPoint", parent->bossObjects);
    // The pivot is kept from the last use, so its place and angle are set anew before lances are
    // hung on it.
    spawnTransform->SetPosition(AttackOrigin());
    spawnTransform->SetLocalAngle(0);
    for (int i = -halfCount; i <= halfCount; ++i) {
        // A lance that could not be made still goes in as null, so that index j means the same
        // place in lanceList and vecList. The lances all start at one point, spawnRange up the
        // pivot's own y axis, and their final places lie in a line through the pivot itself.
        lanceList.push_back(CreateLance(spawnPosition));
        vecList.push_back(offsetVector * static_cast<float>(i) * spawnRange);
    }
    // Turns the whole group at once toward the aim, which is why the lances could be placed in
    // plain local coordinates above.
    spawnTransform->SetLocalRotation(Quat::Euler(Geometry::GetRotationVector(targetVector)));
    PlaySound("IceFormQuick");
    EmitEffect("IcicleBreakEffect", {50, AttackOrigin() + targetVector * spawnRange});
}

Ref<IceLance> IceBoss::IceBossIceLanceState::CreateLance(Vec2 localPosition) const {
    const auto lance =
        Projectile::CreateProjectile<IceLance>(parent, IceLance::Template(), parent->Position(), {}, spawnTransform);
    if (!lance) return nullptr;
    KeepMade(lance->Object());
    lance->Object().SetLocalPosition(localPosition);
    Arm(lance->attackBox, IceLanceLevel::grab);
    // Holds the lance under its pivot until ExecuteSkill gives it lanceSpeed.
    lance->moveSpeed = 0;
    lance->flyTime = 10;
    if (lance->anim) lance->anim->Play("Form", 0);
    return lance;
}

void IceBoss::IceBossIceLanceState::RetargetLances() {
    const TargetInfo& target = parent->closestTargetInfo();
    // With no hurt box to follow, the lances keep the aim they had.
    if (!target.hurtBoxTransform) return;
    AimLances(target.hurtBoxTransform->Position());
}

// The row spreads over the first two thirds of the wind-up, and its lances aim at points across the aim, 0.8 apart.
void IceBoss::IceBossIceLanceState::AimLances(Vec2 aim) {
    const float spread = Math::Clamp01(1.5f * windupTimer.Share());
    lastTargetPos = aim;
    const Vec2 along = (lastTargetPos - spawnTransform->Position()).Normalized();
    spawnTransform->SetLocalRotation(Quat::Euler(Geometry::GetRotationVector(along)));
    // From here targetVector no longer holds the aim but the step from one lance's target point to
    // the next.
    targetVector = Geometry::GetPerpendicular(along, false) * 0.8f;
    for (size_t j = 0; j < lanceList.size(); ++j) {
        const Ref<IceLance>& lance = lanceList[j];
        if (!lance) continue;
        // Slides from the shared starting point to the lance's own place. With spawnRange 2, a
        // lance bound for (2.5, 0) stands at (1.5, 0.8) when spread is 0.6.
        lance->Object().SetLocalPosition(spawnPosition + (vecList[j] - spawnPosition) * spread);
        // The cast to int comes before the subtraction, as an unsigned index would wrap round
        // below halfCount. Three lances get -1, 0 and 1, and so aim 0.8 to one side, at the
        // target, and 0.8 to the other.
        const float side = static_cast<float>(static_cast<int>(j) - halfCount);
        // Measured from the lance's place in the world, so it has to follow the move just above.
        lance->moveVector = (lastTargetPos + targetVector * side - lance->Position()).Normalized();
        lance->isPointedAtMoveVector = false;
    }
    parent->FaceTarget(lastTargetPos);
    // Passing on the clip's current time lets her turn partway through without starting the cast
    // again.
    PlayFacing("RainbowCast", GetAnimTime(parent->anim));
}

void IceBoss::IceBossIceLanceState::ExecuteSkill() {
    // The first call gives a last aim, starts the flash and returns. Nothing here aims the lances
    // again until the delay is over.
    if (!std::exchange(run->delayStarted, true)) {
        delayTimer.Begin(delayTime);
        RetargetLances();
        for (const Ref<IceLance>& lance : lanceList) {
            if (lance && lance->anim) lance->anim->Play("Flash", 0);
        }
        return;
    }
    if (delayTimer.Running() || parent->WaitsForHostsLook()) return;
    // The last aim is the host's look, which the copy takes.
    if (parent->HasLiveTarget()) AimLances(parent->LookAtTarget(true));
    for (const Ref<IceLance>& lance : lanceList) {
        if (!lance) continue;
        lance->moveSpeed = lanceSpeed;
        lance->thrown = true;
        if (lance->anim) lance->anim->Play("Idle", 0);
        // The pivot is moved and turned again at the next use, and a lance still hanging on it
        // would be carried along.
        lance->Object().SetParent(parent->bossObjects);
    }
    parent->FaceTarget(lastTargetPos);
    PlayFacing("TwoHandCast", 0.5f);
    PlaySound("FrostArcherIceArrowShower");
    BossSkillState::ExecuteSkill();
}

// -- Water bomb

void IceBoss::IceBossWaterBombState::OnEnter() {
    BossSkillState::OnEnter();
    Play("CrossArmCast");
    WindUpFor(StdWindupTime());
    exitTime = 2 * StdExitTime();
    // A higher currentDiffValue shortens the flight: 0.7 at 0, 0.5 at 1.
    throwTime = 0.7f - 0.2f * currentDiffValue;
    CreateWaterBombs();
}

void IceBoss::IceBossWaterBombState::CreateWaterBombs() {
    wbList.clear();
    spawnPosition = parent->Position();
    for (int i = 0; i < spawnCount; ++i) {
        const auto bomb = MakeOwnHazard<WaterBomb>(WaterBomb::Template());
        if (!bomb) continue;
        // The bombs have to circle first; InitThrow in ThrowWaterBombs sets them off.
        bomb->initiateOnStart = false;
        Arm(bomb->attack);
        bomb->baseFlightTime = throwTime;
        if (bomb->movement) bomb->movement->InitOrbitAngle(Geometry::GetCirclePositionVector(spawnCount, i), true);
        wbList.push_back(bomb);
    }
}

void IceBoss::IceBossWaterBombState::WindupUpdate() {
    // The circle widens evenly from 1 to 3, so it is 2 wide in radius at half the wind-up.
    const float radius = Math::Lerp(spawnRange, orbitRadius, windupTimer.Share());
    for (const Ref<WaterBomb>& bomb : wbList) {
        // A bomb already thrown is left out, or the orbit would pull it off its flight.
        if (!bomb || !bomb->movement || bomb->throwInitiated) continue;
        // They circle the point where she stood on entry, not her present place. ThrowWaterBombs
        // later puts the centre of the landing circle in the same field.
        bomb->movement->OrbitTarget(spawnPosition, true);
        bomb->movement->orbitRadius = radius;
    }
}

void IceBoss::IceBossWaterBombState::ExecuteSkill() {
    if (parent->WaitsForHostsLook()) return;
    ThrowWaterBombs();
    Play("DoubleCast", 0.67f);
    PlaySound("WaterArcBasic");
    BossSkillState::ExecuteSkill();
}

// They land a third of a turn apart round the target, the circle turned by a twelfth of a turn, up to three.
void IceBoss::IceBossWaterBombState::ThrowWaterBombs() {
    const TargetInfo& target = parent->UpdateTargetInfo();
    // Without a target the bombs come down around her.
    spawnPosition = target ? target.position : parent->Position();
    const int seed = parent->Draws().Range(0, positionOffset);
    for (int i = 0; i < std::ssize(wbList); ++i) {
        const Ref<WaterBomb>& bomb = wbList[i];
        if (!bomb) continue;
        // With a seed of 2 the bombs take places 2, 6 and 10 of the twelve, each 3 from the
        // centre.
        bomb->targetPosition =
            spawnPosition + Geometry::GetCirclePositionVector(positionCount, seed + i * positionOffset) * orbitRadius;
        bomb->InitThrow();
    }
}

// -- Blizzard

IceBoss::IceBossBlizzardState::IceBossBlizzardState(std::string stateName, FSM* parentFSM, IceBoss* owner)
    : State(std::move(stateName), parentFSM, owner) {
    useTargetHurtBox = false;
}

void IceBoss::IceBossBlizzardState::OnEnter() {
    BossSkillState::OnEnter();
    parent->PlayWheel("Fold");
    WindUpFor(1.4f * StdWindupTime());
    exitTime = 3.5f * StdExitTime();
    // From the target through the arena's middle: the blizzards come from behind the target and cross the arena.
    const Vec2 across = (parent->stageCenter - parent->closestTargetInfo().position).Normalized();
    targetVector = across;
    // If the target stands 4 to the right of the middle, across points left and this is 10 to the
    // right of the middle. The two circles then lie 4 above and 4 below it, and both blizzards
    // drift left.
    spawnLocation = parent->stageCenter - across * spawnRange;
    perpendVec = Geometry::GetPerpendicular(across, true) * offsetRange;
    // Turns her before the lines below, as the clip's name and the sign of the arm's angle both
    // depend on her facing.
    FaceAlong(across);
    PlayPoint(0);
    if (parent->pointArmTrans) {
        const float side = parent->isFacingRight ? 1.0f : -1.0f;
        parent->pointArmTrans->SetLocalRotation(Quat::Euler(Geometry::GetRotationVector(across) * side));
    }
    CreateCastingCircle(spawnLocation + perpendVec);
    CreateCastingCircle(spawnLocation - perpendVec);
    blizzardSpeedMod->modValue = 7 + 3 * currentDiffValue;
}

void IceBoss::IceBossBlizzardState::PlayPoint(float normalizedTime) const {
    const std::string clip = "Point" + EnumName(parent->facingDirection);
    // WindupUpdate keeps calling this with 0, and that branch names no start time; the cast passes
    // 0.5 to join the clip halfway.
    normalizedTime > 0 ? parent->anim->Play(clip, normalizedTime) : parent->anim->Play(clip);
}

void IceBoss::IceBossBlizzardState::CreateCastingCircle(Vec2 position) {
    // The drawing lasts as long as the wind-up, so windupTime must be set before this is called.
    ccList->push_back(CastingCirclePool::Spawn("Draw", position,
                                               {.disableWithParent = false,
                                                .trackParent = true,
                                                .useCastTime = true,
                                                .castTime = 10,
                                                .color = CastingCircle::enemyColor,
                                                .drawTime = windupTime}));
}

void IceBoss::IceBossBlizzardState::ExecuteSkill() {
    PlayPoint(0.5f);
    Sounds::PlayAudio("Blizzard");
    for (const Ref<CastingCircle>& circle : *ccList) {
        if (circle) CreateBlizzard(circle->Position(), targetVector, circle);
    }
    // The circles now belong with their blizzards. Emptying the list keeps OnExit from resetting
    // them while the blizzards drift.
    ccList->clear();
    BossSkillState::ExecuteSkill();
}

void IceBoss::IceBossBlizzardState::CreateBlizzard(Vec2 position, Vec2 direction,
                                                   const Ref<CastingCircle>& circle) const {
    const auto blizzard = MakeOwnHazard<Blizzard>(Blizzard::Template(), position);
    if (!blizzard) return;
    Arm(blizzard->attackBox);
    blizzard->maxHitCount = blizzardHitCount;
    blizzard->useMovement = true;
    blizzard->duration = blizzardDuration;
    if (blizzard->movement) {
        // The speed was set on entry as 7 + 3 * currentDiffValue, so 8.5 at 0.5, and the modifier
        // overrides the blizzard's own.
        blizzard->movement->moveSpeedStat.AddMod(blizzardSpeedMod);
        blizzard->movement->moveVector = direction;
    }
    blizzard->castingCircle = circle;
}

void IceBoss::IceBossBlizzardState::OnExit() {
    BossSkillState::OnExit();
    // Undoes the Fold from OnEnter, whether or not the blizzards were cast.
    parent->PlayWheel("Open");
    // Circles are left here only if she leaves before the cast, and they are reset because no
    // blizzard has taken them.
    for (const Ref<CastingCircle>& circle : *ccList) {
        if (circle) circle->Reset(false);
    }
    ccList->clear();
}
