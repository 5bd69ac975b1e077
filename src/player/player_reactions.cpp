// Parries, emotes and the news of a kill.

#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/fsm/fsm.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/key_code.h"
#include "engine/input/keyboard.h"
#include "engine/net/net_message.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/emote_emitter.h"
#include "fx/particles/emitters.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "game/time/time_scale_controller.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "player/player_end_stats.h"
#include "player/skills/skill_state.h"
#include "player/states/movement_states.h"

class BoolVarStatMod;
class Entity;

NET_SENDS(TransportObject, SetPlayersStat, (int playerID, EndStat stat, int value));

namespace {

// The limit applies to either side of the direction facing the attack.
constexpr float widestParryAngle = 50;

struct Emote {
    KeyCode key;
    EmoteType type;
    std::vector<std::string_view> sounds;
};

// The position in this list is the index that ShowEmote takes: key 1 is index 0 and key 0 is index
// 9. The list is built once, on the first call, so iterators from separate calls to Emotes()
// belong to the same vector and can be compared.
const std::vector<Emote>& Emotes() {
    static const std::vector<Emote> emoteTupleArray = {
        {KeyCode::Alpha1, EmoteType::Correct, {"Correct"}},
        {KeyCode::Alpha2, EmoteType::Wrong, {"MenuError"}},
        {KeyCode::Alpha3, EmoteType::Heart, {"CharmShort"}},
        {KeyCode::Alpha4, EmoteType::Laugh, {"BossRush0", "Banker0", "Looper0"}},
        {KeyCode::Alpha5, EmoteType::AwwYis, {"Collector0", "Jeweler0"}},
        {KeyCode::Alpha6,
         EmoteType::OMG,
         {"AirBossHurt0", "EarthBossHurt1", "FinalBossHurt3", "FireBossHurt0", "IceBossHurt1"}},
        {KeyCode::Alpha7, EmoteType::EvilLaugh, {"Artisan0", "Banker1", "CursedMerchant0", "IceBossLaugh"}},
        {KeyCode::Alpha8, EmoteType::Hmm, {"Doctor0", "Doctor1", "OldWizard0", "OldWizard1"}},
        {KeyCode::Alpha9, EmoteType::Hum, {"Tailor0", "Virtuoso0"}},
        {KeyCode::Alpha0, EmoteType::Alert, {"HealthLow"}},
    };
    return emoteTupleArray;
}

}  // namespace

// The handler follows the stat's value after the change and not givenStatus itself. While the stat
// is off, attacks do not reach CheckForParry.
void Player::SetParryCheckStatus(const BoolVarStatMod& givenMod, bool givenStatus) {
    parryAvailStat.Modify(givenMod, givenStatus);
    health->takeDamageEnterHandlers.Set(parryAvailStat.CurrentValue(), this, &Player::CheckForParry);
}

// A skill state decides by itself: a dash can parry and other skills cannot. Outside skills,
// standing, sliding and a parry under way allow it, while running needs parryActive as well.
bool Player::CanParry() const {
    if (const auto skill = fsm->currentState.As<SkillState>()) return skill->isDash;
    const std::string& state = fsm->CurrentStateName();
    return state == "Idle" || state == SlideState::staticID || state == ParryState::staticID ||
           (state == "Run" && parryActive);
}

// Runs as damage is about to be taken. It returns without effect unless the input points towards
// the attack; otherwise it guards the hit and moves the player into the parry state.
void Player::CheckForParry(AttackInfo& givenAtkInfo, Entity*) {
    // The guard flag also stops a second parry from starting while an earlier guard is still
    // unspent.
    if (givenAtkInfo.isStatusEffect || health->guardNextAtk || !CanParry()) return;
    parryInputVec = GetInputVector(false, false, false);
    // A zero vector has no direction to measure, so standing without input does not parry.
    if (parryInputVec == Vec2::Zero || givenAtkInfo.attackingVector == Vec2::Zero) return;
    // The attack vector is reversed to point back along the attack. For an attack along {1, 0}
    // that is {-1, 0}: input {-1, 1} is 45 degrees off and parries, while {0, 1} is 90 off and
    // does not.
    if (AngleBetween(parryInputVec, -givenAtkInfo.attackingVector) > widestParryAngle) return;

    health->guardNextAtk = true;
    // With no emitter from the pool, the parry goes on without sparks.
    if (const auto sparks = PoolManager::GetPoolItem<HitSparkEmitter>()) {
        sparks->EmitSingle(HitSparkType::Large, givenAtkInfo.attackerPosition, givenAtkInfo.targetPosition);
    }
    ShakeCamera(0.1f);
    TimeScaleController::SetTimeScaleDelayOverRealTime(0.0625f, 0.01f, true, true);
    // The push is opposite to the input, so away from the attack: input {-1, 0} gives {1, 0}. It
    // is set before the state change so that it is in place when the parry state is entered.
    movement->dashVector = -parryInputVec;
    fsm->ChangeState(ParryState::staticID, true);
    parryEventHandlers(givenAtkInfo, parryInputVec);
}

void Player::HandleEmote() {
    if (!Keyboard::IsHeld(KeyCode::RightControl) || emoteStopwatch.IsRunning() || IsDead() || !IsLocal()) return;
    // If several number keys go down together, the first in the list wins.
    const auto emote = std::ranges::find_if(Emotes(), Keyboard::WasPressed, &Emote::key);
    if (emote != Emotes().end()) ShowEmote(static_cast<int>(emote - Emotes().begin()));
}

void Player::ShowEmote(int givenIndex) {
    // The lookup is checked: an index outside the list throws std::out_of_range.
    const Emote& emote = Emotes().at(static_cast<size_t>(givenIndex));
    // Starts the wait that HandleEmote tests. ShowEmote does not test it itself, so a direct call
    // shows an emote even during the wait.
    emoteStopwatch.SetIsRunning(true);
    emoteEmitter->Emit(emote.type, {.position = emoteEmitter->Position(),
                                    .overrides = EmoteEmitter::OverOwner(),
                                    .followTransform = emoteEmitter->Object()});
    Sounds::PlayAudio(Random::Looks().Pick(emote.sounds));
}

// The host counts each kill and tells its guest, whose copy of the enemy falls too: the guest counts only what it is
// told, or every kill would count twice there.
void Player::OnEnemyKill(Entity* givenEntity) {
    if (!BattleServerManager::IsClient()) stats.ModifyValue(PlayerEndStats::Stat::Enemies, 1);
    const Ref<TransportObject> self = BattleServerManager::Self();
    if (self && BattleServerManager::IsHost()) Net::SetPlayersStat(self, playerID, PlayerEndStats::Stat::Enemies, 1);
    // Outside both checks above, so the handlers run on the guest too, although it has not counted
    // the kill here.
    enemyKillEventHandlers(givenEntity);
}

void Player::OnEnemyKillAbs(Entity* givenEntity, AttackInfo& givenInfo) {
    absEnemyKillEventHandlers(givenEntity, givenInfo);
}
