#include "core/combat/health_hit.h"
#include "core/core.h"
#include "enemies/enemy.h"
#include "fx/elements/water_effects.h"
#include "fx/markers/overhead_number.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_controller.h"
#include "game/sound/sound_manager.h"
#include "game/text/text_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "ui/hud/camera_hurt_effect.h"

namespace {

constexpr Color shieldedColor{0, 1, 1, 0.6f};
constexpr Color playerHurtColor{0.6f, 0, 0, 0.5f};
constexpr Color boostedDmgColor{1, 0.7f, 0.2f, 1};
constexpr Color reducedDmgColor{0.2f, 0.7f, 1, 1};

constexpr float guardTextSize = 0.5f;
// A number's size for a hit that takes all of the target's health.
constexpr float fullHealthTextSize = 5;
constexpr int mediumSparkDamage = 25, largeSparkDamage = 50;

const char* ImpactSound(ElementType subElement) {
    switch (subElement) {
        case ElementType::Fire: return "ImpactFire";
        case ElementType::Water: return "ImpactWater";
        case ElementType::Air: return "ImpactAir";
        case ElementType::Lightning: return "ImpactLightning";
        case ElementType::Earth: return "ImpactEarth";
        case ElementType::Rered: return "ImpactChaos";
        case ElementType::Ice: return "ImpactIce";
        case ElementType::Poison: return "ImpactPoison";
        default: return "ImpactPhysicalLight";
    }
}

}  // namespace

void Health::DamageInfo::ShowElementSplash(ElementType subElement, bool isStatusEffect, Vec2 from, Vec2 at) {
    if (subElement == ElementType::Water) {
        PoolManager::GetPoolItem<WaterHitEffect>()->EmitSingle({1, at, {}, Globals::GetRotationVector(from - at)});
    } else if (subElement == ElementType::Lightning && !isStatusEffect) {
        EmitEffect("LightningHitEffect", {3, at});
    }
}

void Health::Hit::ShowNumber() {
    report.d_calcShowDamageNumbers = info.showDamageNumber && health.showDamageNumbers;
    if (!report.d_calcShowDamageNumbers) return;
    report.d_borderColor = OverheadNumber::defaultBorderColor;
    health.invulnerable || guarded ? ComposeGuardText() : ComposeNumber();
    report.d_dpos = info.attackerPosition;
    report.d_currentPosition = position;
    report.d_cur = shownAt ? shownAt->Name() : "";
    report.d_isCritical = info.isCritical;
    OverheadNumberPool::DisplayOverheadNumber(report.d_dmgStr, report.d_dpos, report.d_textColor, report.d_borderColor,
                                              position, shownAt, report.d_textSize, report.d_isCritical, report.d_icon);
}

void Health::Hit::ComposeGuardText() {
    if (!health.invulnerable || health.showInvulnerableMsg) {
        report.d_dmgStr = TextManager::GetUIText("combat-guard");
    }
    report.d_textColor = health.invulnerable ? Color::Gray : Color::White;
    report.d_textSize = guardTextSize;
    info.isCritical = false;
}

void Health::Hit::ComposeNumber() {
    report.d_dmgStr = std::to_string(info.damage);
    report.d_textColor = health.playerEntity && !shielded ? playerHurtColor : Color::White;
    if (shielded) report.d_borderColor = shieldedColor;
    report.d_textSize = fullHealthTextSize * static_cast<float>(info.damage) / health.healthStat.ModifiedValue();
    if (info.isCritical) report.d_textSize *= info.critDmgModifier;
    if (info.damage == damageBeforeDefences) return;

    const bool boosted = info.damage > damageBeforeDefences;
    report.d_icon = boosted ? OverheadNumberIcon::DamageUp : OverheadNumberIcon::DamageDown;
    report.d_textColor = boosted ? boostedDmgColor : reducedDmgColor;
    report.d_textSize *= boosted ? 1.1f : 0.9f;
}

void Health::Hit::ShowImpact() {
    if (health.passThroughAttack) info.showDamageEffect = false;
    if (!info.showDamageEffect) return;
    report.e_impactAudioID = guarded ? "ImpactGuard" : shielded ? "ImpactShield" : ImpactSound(info.subElementType);
    SoundManager::PlayWithDistAndSPR(report.e_impactAudioID, position);
    if (info.isCritical) SoundManager::PlayWithDistAndSPR("ImpactPhysicalHeavy", position);
    DamageInfo::ShowElementSplash(info.subElementType, info.isStatusEffect, info.attackerPosition, position);
    if (guarded) return;
    if (health.showHitSpark) ShowSpark();
    if (!shielded && health.flashRedOnHit) ShowFlash();
}

void Health::Hit::ShowSpark() {
    using enum HitSparkType;
    report.e_showHitSpark = true;
    report.hitType = info.damage >= largeSparkDamage ? Large : info.damage >= mediumSparkDamage ? Medium : Small;
    report.attackPos = info.attackerPosition;
    health.ShowHitSpark(report.hitType, report.attackPos, position);
}

void Health::ShowHitSpark(HitSparkType type, Vec2 from, Vec2 at) const {
    ParticleSystemOverride look;
    if (playerEntity) look.startColor = Color::FromBytes(214, 11, 11);
    PoolManager::GetPoolItem<HitSparkEmitter>()->EmitSingle(type, from, at, look);
}

// The screen's red flash is a clip that fades out, so a lighter hit starts further into it.
void Health::Hit::ShowFlash() {
    constexpr float severityPerHealthShare = 5.5f, leastSeverity = 0.525f;
    const float severity = static_cast<float>(info.damage) / health.healthStat.ModifiedValue() * severityPerHealthShare;
    report.isFlash = true;
    report.flashTime = 1 - Math::Clamp(severity, leastSeverity, 1.0f);
    health.StartRoutine(health.FlashRed());
    if (const auto border = CameraController::cameraHurtEffect; border && health.playerEntity)
        border->FlashRed(health.playerEntity->playerID, report.flashTime);
}

void Health::Hit::SetNetDamage() const {
    const Ref<TramsportObject> self = BattleServerManager::Self();
    if (!self || !BattleServerManager::IsHost()) return;
    Ref<NetEnemyController> proxy;
    if (health.enemyEntity) proxy = health.enemyEntity->netController;
    self->SetTakeDamage(health.Name(), report.ToJson(), proxy);
}
