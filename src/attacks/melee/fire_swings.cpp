/*
 * Plays a fire slash in one of two ways, chosen once in Start. An uncharged slash shows its
 * flames, opens the hit box and starts a stopwatch, and Update shuts the box when that runs out. A
 * charged one goes to ThrowBurst, which leaves the hitting to a separate burst made from this
 * swing's attack record. The flags and the aim therefore have to be set before Start runs.
 */
#include "attacks/melee/fire_swings.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* FlameStrike::Template() { return ::Template::Find("PlayerSkills/FlameStrikeBasic"); }

REGISTER_COMPONENT(FlameStrike);

void FlameStrike::Awake() {
    MeleeAttackObject::Awake();
    flameSys = Find<ParticleSystem>("Flames");
    finalSys = Find<ParticleSystem>("FinalFlames");
    burstSys = Find<ParticleSystem>("BurstFlames");
}

void FlameStrike::Start() {
    MeleeAttackObject::Start();
    if (isCharged) return ThrowBurst();
    const Ref<ParticleSystem>& flames = isFinal ? finalSys : flameSys;
    if (flames) flames->Object().SetActive(true);
    if (isFinal) Object().SetLocalScale(Object().LocalScale() * 1.25f);
    if (attackCol) attackCol->SetEnabled(true);
    ShakeCamera(0.25f);
    atkStopwatch.SetIsRunning(true);
    atkActive = true;
}

void FlameStrike::ThrowBurst() {
    if (burstSys) burstSys->Object().SetActive(true);
    if (sprite) sprite->Object().SetActive(false);
    currentFlameBurst =
        FlameBurst::CreateBurst(Position() + attackVec * 2.75f, attack ? attack->atkInfo.get() : nullptr, 3.25f);
    currentFlameBurst->attack->knockbackOverwriteVector = attackVec;
    // The factors go on once the burst has its record: a knockback multiplier of 2 becomes 5, for
    // example. Without a record the burst still gets its push direction, set above.
    if (AttackInfo* record = currentFlameBurst->attack->atkInfo.get()) {
        record->damage *= 2;
        record->hitStunDurationModifier *= 1.5f;
        record->knockbackMultiplier *= 2.5f;
        if (isEmpowered) record->burnChance = 1;
    }
    if (isEmpowered)
        currentFlameBurst->attack->Object().Add<NegateProjectiles>()->skillCategory = attack->atkInfo->skillCategory;
    Sounds::PlayAt("BlazingBlitzEnd", Position());
    ShakeCamera(0.35f);
}

void FlameStrike::Update() {
    MeleeAttackObject::Update();
    // atkActive makes this happen once, on the first frame after the stopwatch ends. A charged
    // slash never sets it, so its box is not touched here.
    if (atkActive && !atkStopwatch.IsRunning()) {
        atkActive = false;
        if (attackCol) attackCol->SetEnabled(false);
    }
}
