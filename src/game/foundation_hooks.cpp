// What the foundation asks of the game: it knows the players, the screen, the sound and the other device only through
// these hooks (core/feedback.h, core/combat/combat_hooks.h), and this file answers them as the game's library loads.

#include "core/combat/combat_hooks.h"
#include "core/combat/damage_info.h"
#include "core/core.h"
#include "core/feedback.h"
#include "enemies/enemy.h"
#include "fx/elements/water_effects.h"
#include "fx/markers/overhead_number.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/status/status_visuals.h"
#include "game/camera/camera_controller.h"
#include "game/game_controller.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "game/text/text_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "net/udp/udp_socket.h"
#include "player/player.h"
#include "relics/catalogue/prescriptions.h"
#include "services/start/loading_screen.h"
#include "ui/hud/camera_hurt_effect.h"

NET_SENDS(TramsportObject, Set1PHealthValue, (int health));
NET_SENDS(TramsportObject, Set2PHealthValue, (int health));
NET_SENDS(TramsportObject, SetPlayerOverdriveProgress, (int playerID, float increase));
NET_SENDS(TramsportObject, SetPlayersStat, (int playerID, EndStat stat, int value));
NET_SENDS(TramsportObject, SetTakeDamage,
          (const std::string& targetName, const std::string& json, Ref<NetEnemyController> proxy));

