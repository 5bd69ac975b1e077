/*
 * Sets a boss up from its template, chooses its targets and its next skill, and keeps a guest's
 * copy in step with the host's boss. Every look at a target is numbered within the current draw
 * seed; the host sends what it saw under that key and number, and the copy stores it and uses it
 * when its own count gets there. Skills are walked through by pattern and index, and the host
 * sends that plan before it changes state. Targeting, waiting and planning therefore share the
 * look counter, the stored aims and the two attack indices.
 */
#include "bosses/boss.h"

#include "areaeffects/waves/fire_waves.h"
#include "attacks/hazards.h"
#include "bosses/armoured_hits.h"
#include "bosses/boss_skill.h"
#include "core/combat/health.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/scene/clock.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/figure_ring.h"
#include "fx/status/auras.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "ui/hud/enemy_health_bar.h"

class SpriteRenderer;

// The key and the number say which look the message answers; from is where the host's boss stood
// when it looked.
NET_SENDS(NetEnemyController, SetBossAim,
          (uint32_t lookKey, int look, const std::string& targetName, Vec2 position, Vec2 hurtBoxPosition, Vec2 from));
NET_SENDS(NetEnemyController, SetBossPlan, (int patternIndex, int skillIndex, bool ultimate));

SyncedNumVarStat& Boss::BaseHurtDurationMultiplier() {
    // One multiplier serves all bosses; it is made on the first call.
    static SyncedNumVarStat multiplier{1};
    return multiplier;
}

void Boss::Bind(Fields& f) {
    Enemy::Bind(f);
    f("baseHealth", baseHealth)("healthPerDifficulty", healthPerDifficulty)("patterns", patterns)("drawnArea",
                                                                                                  drawnArea);
}

void Boss::InitComponents() {
    Enemy::InitComponents();
    attackOriginTrans = Find("AttackOrigin");
    rightArmTrans = Find("RightArm");
    leftArmTrans = Find("LeftArm");
    CreateBossObjects();
    if (applyHealthModifier) {
        // A base of 500 with 100 per difficulty gives 700 at difficulty 2, for instance. The
        // modifier overrides the stat rather than adding to it.
        const auto fullHealth = static_cast<float>(baseHealth + healthPerDifficulty * CurrentDifficulty());
        health->healthStat.AddMod({"BossHP", fullHealth, 10, VarStatModType::Override, true});
    }
    healthBar = Instantiate<EnemyHealthBar>(EnemyHealthBar::Template());
    healthBar->Claim(this);
    healthBar->SetName(bossDisplayName);
    healthBar->Object().SetActive(false);
    // A boss starts in its armour, with neither hurt state nor knockback, until something calls
    // this with true.
    AllowHurtState(false);
}

void Boss::CreateBossObjects() {
    // This object is created apart from the boss, so OnDestroy has to destroy it by hand.
    bossObjects = SceneObject::Create("SpawnedBossObjects");
    overdriveEffects = Spawning::MakeCopy<OverdriveEffects>(OverdriveEffects::Template(), bossObjects, Position());
    overdriveEffects->Initialize(&Object());
}

void Boss::Start() {
    Enemy::Start();
    Roster::bosses.push_back(Object());
    if (const Ref<SpriteRenderer> figure = FigureSprite()) FigureRing::Around(*figure, FigureRing::Kind::Boss);
    onlyTargetPlayers = true;
    targetGroup = &Roster::players;
    lineOfSightLayerMask = {};
    chestLootTableID = "TreasureChestBoss";
    // This is one past the last skill index that may be played. With a minimum of 3, difficulty 1
    // allows indices 0 to 3, and attackIndexAbsMax caps the growth.
    attackIndexCurrentMax = Math::Clamp(CurrentDifficulty() + attackIndexMin, attackIndexMin, attackIndexAbsMax);
    health->knockbackModifierStat.AddMod({"BossKnockback", 0.25f, 10, VarStatModType::Override});
    InitAttackPatterns();
    globalBossSpawnEventHandlers(this);
    FlashArmouredHits(*health);
}

void Boss::InitAttackPatterns() {
    attackPatternList.clear();
    for (const PatternRow& row : patterns) {
        // Rows left out take no index, so attackPatternIndex counts the rows kept, not those of
        // the template. A boss rush keeps them all.
        if (row.fromDifficulty > CurrentDifficulty() && !RunCounters::IsBossRush()) continue;
        Pattern& pattern = attackPatternList.emplace_back();
        for (const std::string& skill : row.skills) {
            // A name that matches no skill is logged and left out, which moves the later skills of
            // that pattern one place forward.
            if (const Ref<BossSkillState> state = fsm->GetState<BossSkillState>(skill)) {
                pattern.push_back(state);
            } else {
                Log::Error("{}: a pattern of its template names '{}', which is none of its skills", ClassName(), skill);
            }
        }
    }
    if (attackPatternList.empty()) Log::Error("{}: its template gives it no attack pattern", ClassName());
}

void Boss::OnDestroy() {
    Enemy::OnDestroy();
    std::erase(Roster::bosses, &Object());
    if (bossObjects) bossObjects->Destroy();
}

