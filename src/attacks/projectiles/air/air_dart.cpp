#include "attacks/projectiles/air/air_dart.h"
#include "core/combat/attack.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

const ::Template* AirDart::Template() { return ::Template::Find("Projectiles/AirDart"); }

REGISTER_COMPONENT(AirDart);

// It never hands itself back to the base reset: it ends by its own removal.
void AirDart::ResetProjectile() {
    if (std::exchange(destroyQueued, true)) return;
    destroyOnDisable = false;
    moveSpeed = 8;
    if (anim) anim->Play("Break", 0);
    if (attackBox) attackBox->Object().SetActive(false);
    if (wallCollider) wallCollider->Object().SetActive(false);
    DestroyObject(0.25f);
}
