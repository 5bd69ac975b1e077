#include "core/core.h"
#include "enemies/enemy.h"
#include "engine/render/sprite_renderer.h"
#include "fx/markers/overhead_number.h"
#include "game/game_controller.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sound_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "net/udp/udp_socket.h"
#include "player/player.h"
#include "rooms/destructibles/destructible.h"
#include "services/start/loading_screen.h"

REGISTER_COMPONENT(Health);

namespace {

constexpr float flashTime = 0.1f;
constexpr Color playerFlashColor{0.6f, 0.1f, 0.1f, 1};
constexpr float criticalHealVolume = 1.25f;

}  // namespace

Health::Health() {
    healthStat.minMaxVal = 1;
    shieldStat.SetCurrentValue(0);
    for (const ElementType element : arcanaElements) {
        elemModDict.emplace(element, 1.0f);
        statusResDict.emplace(element, 1.0f);
    }
}

void Health::Bind(Fields& f) {
    f("healthStat", healthStat)("armorStat", armorStat)("evadeStat", evadeStat)("entityElement", entityElement);
    f("ignoreBurn", ignoreBurn)("ignoreSlow", ignoreSlow)("ignorePoison", ignorePoison)("ignoreShock", ignoreShock);
    f("ignoreFreeze", ignoreFreeze)("ignoreGrab", ignoreGrab)("deathProof", deathProof)("evadeCrit", evadeCrit);
    f("applyIgnoreHurtMod", applyIgnoreHurtMod)("applyIgnoreKnockbackMod", applyIgnoreKnockbackMod);
    f("invulnerable", invulnerable)("showInvulnerableMsg", showInvulnerableMsg)("passThroughAttack", passThroughAttack);
    f("ignoreHitStunDurationModifier", ignoreHitStunDurationModifier)("faceHurtDirection", faceHurtDirection);
    f("ignorePlayerEndStats", ignorePlayerEndStats)("ignoreOverdriveProgress", ignoreOverdriveProgress);
    f("flashRedOnHit", flashRedOnHit)("showHitSpark", showHitSpark)("showDamageNumbers", showDamageNumbers);
    f("useHurtBoxTransform", useHurtBoxTransform);
}

void Health::Awake() {
    for (const Ref<SpriteRenderer>& renderer : GetAllInChildren<SpriteRenderer>()) {
        if (!Contains(renderer->Name(), "Sprite")) continue;
        entitySprites = {renderer};
        break;
    }
    if (applyIgnoreHurtMod) ignoreHurtVarStat.AddMod(baseIgnoreMod);
    if (applyIgnoreKnockbackMod) ignoreKnockbackVarStat.AddMod(baseIgnoreMod);
}

void Health::Start() {
    ComponentBase::Start();
    playerEntity = entityScript.As<Player>();
    enemyEntity = entityScript.As<Enemy>();
    destructibleEntity = entityScript.As<Destructible>();
    if (enemyEntity && GameDataManager::gameSettings.ifHealth) {
        healthStat.SetModifiedValue(healthStat.ModifiedValue() * GameController::healthModifiedValue);
    }
}

// The host keeps its guest up to date.
void Health::Update() {
    if (!BattleServerManager::IsHost()) return;
    if (playerEntity) {
        const auto self = BattleServerManager::Self();
        if (!self) return;
        playerEntity->playerID == 0 ? self->Set1PHealthValue(CurrentHealthValue())
                                    : self->Set2PHealthValue(CurrentHealthValue());
    } else if (enemyEntity) {
        if (enemyEntity->netController) enemyEntity->netController->HealthValue = CurrentHealthValue();
    }
}

// Deactivating the object ends its routines, which would leave it invulnerable for good.
void Health::OnDisable() {
    if (!Object().IsActive()) EndInvulnerability();
}

void Health::TakeDamage(int newHealth) {
    SetCurrentHealthValue(newHealth);
    const Ref<FSM> fsm = ParentFSM();
    if (CurrentHealthValue() >= 1 || !fsm || !fsm->HasState("Dead")) return;
    fsm->QueueChangeState("Dead");
    AnnounceDeathEvent(entityScript);
}

void Health::SendDie([[maybe_unused]] std::function<void()> callback) const {
    if (!UdpSocket::Instance()) return;
    NotBuiltYet(UdpSocket::Instance()->currenPlayer == Player_type::p1 ? "UdpServer" : "UdpClient");
    // Room player 1: UdpServer::ServerSend(CMD_type::dead, Name(), true, callback);
    // Room player 2: UdpClient::ClientSend(CMD_type::dead, Name(), true, callback);
}

void Health::SetCurrentShieldValue(int value) {
    shieldStat.SetCurrentValue(static_cast<float>(value));
    if (value < 1) return;
    SoundManager::PlayAudio("FullShield");
    shieldGainEventHandlers(value);
}

void Health::ToggleIgnoreHurt(const BoolVarStatMod& mod, bool status) {
    ignoreHurtVarStat.Modify(mod, status);
    faceHurtDirection = !IgnoreHurtState();
}