// Each look is told to the guest's copy, which takes the host's: where the host's boss saw its target is where its
// hazards fall, and the copy's own view of the players runs a link delay apart from it. The draw comes from the
// numbers that the host's word seeds, so that a copy whose word of the host's look is still on its way draws the same
// player.
const TargetInfo& Boss::UpdateTargetInfo(float rangeOverride, bool reqLOS) {
    // The number is taken on host and copy alike, whether or not a target is found, because the
    // two sides match their looks by this count.
    const int look = NextLook();
    return DrawTarget(Draws(), DrawSeed(), look, rangeOverride, reqLOS);
}

// The candidates are listed, one is drawn, and on a copy the host's choice and positions then
// replace its own. With neither a candidate nor a host's aim it returns an empty result and leaves
// the closest target as it was.
const TargetInfo& Boss::DrawTarget(Rng& draws, uint32_t lookKey, int look, float rangeOverride, bool reqLOS) {
    static const TargetInfo none;
    const TargetFilter filter{
        .playerTagOnly = true, .excludeTarget = &Object(), .requireLOS = reqLOS, .LOSLayerMask = lineOfSightLayerMask};
    // A range of 0 or less means the present alert radius.
    bossTargetList = GetAllTargetsInRange(*targetGroup, Position(),
                                          rangeOverride > 0 ? rangeOverride : CurrentAlertRadius(), filter);
    const bool copy = BattleServerManager::IsClient();
    const HostsAim* aim = copy ? TakeHostsAim(lookKey, look) : nullptr;
    if (bossTargetList.empty() && !aim) return none;
    Ref<SceneObject> chosen;
    if (bossTargetList.empty()) {
        draws.Next();  // where the host drew
    } else {
        chosen = draws.Pick(bossTargetList);
    }
    if (aim) {
        // Only one of those it may aim at: the name is the peer's.
        const Ref<SceneObject> hosts = Scenes::Find(aim->target);
        // If the host's target is not found here, the copy keeps the player it drew itself but
        // still takes the host's positions.
        if (hosts && Contains(*targetGroup, hosts)) chosen = hosts;
    }
    if (!chosen) return none;
    TargetInfo seen = GetTargetInfoFromObject(chosen, Distance(chosen->Position(), Position()));
    if (aim) {
        seen.position = aim->position;
        seen.hurtBoxPosition = aim->hurtBoxPosition;
    }
    if (copy) {
        ReceiveNetTarget(seen);
        return closestTargetInfo();
    }
    SetClosestTargetInfo(seen);
    TellCopyOfAim(lookKey, look, *chosen, seen.position, seen.hurtBoxPosition);
    return closestTargetInfo();
}

// It draws nobody anew but reads where the present target is, so there must be one with a hurt
// box. It takes a look number like any other look, and both positions are sent, as the copy may
// ask for either.
Vec2 Boss::LookAtTarget(bool hurtBox) {
    const int look = NextLook();
    if (BattleServerManager::IsClient()) {
        if (const HostsAim* aim = TakeHostsAim(DrawSeed(), look)) return hurtBox ? aim->hurtBoxPosition : aim->position;
    }
    const TargetInfo& target = closestTargetInfo();
    const Vec2 feet = target.gameObject->Position(), hurt = target.hurtBoxTransform->Position();
    TellCopyOfAim(DrawSeed(), look, *target.gameObject, feet, hurt);
    return hurtBox ? hurt : feet;
}

// Looks count from 0 within one draw seed, and a new seed starts the count again.
int Boss::NextLook() {
    if (DrawSeed() != lookSeed) {
        lookSeed = DrawSeed();
        looksInState = 0;
    }
    return looksInState++;
}

// This asks about the number that the next look will get without using it up, so it can be called
// repeatedly before that look is taken.
bool Boss::WaitsForHostsLook() { return WaitsForHostsLook(DrawSeed(), DrawSeed() == lookSeed ? looksInState : 0); }

bool Boss::WaitsForHostsLook(uint32_t lookKey, int look) {
    if (!BattleServerManager::IsClient() || !netController) return false;
    const bool heard =
        std::ranges::any_of(hostsAims, [&](const HostsAim& aim) { return aim.key == lookKey && aim.look == look; });
    if (heard) return false;
    // The waiting time starts over only when another look is awaited; asking again for the same
    // one lets it run on towards aimPatience.
    if (std::exchange(awaitedLook, {lookKey, look}) != awaitedLook) awaitedSince = Time::Real();
    if (Time::Real() - awaitedSince < aimPatience) return true;
    Log::Info("{}: {} has waited in vain for the host's look {} and looks for itself", Time::Frame(), Name(), look);
    return false;
}

// What it makes of the look goes from where it stands, which its glide after the host's boss may not yet have reached
// after a dash.
const Boss::HostsAim* Boss::TakeHostsAim(uint32_t key, int look) {
    // The aim stays in the list, and the pointer leads into it, so it should be read at once and
    // not kept.
    const auto found =
        std::ranges::find_if(hostsAims, [&](const HostsAim& aim) { return aim.key == key && aim.look == look; });
    if (found == hostsAims.end()) return nullptr;
    PutCopyAt(found->from);
    return &*found;
}

