/*
 * Turns a cast into wards, minions or seekers standing in the scene. In each family a cast reads
 * its numbers from skillData, copies the family's template once per summon, fills in the copy and
 * passes it to Adopt, which tags it and lists it with the player. The families differ in what they
 * remember afterwards: wards keep only the latest, minions sit in a list that drops its oldest
 * over a cap, and seekers sit in a list that blocks a new cast until it is empty. The current...
 * members carry state from one step to the next, so the creating methods rely on their callers'
 * order.
 */
#include "arcana/bases/summon_states.h"

#include "allies/ally_draws.h"
#include "allies/minions/basic_minion.h"
#include "areaeffects/seekers/seeker.h"
#include "areaeffects/wards/ward.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/skills/stat_data.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/catalogue/flat_damage.h"
#include "relics/inventory.h"

class FSM;
class Template;

namespace {

// The category in its name keeps its owner's own attacks off it.
void Adopt(Player& owner, SceneObject& summon) {
    // The category is appended, not replaced, so a summon must be adopted only once; a second call
    // would lengthen the name again and list the summon twice.
    summon.SetName(summon.Name() + owner.skillCategory);
    owner.playerSummonsList.push_back(summon);
}

}  // namespace

// -- Wards

Player::BaseWardState::BaseWardState(std::string id, FSM* fsm, Player* player, const Template* ward)
    : SkillState(std::move(id), fsm, player), wardTemplate(ward) {
    isBuffSkill = isSummonSkill = true;
    SetAnimTimes(0.25f, 0.2f, 0.3f, 0.35f, 0.4f, 1);
}

void Player::BaseWardState::ExecuteSkill() {
    SkillState::ExecuteSkill();
    ApplyStopElement();
    ShakeCamera(0.25f);
    // Capped because the fan has room for six: a seventh ward would put the first and last both
    // directly behind the caster, at half steps -6 and 6 of 12.
    const int count = std::min(skillData->GetValue<int>(StatData::spawnStr), maxSpawnCount);
    const Vec2 feet = parent->Position();
    // A sixth of a turn apart, and even about the aim.
    for (int halfStep = 1 - count; halfStep < count; halfStep += 2) {
        // The circle has 12 slots of 30 degrees and halfStep moves by 2. Three wards take -2, 0
        // and 2, which is 60 degrees to one side, straight ahead and 60 to the other; two take -1
        // and 1, so they straddle the aim. A count of 0 makes none.
        const Vec2 direction = Geometry::GetRotatedCircleVector(2 * maxSpawnCount, halfStep, inputVector);
        CreateWard(
            SpaceQueries::GetLinecastVector(feet, feet + direction * spawnRange, ChaosCollisions::layerAllWallAndObst));
    }
}

void Player::BaseWardState::CreateWard(Vec2 givenPosition) {
    currentWard = MakeCopy<Ward>(wardTemplate, givenPosition);
    currentWard->duration = skillData->GetValue<float>(StatData::durStr);
    currentWard->startingHealth = skillData->GetValue<int>(StatData::healthStr);
    currentWard->attack->SetAttackInfo(parent->skillCategory, skillID);
    currentWard->isEmpowered = IsEmpowered();
    Adopt(*parent, currentWard->Object());
}

// -- Minions

Player::UseBaseMinion::UseBaseMinion(std::string id, FSM* fsm, Player* player, const Template* minion)
    : SkillState(std::move(id), fsm, player), minionTemplate(minion) {
    isSummonSkill = true;
    SetAnimTimes(0.1f, 0.2f, 0.3f, 0.8f, 0.9f, 1);
}

void Player::UseBaseMinion::OnEnter() {
    SkillState::OnEnter();
    parent->odPauseStopwatch.SetIsRunning(true);
}

void Player::UseBaseMinion::ExecuteSkill() {
    SkillState::ExecuteSkill();
    // These three are stored before SummonAllMinions because SummonMinion and GetSpawnLocation
    // read the members, not the row.
    summonCount = skillData->GetValue<int>(StatData::spawnStr);
    summonDuration = skillData->GetValue<float>(StatData::durStr);
    summonHealth = skillData->GetValue<int>(StatData::healthStr);
    SummonAllMinions();
    ShakeCamera(0.25f);
}

void Player::UseBaseMinion::SummonAllMinions() {
    // Minions that are already gone must leave the list first, or they would count towards the cap
    // and push out living ones.
    RemoveNullValues(minionList);
    parent->CleanUpPlayerSummonsList();
    // The counter is a member because GetSpawnLocation uses it to pick this minion's place on the
    // circle. The cap is applied after each summon: with a cap of 3, three alive and a cast of 2,
    // the list twice grows to 4 and drops its front, ending with one old minion and two new.
    for (currentCount = 0; currentCount < summonCount; ++currentCount) {
        SummonMinion();
        LimitToMaxMinions();
    }
}