void Health::RestoreHealth(int restoredHealth, bool showDisplayText, bool playSound, bool fullyRestoreHealth,
                           bool useHealEnterEvent) {
    const float missing = healthStat.ModifiedValue() - healthStat.CurrentValue();
    const bool critical = !fullyRestoreHealth && Globals::Roll(critHealModStat.CurrentValue());
    int amount = Math::CeilToInt(
        fullyRestoreHealth ? missing : healModifierStat.CurrentValue() * static_cast<float>(restoredHealth));
    if (critical) amount *= 2;
    isCriticalHeal = critical;
    healRestoreAmount = amount;
    if (useHealEnterEvent) healEnterEventHandlers(amount);

    const float healed = healthStat.CurrentValue() + static_cast<float>(amount);
    const int overheal = std::max(Math::CeilToInt(healed - healthStat.ModifiedValue()), 0);
    healRestoreAmount = amount;
    calcOverHeal = overheal;
    healthStat.SetCurrentValue(healed);
    healEventHandlers(amount, overheal);

    if (amount < 1) return;
    if (showDisplayText && entityScript) ShowHeal(amount, critical);
    if (playSound) PlayHealSounds(amount, overheal, critical);
}

void Health::ShowHeal(int amount, bool critical) const {
    constexpr Color healColor{0, 0.8f, 0, 1};
    const Vec2 position = entityScript->HurtBoxPosition();
    OverheadNumberPool::DisplayOverheadNumber(std::to_string(amount), position, healColor,
                                              OverheadNumber::defaultBorderColor, position,
                                              entityScript->hurtBoxTransform, critical ? 2.0f : 1.0f, critical,
                                              OverheadNumberIcon::None, critical ? CritType::Heal : CritType::Default);
}

void Health::PlayHealSounds(int amount, int overheal, bool critical) const {
    if (LoadingScreen::loading) return;
    SoundManager::PlayAudio("Heal", 1, false, -1, critical ? criticalHealVolume : 1);
    if (overheal < amount && HealthPercentage() >= 1) SoundManager::PlayAudio("FullHealth");
}

Routine Health::RegenHealth(float total, float rate, float secondsPerTick, float initialAmount) {
    int tickTimer = noTimer;
    if (initialAmount > 0) {
        RestoreHealth(Math::ToInt(initialAmount));
        tickTimer = VodezUzavaduzu::Begin(secondsPerTick);
    }
    // Health is whole, so a fractional tick is rounded up and down in turn.
    const float perTick = rate * secondsPerTick;
    const bool isWhole = perTick == std::ceil(perTick);
    bool roundUp = true;
    for (float remaining = total; remaining > 0; co_await NextFrame()) {
        if (HealthPercentage() >= 1 || CurrentHealthValue() < 1) break;
        if (!VodezUzavaduzu::Check(tickTimer)) continue;
        tickTimer = VodezUzavaduzu::Begin(secondsPerTick);
        const float heal = isWhole ? perTick : std::min(roundUp ? std::ceil(perTick) : std::floor(perTick), remaining);
        roundUp = !roundUp;
        RestoreHealth(Math::ToInt(heal));
        remaining -= heal;
    }
}

void Health::SetInvulnerabilityDuration(float duration, bool showMsg) {
    if (invulnerableRoutineActive) {
        VodezUzavaduzu::Refresh(invulnerabilityStopwatchID, duration);
    } else {
        StartRoutine(SetInvulnerable(duration, showMsg));
    }
}

Routine Health::SetInvulnerable(float duration, bool showMsg) {
    invulnerableRoutineActive = true;
    wasInvulnerable = std::exchange(invulnerable, true);
    showedInvulnerableMsg = std::exchange(showInvulnerableMsg, showMsg);
    invulnerabilityStopwatchID = VodezUzavaduzu::Begin(duration);
    while (!VodezUzavaduzu::Check(invulnerabilityStopwatchID)) co_await NextFrame();
    EndInvulnerability();
}

void Health::EndInvulnerability() {
    if (!std::exchange(invulnerableRoutineActive, false)) return;
    invulnerable = wasInvulnerable;
    showInvulnerableMsg = showedInvulnerableMsg;
}

Routine Health::FlashRed() {
    RemoveNullValues(entitySprites);
    if (entitySprites.empty()) co_return;
    for (const Ref<SpriteRenderer>& sprite : entitySprites) {
        if (Contains(sprite->Name(), "Player")) sprite->GetMaterial().flashColor = playerFlashColor;
        sprite->GetMaterial().flashAmount = 1;
    }
    co_await Seconds(flashTime);
    RemoveNullValues(entitySprites);
    for (const Ref<SpriteRenderer>& sprite : entitySprites) sprite->GetMaterial().flashAmount = 0;
}

void Health::AnnounceTakeDamageEnter(AttackInfo& hit, Entity* attacker) const {
    takeDamageEnterHandlers(hit, attacker);
    takeDamageEnterHandlersWithHurtEntity(hit, attacker, entityScript);
    globalTakeDamageEnterHandlers(hit, attacker, entityScript);
}

void Health::AnnounceTakeDamageActual(AttackInfo& hit, Entity* attacker) const {
    takeDamageActualHandlers(hit, attacker);
    globalTakeDamageActualHandlers(hit, attacker, entityScript);
}
