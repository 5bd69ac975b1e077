/*
 * Runs two ice weapons whose ends are staged rather than immediate. The dagger strikes from the
 * start, and its Update tests the clip twice: once to begin the break and once to remove the
 * object. The sword is driven from outside, with Init first, then OnCharged and Swing, and Reset
 * to let it go. Swing hands its ending to the base class's clip check, and the swing clip calls
 * back into CreateIceBurst on the way.
 */
#include "attacks/melee/ice_swings.h"

#include "areaeffects/bursts/elemental_burst.h"
#include "attacks/melee/melee_attack_object.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/animation/animation_tools.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/game_numbers.h"
#include "core/space_queries.h"
#include "engine/animation/animator.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/sound/sounds.h"

const ::Template* IceDagger::Template() { return ::Template::Find("PlayerSkills/IceDaggerBasic"); }
const ::Template* IceChargeSword::Template() { return ::Template::Find("PlayerSkills/IceChargeSword"); }

REGISTER_COMPONENT(IceDagger);
REGISTER_COMPONENT(IceChargeSword);

void IceDagger::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f("playBreakAnim", playBreakAnim);
}

void IceDagger::Start() {
    MeleeAttackObject::Start();
    EmitEffect("IcicleBreakEffect", {10, Position() + attackVec * 0.25f});
}

void IceDagger::Update() {
    MeleeAttackObject::Update();
    // The same test serves both stages: the finished stab leads to EndAttack, which starts the
    // break clip, and the finished break clip leads to the removal.
    if (!AnimPlayed(anim, 1)) return;
    if (attackEnded) {
        DestroyObject();
    } else {
        EndAttack();
    }
}

// Does not call the base version, so the object and its hit handler outlast the stab until Update
// destroys them. The base Update may call this again while the break plays; attackEnded turns
// those calls away.
void IceDagger::EndAttack() {
    if (std::exchange(attackEnded, true)) return;
    useLifeTime = false;
    if (playBreakAnim) anim->Play("Break", 0);
    const Vec3 down = GameNumbers::Vector3AngleDown;
    EmitEffect("IcicleFloorBreakEffect",
               {7, Position() + attackVec * 2, ParticleEffectOverrides::StartSpeed0p75, down});
    EmitEffect("IcicleFloorBreakEffect",
               {4, Position() + attackVec * 3, ParticleEffectOverrides::StartSpeed0p75, down});
}

// -- IceChargeSword

void IceChargeSword::Bind(Fields& f) {
    MeleeAttackObject::Bind(f);
    f("baseSwordTrans", baseSwordTrans)("chargeSwordTrans", chargeSwordTrans);
    f.Method("CreateIceBurst", this, &IceChargeSword::CreateIceBurst);
}

// Call this once, before Swing: the empowered factors multiply the fields in place. For an
// empowered primary sword the default radius of 2 becomes 2.5 and the range factor 1 becomes 1.25.
// Category and id are kept because the burst needs them later, when the clip asks for it.
void IceChargeSword::Init(std::string_view category, std::string_view id, int level, Vec2 vector, bool empowered,
                          bool primary, bool isDouble) {
    skillCat = category;
    skillID = id;
    attackVec = vector;
    if (attack) {
        attack->SetAttackInfo(skillCat, skillID, level);
        attack->knockbackOverwriteVector = attackVec;
    }
    isEmpowered = empowered;
    isPrimary = primary;
    if (isEmpowered && isPrimary) {
        burstLevel = 5;
        burstRadius *= empScale;
        rangeMultiplier *= empScale;
    }
    if (chargeSwordTrans) chargeSwordTrans->SetActive(isDouble);
}

void IceChargeSword::OnCharged() {
    anim->Play("FullCharge", 0);
    Sounds::PlayAt("IceFormQuick", Position());
}

void IceChargeSword::Swing(bool charged) {
    // From here the base Update may end the sword by its clip; while it is still held, a finished
    // clip must not remove it.
    useAnimTime = true;
    anim->Play("Swing", 0);
    if (isEmpowered) {
        Object().SetLocalScale(Object().LocalScale() * (charged ? 1.125f : 1.25f));
        Sounds::PlayAt("IceSwordSwing", Position());
    } else {
        Sounds::PlayAt("IceDaggerBasic", Position(), 0.85f);
    }
    if (chargeSwordTrans) chargeSwordTrans->SetActive(charged);
    if (charged) {
        // Set before the clip reaches its burst call, since CreateIceBurst does nothing on an
        // uncharged sword.
        isCharged = true;
        endAnimTime = 1.25f;
    }
}

void IceChargeSword::Reset(bool forceEnd) {
    if (forceEnd) return EndAttack();
    Object().SetParent(nullptr);
}

void IceChargeSword::CreateIceBurst(float range) {
    if (!isCharged || !isPrimary) return;
    // The linecast against walls and obstacles sets the burst's place. For an empowered primary
    // sword, a clip range of 2 asks for a point 2 * 1.25 = 2.5 along the aim.
    const Vec2 currentPosition = SpaceQueries::GetLinecastVector(
        Position(), Position() + attackVec * range * rangeMultiplier, ChaosCollisions::layerUpperWallAndObst);
    const auto burst = IceBurst::CreateBurst(currentPosition, skillCat, skillID, burstLevel, burstRadius);
    burst->attack->knockbackOverwriteVector = attackVec;
    burst->attack->Object().Add<NegateProjectiles>()->skillCategory = skillCat;
    Sounds::PlayAt("IceSolidify", currentPosition, 0.9f);
}

void IceChargeSword::EndAttack() {
    // Both a forced Reset and the end of the clip lead here; the flag keeps the shards and the
    // sound to one showing.
    if (std::exchange(ended, true)) return;
    const Ref<SceneObject>& blade = isCharged ? chargeSwordTrans : baseSwordTrans;
    EmitEffect("IcicleBreakEffect", {5, blade ? blade->Position() : Position()});
    Sounds::PlayAudioWithDistance("IceBreak", Position());
    MeleeAttackObject::EndAttack();
}