Vec2 Player::UseBaseMinion::GetSpawnLocation() const {
    const Vec2 wanted = parent->Position() + Geometry::GetRotatedCircleVector(summonCount, currentCount, inputVector);
    const Vec2 free = Entity::GetAvailableNearbyLocation(wanted, nullptr);
    // A zero vector is taken to mean that no free spot was found, and the minion then appears
    // where the caster stands.
    return free == Vec2::Zero ? parent->Position() : free;
}

Ref<BasicMinion> Player::UseBaseMinion::SummonMinion() {
    const auto minion = MakeCopy<BasicMinion>(minionTemplate, GetSpawnLocation());
    minion->parentTrans = parent->Object();
    minion->SetSkillInfo(parent->skillCategory, skillID, currentLevel, isUltimate);
    minion->summonDuration = summonDuration;
    minion->startingHealth = summonHealth;
    minion->isEmpowered = IsEmpowered();
    minion->draws.SeedFrom(CastDraws());
    if (Inventory::EitherPlayerHasItem("FlatDamage")) minion->health->damageTakenStat.AddMod(FlatDamageMod());
    Adopt(*parent, minion->Object());
    return minionList.emplace_back(minion);
}

void Player::UseBaseMinion::LimitToMaxMinions() {
    // At most one minion goes per call, which is why the summoning loop calls this after every
    // single summon.
    if (static_cast<float>(minionList.size()) <= maxSummonStat.CurrentValue()) return;
    // The front entry may have become null since the list was pruned; it is erased either way.
    if (minionList.front()) minionList.front()->DestroyMinion();
    minionList.erase(minionList.begin());
}

// -- Seekers

Player::UseSeekers::UseSeekers(std::string id, FSM* fsm, Player* player, const Template* seeker)
    : SkillState(std::move(id), fsm, player), seekerTemplate(seeker) {
    // The usual start of the cooldown is switched off because OnSeekerDead starts it instead.
    isSummonSkill = disableStartCooldown = true;
    SetAnimTimes(0, 0.2f, 0.2f, 0.55f, 0.75f, 1);
}

bool Player::UseSeekers::IsReady() {
    // Those that went with their scene never reported it.
    RemoveNullValues(seekerList);
    return !SeekersActive() && SkillState::IsReady();
}

void Player::UseSeekers::ExecuteSkill() {
    SkillState::ExecuteSkill();
    CreateAllSeekers();
    Sounds::PlayAudioWithDistance("StandardThrow", parent->Position());
    ShakeCamera(0.125f);
}

void Player::UseSeekers::CreateAllSeekers() {
    const int count = skillData->GetValue<int>(StatData::spawnStr);
    // The first seeker follows the caster and each later one follows the seeker made before it.
    // Only the first is given the player's list of summons.
    SceneObject* leader = &parent->Object();
    for (int i = 0; i < count; ++i) {
        // A pair goes right and left.
        const Vec2 direction =
            count == 2 ? Geometry::GetCirclePositionVector(4, 2 * i + 1) : Geometry::GetCirclePositionVector(count, i);
        // An override of CreateSeeker has to set currentSeeker, since the next lines link that one
        // into the chain.
        CreateSeeker(parent->Position(), direction * throwRange);
        currentSeeker->SetTransforms(&parent->Object(), leader, i == 0 ? &parent->playerSummonsList : nullptr);
        leader = &currentSeeker->Object();
    }
}

void Player::UseSeekers::CreateSeeker(Vec2 givenPosition, Vec2 givenOffset) {
    currentSeeker = MakeCopy<Seeker>(seekerTemplate, givenPosition);
    currentSeeker->attack->SetAttackInfo(parent->skillCategory, skillID, currentLevel);
    currentSeeker->isEmpowered = IsEmpowered();
    currentSeeker->SetClusterID(clusterID);
    currentSeeker->SetThrowPosition(givenPosition + givenOffset);
    currentSeeker->SetDuration(skillData->GetValue<float>(StatData::durStr));
    currentSeeker->startingHealth = skillData->GetValue<int>(StatData::healthStr);
    currentSeeker->onDeadEventHandlers.Add(this, &UseSeekers::OnSeekerDead);
    seekerList.push_back(currentSeeker);
    Adopt(*parent, currentSeeker->Object());
}

void Player::UseSeekers::OnSeekerDead(Seeker& givenSeeker) {
    // The handler comes off first, so one seeker cannot report twice. With three out, the first
    // two deaths only shorten the list, and the third empties it and starts the cooldown.
    givenSeeker.onDeadEventHandlers.Remove(this, &UseSeekers::OnSeekerDead);
    std::erase_if(seekerList, [&](const Ref<Seeker>& seeker) { return !seeker || seeker.Get() == &givenSeeker; });
    if (!SeekersActive()) StartCooldownTimer();
}
