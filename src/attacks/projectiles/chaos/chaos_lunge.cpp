/*
 * A short-lived chaos hit box passes through three phases, moving, shrinking and ended, and leaves
 * a damage effect on the creatures it touches. SetVars stores the skill, Start sets the clock
 * going and listens to the attack box, and FixedUpdate steps through the phases until it calls
 * ResetProjectile. The collision handler builds an effect from the stored skill, and that effect
 * switches its attack info between a plain and a critical damage number. The second projectile
 * here adds only a burst at its end.
 */
#include "attacks/projectiles/chaos/chaos_lunge.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/skills/stat_manager.h"
#include "core/status/damage_dots.h"
#include "core/status/dot_manager.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

const ::Template* ChaosLunge::Template() { return ::Template::Find("Projectiles/ChaosLunge"); }
const ::Template* ChaosCloneWave::Template() { return ::Template::Find("Projectiles/ChaosHado"); }

REGISTER_COMPONENT(ChaosLunge);
// Registered by hand because the stored name differs from the class name. The variable exists only
// so that the call runs during static initialisation.
[[maybe_unused]] static const bool cloneWaveRegistered =
    ComponentType::Register("ChaosHado", ComponentType::Of<ChaosCloneWave>());  // as stored

// -- ChaosLunge

void ChaosLunge::Bind(Fields& f) {
    Projectile::Bind(f);
    f("effectPartSys", effectPartSys);
}

void ChaosLunge::SetVars(std::string_view givenCat, std::string_view givenID, int givenLv, bool givenUlt,
                         Vec2 givenVec) {
    // Kept besides being passed to the attack box, because OnTargetEntHit builds its effects from
    // them at the time of a touch.
    skillCat = givenCat;
    skillID = givenID;
    skillLv = givenLv;
    skillUlt = givenUlt;
    if (attackBox) {
        attackBox->SetAttackInfo(givenCat, givenID, givenLv, givenUlt);
        attackBox->knockbackOverwriteVector = givenVec;
    }
    moveVector = givenVec;
}

void ChaosLunge::SetMoveTime(float givenTime) { moveStopwatch.SetDelay(givenTime, false, true); }

void ChaosLunge::Start() {
    Projectile::Start();
    moveStopwatch.SetIsRunning(true);
    currentPosition = Position();
    Sounds::PlayAt("ChaosWarble", Position());
    Sounds::PlayAudioWithDistance("ChaosBall", Position(), nullptr, Sounds::standardMaxDistance, 0.25f);
    EmitEffect("ChaosLightningBurst", {1, currentPosition + moveVector});
    // Paired with the removal in ResetProjectile.
    if (attackBox) attackBox->entityCollisionEventHandlers.Add(this, &ChaosLunge::OnTargetEntHit);
}

void ChaosLunge::FixedUpdate() {
    Projectile::FixedUpdate();
    if (IsSpent()) return;
    // A stopwatch that isn't running counts as finished, so Start must set this one going first,
    // and StopMove ends the phase early by the same path. The flag keeps the burst and the
    // animation to a single time.
    if (!moveStopwatch.IsRunning() && !moveCompleted) {
        moveCompleted = true;
        ChaosBurst::Spawn(Position(), 1);
        if (effectPartSys) effectPartSys->Stop();
        shrinkStopwatch.SetIsRunning(true);
        if (anim) anim->Play("Shrink", 0);
    }
    // Fails on the step that starts the shrink, since that stopwatch has just been set going. With
    // the default times the whole course takes about 0.1 + 0.3 = 0.4 s.
    if (moveCompleted && !shrinkStopwatch.IsRunning()) {
        shrinkCompleted = true;
        ResetProjectile();
    }
}

void ChaosLunge::OnTargetEntHit(Entity* givenEnt) {
    // Destructible things and creatures without a dot manager take no effect.
    if (!givenEnt || IsDestructible(*givenEnt) || !givenEnt->dotManager || !attackBox || !attackBox->atkInfo) return;
    givenEnt->dotManager->AddDot<ChaosLungeDotEffect>(skillCat, skillID, skillLv + 1, givenEnt, parentEntity.Get());
}

void ChaosLunge::ResetProjectile() {
    if (attackBox) attackBox->entityCollisionEventHandlers.Remove(this, &ChaosLunge::OnTargetEntHit);
    // The exchange gives back the old value, so just the first call goes on to the burst and
    // sounds, while the base reset runs on each call.
    const bool first = !std::exchange(resetDone, true);
    Projectile::ResetProjectile();
    if (!first) return;
    ChaosBurst::Spawn(Position(), 2);
    Sounds::PlayAt("ChaosBall", currentPosition);
    PlayAtPitch("EnemyDead", Position(), 1.1f, 1.2f);
}

// -- ChaosLunge::ChaosLungeDotEffect

ChaosLunge::ChaosLungeDotEffect::ChaosLungeDotEffect(std::string_view givenCat, std::string_view givenID, int givenLv,
                                                     Entity* givenEnt, Entity* atkEnt)
    : ChaosDotEffect(givenCat, givenLv, givenEnt, atkEnt) {
    // Shared by all lunges: the first effect gets "1", and after "998" comes "0".
    seedValue = (seedValue + 1) % 999;
    ID = std::to_string(seedValue);
    category = givenCat;
    statData = StatManager::GetSkillData(givenCat, givenID);
    skillLevel = givenLv;
    applyInstantly = true;
    dotElement = ElementType::Chaos;
    randomFacingDir = true;
}

void ChaosLunge::ChaosLungeDotEffect::InitDotVars() {
    ChaosDotEffect::InitDotVars();
    if (!atkInfo) return;
    atkInfo->isUltimate = true;
    // Both numbers are taken once, before any roll, because CalculateCrit overwrites the damage
    // they come from. Reading it again after a critical roll would raise it twice. Damage 41 with
    // a modifier of 1.5 gives 61.5, floored to 61.
    if (!critDmgIsSet) {
        critDmgVal = static_cast<int>(std::floor(atkInfo->critDmgModifier * static_cast<float>(atkInfo->damage)));
        baseDmgVal = atkInfo->damage;
        critDmgIsSet = true;
    }
    CalculateCrit();
}

void ChaosLunge::ChaosLungeDotEffect::CalculateCrit() {
    if (!atkInfo) return;
    // The draw comes first in the test, so it is used up even when the chance is 1 or more and the
    // result is certain.
    if (draws(atkInfo).Value() < atkInfo->critHitChance || atkInfo->critHitChance >= 1) {
        atkInfo->isCritical = true;
        atkInfo->damage = critDmgVal;
        // Raised after the flag and damage are set, so listeners see the critical numbers.
        Attack::globalCritEventHandlers(*atkInfo, attackEntity.Get(), parentEntity.Get());
    } else {
        atkInfo->isCritical = false;
        atkInfo->damage = baseDmgVal;
    }
}

void ChaosLunge::ChaosLungeDotEffect::OnDamageTick() {
    ChaosDotEffect::OnDamageTick();
    // Rolled after the base class has handled its tick, so it sets the numbers for what follows;
    // InitDotVars made the first roll.
    CalculateCrit();
}

// -- ChaosCloneWave

void ChaosCloneWave::ResetProjectile() {
    const bool first = !std::exchange(resetDone, true);
    Projectile::ResetProjectile();
    if (first) ChaoticBurst::CreateBurst(Position(), "", "", 1, 1.25f);
}
