/*
 * Turns a hit into what is seen and heard: a number or guard text, sounds, a splash, a spark and a
 * flash. Most of what is shown is also written into report, which SetNetDamage hands to the
 * sendHit hook on the host, so it has to come after the others. ShowNumber can clear
 * info.isCritical for a guarded hit and ShowImpact reads that flag for its heavy sound, so the
 * order of those two matters as well.
 */
#include "core/combat/attack_info.h"
#include "core/combat/combat_hooks.h"
#include "core/combat/damage_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/combat/health_hit.h"
#include "core/device_role.h"
#include "core/element_type.h"
#include "core/feedback.h"
#include "core/stats/var_stat.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"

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
        case ElementType::Chaos: return "ImpactChaos";
        case ElementType::Ice: return "ImpactIce";
        case ElementType::Poison: return "ImpactPoison";
        // Neutral and Plant have no case of their own and end here.
        default: return "ImpactPhysicalLight";
    }
}

}  // namespace

void Health::DamageInfo::ShowElementSplash(ElementType subElement, bool isStatusEffect, Vec2 from, Vec2 at) {
    if (CombatHooks::showElementSplash) CombatHooks::showElementSplash(subElement, isStatusEffect, from, at);
}

void Health::Hit::ShowNumber() {
    // Stored before the early return, so the report carries the answer also when no number shows.
    report.d_calcShowDamageNumbers = info.showDamageNumber && health.showDamageNumbers;
    if (!report.d_calcShowDamageNumbers) return;
    // The usual border goes in first, because ComposeNumber replaces it for a shielded hit.
    report.d_borderColor = overheadNumberBorder;
    health.IsInvulnerable() || guarded ? ComposeGuardText() : ComposeNumber();
    report.d_dpos = info.attackerPosition;
    report.d_currentPosition = position;
    report.d_cur = shownAt ? shownAt->Name() : "";
    // Read only after composing, since ComposeGuardText clears the flag.
    report.d_isCritical = info.isCritical;
    Feedback::ShowNumber({.text = report.d_dmgStr,
                          .from = report.d_dpos,
                          .color = report.d_textColor,
                          .border = report.d_borderColor,
                          .at = position,
                          .over = shownAt.Get(),
                          .size = report.d_textSize,
                          .critical = report.d_isCritical,
                          .icon = report.d_icon});
}

void Health::Hit::ComposeGuardText() {
    // A guarded hit on a vulnerable target gets the text in every case. An invulnerable target
    // gets it only if it shows that message; otherwise d_dmgStr stays as it was.
    if (!health.IsInvulnerable() || health.ShowsInvulnerableMsg()) {
        report.d_dmgStr = Feedback::UIText("combat-guard");
    }
    report.d_textColor = health.IsInvulnerable() ? Color::Gray : Color::White;
    report.d_textSize = guardTextSize;
    info.isCritical = false;
}

void Health::Hit::ComposeNumber() {
    report.d_dmgStr = std::to_string(info.damage);
    report.d_textColor = health.playerEntity && !shielded ? playerHurtColor : Color::White;
    if (shielded) report.d_borderColor = shieldedColor;
    // The size follows the share of health: 20 damage against a healthStat of 100 gives 5 * 20 /
    // 100 = 1, and a critical with a critDmgModifier of 1.5 raises that to 1.5.
    report.d_textSize = fullHealthTextSize * static_cast<float>(info.damage) / health.healthStat.ModifiedValue();
    if (info.isCritical) report.d_textSize *= info.critDmgModifier;
    if (info.damage == damageBeforeDefences) return;

    const bool boosted = info.damage > damageBeforeDefences;
    report.d_icon = boosted ? OverheadNumberIcon::DamageUp : OverheadNumberIcon::DamageDown;
    // Replaces the player's hurt colour too, while a shield's border stays. On 100 health, a hit
    // raised from 20 to 30 gets a size of 1.5 * 1.1 = 1.65, and one cut from 20 to 10 gets 0.5 *
    // 0.9 = 0.45.
    report.d_textColor = boosted ? boostedDmgColor : reducedDmgColor;
    report.d_textSize *= boosted ? 1.1f : 0.9f;
}

void Health::Hit::ShowImpact() {
    report.d_currentPosition = position;  // Where a guest shows the impact, whether or not a number shows there.
    // Clears the flag on the hit itself, so whatever reads info later finds the effect off as
    // well.
    if (health.passThroughAttack) info.showDamageEffect = false;
    if (!info.showDamageEffect) return;
    // A guard outranks a shield, and a shield outranks the element.
    report.e_impactAudioID = guarded ? "ImpactGuard" : shielded ? "ImpactShield" : ImpactSound(info.subElementType);
    Feedback::PlaySoundAt(report.e_impactAudioID, position);
    if (info.isCritical) Feedback::PlaySoundAt("ImpactPhysicalHeavy", position);
    DamageInfo::ShowElementSplash(info.subElementType, info.isStatusEffect, info.attackerPosition, position);
    // A guarded hit has its sound and splash but neither spark nor flash. A shielded one may still
    // spark.
    if (guarded) return;
    if (health.showHitSpark) ShowSpark();
    if (!shielded && health.flashRedOnHit) ShowFlash();
}

void Health::Hit::ShowSpark() {
    using enum HitSparkType;
    report.e_showHitSpark = true;
    // The limits are inclusive: 24 is Small, 25 and 49 are Medium, 50 is Large.
    report.hitType = info.damage >= largeSparkDamage ? Large : info.damage >= mediumSparkDamage ? Medium : Small;
    report.attackPos = info.attackerPosition;
    health.ShowHitSpark(report.hitType, report.attackPos, position);
}

void Health::ShowHitSpark(HitSparkType type, Vec2 from, Vec2 at) const {
    if (CombatHooks::showHitSpark) CombatHooks::showHitSpark(type, from, at, playerEntity != nullptr);
}

// The screen's red flash is a clip that fades out, so a lighter hit starts further into it.
void Health::Hit::ShowFlash() {
    constexpr float severityPerHealthShare = 5.5f, leastSeverity = 0.525f;
    const float severity = static_cast<float>(info.damage) / health.healthStat.ModifiedValue() * severityPerHealthShare;
    report.isFlash = true;
    // On 100 health, 5 damage gives a severity of 0.275, which is lifted to 0.525 for a start at
    // 0.475. 15 damage gives 0.825 and a start at 0.175, and from 19 damage up the clip plays from
    // 0.
    report.flashTime = 1 - Math::Clamp(severity, leastSeverity, 1.0f);
    health.StartRoutine(health.FlashRed());
    // The border is for players only; other targets have just the FlashRed routine.
    if (health.playerEntity && CombatHooks::flashHurtBorder)
        CombatHooks::flashHurtBorder(CombatHooks::PlayerID(health.playerEntity.Get()), report.flashTime);
}

void Health::Hit::SetNetDamage() const {
    if (DeviceRole::IsHost() && CombatHooks::sendHit) CombatHooks::sendHit(health, report);
}
