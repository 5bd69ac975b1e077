/*
 * Keeps a projectile-negating child on top of a followed object and answers each negated
 * projectile with an ice effect. Awake finds the child's script, Initialize gives it a side and a
 * holder, and LateUpdate moves the shield until the holder is gone.
 */
#include "areaeffects/wards/projectile_negate_shield.h"

#include "attacks/projectiles/negate_projectiles.h"
#include "core/util/particle_settings.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"

const ::Template* ProjectileNegateShield::Template() { return ::Template::Find("AreaEffects/ProjectileNegateShield"); }

REGISTER_COMPONENT(ProjectileNegateShield);

namespace {
// The splinters of a frozen thing that breaks: fast and short-lived.
constexpr ParticleSystemOverride splinters{.startSpeed = 15, .startLifetime = 0.33f};
}  // namespace

void ProjectileNegateShield::Awake() { negateScript = GetInChildren<NegateProjectiles>(Inactive::Include); }

void ProjectileNegateShield::Start() {
    if (negateScript) negateScript->negateEventHandlers.Set(true, this, &ProjectileNegateShield::OnNegate);
}

void ProjectileNegateShield::LateUpdate() {
    // Initialize must come before the first LateUpdate, since a shield without a holder ends
    // itself here.
    if (destroyQueued) return;
    if (!followTrans) return Destroy();
    SetPosition(followTrans->Position());
}

void ProjectileNegateShield::Initialize(std::string_view skillCategory, SceneObject* toFollow) {
    // Relies on Awake having found the script; before that the category would be dropped.
    if (negateScript) negateScript->skillCategory = skillCategory;
    followTrans = toFollow;
}

void ProjectileNegateShield::Destroy() {
    // Both LateUpdate and outside callers can end it, so the flag lets the teardown run once.
    if (destroyQueued) return;
    destroyQueued = true;
    if (negateScript) negateScript->negateEventHandlers.Set(false, this, &ProjectileNegateShield::OnNegate);
    DestroyObject();
}

void ProjectileNegateShield::OnNegate(Collider&, Projectile&) {
    EmitEffect("IcicleBreakEffect", {15, Position(), splinters});
}
