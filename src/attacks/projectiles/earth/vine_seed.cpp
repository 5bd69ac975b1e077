/*
 * Turns the end of a seed's flight into vines that reach for nearby foes. Start fills in the
 * origin and the target list if the creator left them empty, and the first ResetProjectile hands
 * over to FindTargets, which takes one pooled vine for each foe that it can use. Whether a vine
 * was started then decides how long the seed's object lingers.
 */
#include "attacks/projectiles/earth/vine_seed.h"

#include "areaeffects/earth/vines.h"
#include "attacks/projectiles/projectile.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/pools/pool_manager.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/roster.h"

const ::Template* VinePullProjectile::Template() { return ::Template::Find("Projectiles/VinePullProjectile"); }

REGISTER_COMPONENT(VinePullProjectile);

void VinePullProjectile::Awake() {
    Projectile::Awake();
    // The seed itself never strikes.
    if (attackBox) attackBox->SetEnabled(false);
}

void VinePullProjectile::Start() {
    Projectile::Start();
    if (!parentTrans) parentTrans = Object();
    if (!targetList) targetList = &Roster::enemies;
}

void VinePullProjectile::ResetProjectile() {
    if (activated) return Projectile::ResetProjectile();
    // Raised before the base reset and the search, so that a call back into this method cannot
    // sprout the vines again.
    activated = true;
    Projectile::ResetProjectile();
    Object().SetActive(true);
    FindTargets();
    rotation = false;
    // With at least one vine started the seed lasts another 0.25 seconds; with none it gets no
    // delay.
    DestroyObject(targetFound ? 0.25f : 0);
}

// Range and line of sight count from parentTrans, which need not be the seed. If the pool runs
// out, the vines already started carry on and targetFound stays true.
void VinePullProjectile::FindTargets() {
    if (!parentTrans || !targetList) return;
    curTargets =
        Entity::GetAllTargetsInRange(*targetList, parentTrans->Position(), reachRange,
                                     {.requireLOS = true, .LOSLayerMask = ChaosCollisions::layerUpperWallAndObst});
    for (const Ref<SceneObject>& target : curTargets) {
        const Ref<Entity> foe = Entity::GetEntityFromObject(target.Get());
        if (!foe || !foe->hurtBoxTransform) continue;
        curVine = PoolManager::GetPoolItem<VinePull>("VinePull");
        if (!curVine) return;
        curTargetTrans = foe->hurtBoxTransform;
        curTargetPos = curTargetTrans->Position();
        curVine->stopRotateOnPull = true;
        curVine->Initialize(parentTrans.Get(), curTargetTrans.Get(), Vec2::Zero, Vec2::Zero, moveVec, vineSkillCat,
                            vineSkillID, vineSkillLevel, empowered);
        targetFound = true;
    }
    curTargets.clear();
}