namespace {

Player* AsPlayer(Entity* entity) { return dynamic_cast<Player*>(entity); }
const Player* AsPlayer(const Entity* entity) { return dynamic_cast<const Player*>(entity); }

void AnswerFeedback() {
    FeedbackHooks& hooks = Feedback::hooks;
    hooks.playSound = [](std::string_view id, float pitch, float percentageVolume) {
        SoundManager::PlayAudio(id, pitch, false, -1, percentageVolume);
    };
    hooks.playSoundAt = [](std::string_view id, Vec2 at) { SoundManager::PlayWithDistAndSPR(id, at); };
    hooks.playSoundOn = [](std::string_view id, SceneObject& origin) { SoundManager::PlayWithDistAndSPR(id, origin); };
    hooks.playSoundFromAfar = [](std::string_view id, Vec2 at) { SoundManager::PlayAudioWithDistance(id, at); };
    hooks.shakeCamera = &CameraController::ShakeCamera;
    hooks.showNumber = [](const RisingNumber& number) {
        OverheadNumberPool::DisplayOverheadNumber(number.text, number.from, number.color, number.border, number.at,
                                                  number.over, number.size, number.critical, number.icon,
                                                  number.critType);
    };
    hooks.uiText = &TextManager::GetUIText;
}

// A hit's part in the run's statistics: a player's blow at an enemy, or an enemy's at a player.
void CountHit(const Health& target, const AttackInfo& hit, Entity* attacker) {
    const auto count = [&](Player& player, PlayerEndStats::Stat stat) {
        player.stats.ModifyValue(stat, hit.damage);
        const auto self = BattleServerManager::Self();
        if (self && BattleServerManager::IsHost()) Net::SetPlayersStat(self, player.playerID, stat, hit.damage);
    };
    if (Player* player = AsPlayer(attacker); player && target.enemyEntity) {
        count(*player, Contains(hit.skillID, "Basic") ? PlayerEndStats::Stat::Basic : PlayerEndStats::Stat::Spell);
    } else if (const auto player = target.playerEntity.As<Player>(); player && Contains(hit.skillCategory, "Enemy")) {
        count(*player, PlayerEndStats::Stat::Taken);
    }
}

void GrantOverdrive(Entity& attacker, float amount) {
    Player& player = dynamic_cast<Player&>(attacker);
    if (!BattleServerManager::IsHost()) return player.SetOverdriveProgress(player.overdriveValue + amount);
    if (const auto self = BattleServerManager::Self()) Net::SetPlayerOverdriveProgress(self, player.playerID, amount);
}

void SendHit(const Health& target, const Health::DamageInfo& report) {
    const Ref<TramsportObject> self = BattleServerManager::Self();
    if (!self) return;
    Ref<NetEnemyController> proxy;
    if (const auto enemy = target.enemyEntity.As<Enemy>()) proxy = enemy->netController;
    Net::SetTakeDamage(self, target.Name(), report.ToJson(), proxy);
}

// The host keeps its guest up to date.
void SendHealth(const Health& owner) {
    if (const auto player = owner.playerEntity.As<Player>()) {
        const auto self = BattleServerManager::Self();
        if (!self) return;
        player->playerID == 0 ? Net::Set1PHealthValue(self, owner.CurrentHealthValue())
                              : Net::Set2PHealthValue(self, owner.CurrentHealthValue());
    } else if (const auto enemy = owner.enemyEntity.As<Enemy>()) {
        if (enemy->netController) enemy->netController->HealthValue = owner.CurrentHealthValue();
    }
}

void SendDeathToRoom() {
    if (!UdpSocket::Instance()) return;
    NotBuiltYet(UdpSocket::Instance()->currenPlayer == Player_type::p1 ? "UdpServer" : "UdpClient");
    // Room player 1: UdpServer::ServerSend(CMD_type::dead, Name(), true, callback);
    // Room player 2: UdpClient::ClientSend(CMD_type::dead, Name(), true, callback);
}

void ShowElementSplash(ElementType subElement, bool isStatusEffect, Vec2 from, Vec2 at) {
    if (subElement == ElementType::Water) {
        PoolManager::GetPoolItem<WaterHitEffect>()->EmitSingle({1, at, {}, Globals::GetRotationVector(from - at)});
    } else if (subElement == ElementType::Lightning && !isStatusEffect) {
        EmitEffect("LightningHitEffect", {3, at});
    }
}

void ShowHitSpark(HitSparkType type, Vec2 from, Vec2 at, bool onPlayer) {
    ParticleSystemOverride look;
    if (onPlayer) look.startColor = Color::FromBytes(214, 11, 11);
    PoolManager::GetPoolItem<HitSparkEmitter>()->EmitSingle(type, from, at, look);
}

void ShowSecondaryStatus(const Entity& target, ElementType element) {
    const auto burst =
        Globals::ChaosInst<ElementalStatusEffect>("Effects/ElementalStatusEffect", nullptr, target.HurtBoxPosition());
    burst->followTrans = target.hurtBoxTransform;
    burst->element = element;
}

void AnswerCombat() {
    CombatHooks::player = [](int playerID) -> Entity* { return GameController::playerScripts.at(playerID).Get(); };
    CombatHooks::playerID = [](const Entity& entity) {
        const Player* player = AsPlayer(&entity);
        return player ? player->playerID : -1;
    };
    CombatHooks::isVersus = [] { return GameController::pvp; };
    CombatHooks::enemyHealthFactor = [] {
        return GameDataManager::gameSettings.ifHealth ? GameController::healthModifiedValue : 1.0f;
    };
    CombatHooks::enemyDamageFactor = [] {
        return GameDataManager::gameSettings.ifAttackDmg ? GameController::enemyDamageVal : 1.0f;
    };
    CombatHooks::alwaysCritical = [](const Entity& attacker) {
        const Player* player = AsPlayer(&attacker);
        return player && HoldsPlacebo(player->playerID);
    };
    CombatHooks::countHit = &CountHit;
    CombatHooks::hasOverdriveRoom = [](const Entity& attacker) {
        const Player* player = AsPlayer(&attacker);
        return player && !player->overdriveReady;
    };
    CombatHooks::grantOverdrive = &GrantOverdrive;
    CombatHooks::sendHit = &SendHit;
    CombatHooks::sendHealth = &SendHealth;
    CombatHooks::sendDeathToRoom = &SendDeathToRoom;
    CombatHooks::showElementSplash = &ShowElementSplash;
    CombatHooks::showHitSpark = &ShowHitSpark;
    CombatHooks::showSecondaryStatus = &ShowSecondaryStatus;
    CombatHooks::flashHurtBorder = [](int playerID, float startTime) {
        if (const auto border = CameraController::cameraHurtEffect) border->FlashRed(playerID, startTime);
    };
    CombatHooks::loading = [] { return LoadingScreen::loading; };
}

[[maybe_unused]] const bool answered = [] {
    AnswerFeedback();
    AnswerCombat();
    return true;
}();

}  // namespace