void Boss::PutCopyAt(Vec2 place) const {
    if (netController && BattleServerManager::IsClient()) netController->PutCopyAt(place);
}

void Boss::TellCopyOfAim(uint32_t key, int look, const SceneObject& target, Vec2 position, Vec2 hurtBoxPosition) const {
    if (netController && BattleServerManager::IsHost())
        Net::SetBossAim(netController, key, look, target.Name(), position, hurtBoxPosition, Position());
}

void Boss::HearHostsAim(uint32_t lookKey, int look, const std::string& targetName, Vec2 position, Vec2 hurtBoxPosition,
                        Vec2 from) {
    hostsAims.push_back({lookKey, look, targetName, position, hurtBoxPosition, from});
    // The oldest aims go first, so the list never holds more than aimsKept.
    if (hostsAims.size() > aimsKept) hostsAims.pop_front();
}

// A guest's copy chooses nothing here. Its own count through the pattern and its own cooldown could queue an ultimate
// that the host never played, or miss the one it did; asking to move on only makes it hold until the host's word, and
// the host's plan comes just before that.
void Boss::TransitionToNextState() {
    if (fsm->FollowsHost()) return fsm->ChangeState(fsm->defaultStateName, true);
    // The index moves on before it is used. Once the pattern is through, no look is taken, as the
    // second test is then skipped; without a target the boss also goes back to its default state.
    if (++attackIndex >= attackIndexCurrentMax || !UpdateTargetInfo())
        return fsm->ChangeState(fsm->defaultStateName, true);
    // A ready ultimate takes the place of the last skill of its pattern: with a maximum of 4, that
    // of index 3.
    const bool endsUltimatePattern =
        attackPatternIndex == bossUltimateAttackPatternIndex && attackIndex == attackIndexCurrentMax - 1;
    if (endsUltimatePattern && bossUltimateState && bossUltimateState->UltIsReady()) {
        bossUltimateState->queueUltimate = true;
        TellCopyOfPlan(true);
        return fsm->ChangeState(bossUltimateState->name, true);
    }
    TellCopyOfPlan(false);
    // at() throws on an index outside the list, so a pattern must hold no fewer than
    // attackIndexCurrentMax skills.
    fsm->ChangeState(attackPatternList.at(attackPatternIndex).at(attackIndex)->name, true);
}

void Boss::TellCopyOfPlan(bool ultimate) const {
    if (netController && BattleServerManager::IsHost())
        Net::SetBossPlan(netController, attackPatternIndex, attackIndex, ultimate);
}

bool Boss::FollowHostsPlan(int patternIndex, int skillIndex, bool ultimate) {
    // The numbers come from the peer, so both are checked against the lists, and an ultimate is
    // refused if this boss has none. A plan that does not fit changes nothing.
    const bool fits = patternIndex >= 0 && patternIndex < std::ssize(attackPatternList) && skillIndex >= 0 &&
                      skillIndex < std::ssize(attackPatternList[patternIndex]) && (!ultimate || bossUltimateState);
    if (!fits) return false;
    attackPatternIndex = patternIndex;
    attackIndex = skillIndex;
    // Set or cleared each time, so that an ultimate that the host's word never followed is not played later.
    if (bossUltimateState) bossUltimateState->queueUltimate = ultimate;
    return true;
}

void Boss::AllowHurtState(bool status) {
    // Only the boss's own modifier is switched here, with the sense reversed: allowing the hurt
    // state takes the ignoring away.
    health->ignoreHurtVarStat.Modify(bossIgnoreMod, !status);
    AllowKnockback(status);
    // While flashRedOnHit is off, the fainter flash set up by FlashArmouredHits shows the blows
    // instead.
    health->flashRedOnHit = health->faceHurtDirection = status;
}

void Boss::AllowKnockback(bool status) { health->ignoreKnockbackVarStat.Modify(bossIgnoreMod, !status); }
void Boss::SetInvulnerable(bool status) { health->invulnerable = status; }

void Boss::OverdriveBurst(int particleCount) {
    if (overdriveEffects) overdriveEffects->Burst(particleCount);
}

Ref<FireWall> Boss::CreateFireTrail(int count, float rate) {
    const auto trail = MakeHazard<FireWall>(FireWall::Template(), bossObjects, Position());
    trail->SetSkillData(skillCategory, "FireBossFireTrail");
    trail->SetColumnCount(count);
    trail->spawnRate = rate;
    trail->destroyDelay = 0.125f;
    // The trail is given the boss's own object to spawn from, while it is kept under bossObjects.
    trail->spawnTransform = Object();
    return trail;
}

void Boss::PlayFireEffect(Vec2 position) {
    FireExplosion::SpawnExplosion(position, 1, 1, 40, 50);
    EmitEffect("BurnMarkMedEmitter", {1, position, ParticleEffectOverrides::StartLifeTimeOne});
    ShakeCamera(0.5f);
}
