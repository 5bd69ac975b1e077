#include "core/motion/gravity_effector.h"

#include "attacks/projectiles/projectile.h"
#include "bosses/boss.h"
#include "bosses/mini_boss.h"
#include "core/core.h"
#include "engine/physics/physics.h"
#include "rooms/destructibles/treasure_chest.h"

REGISTER_COMPONENT(GravityEffector);

static bool CanBePulled(const Body& body) {
    if (body.Get<TreasureChest>() || body.Get<Boss>()) return false;
    if (body.Get<MiniBoss>()) return false;
    if (body.Get<Projectile>()) return true;
    return body.Get<Entity>() != nullptr;
}

void GravityEffector::Bind(Fields& f) { f("pullForce", pullForce)("maxForce", maxForce)("escapeRadius", escapeRadius); }

void GravityEffector::Awake() {
    collider = GetInChildren<Collider>();
    if (!collider) collider = GetInParents<Collider>();
}

void GravityEffector::OnTriggerEnter(Collider& other) {
    const Ref<Body> body = other.GetInParents<Body>();
    if (body && !Contains(ignoreList, &body->Object()) && CanBePulled(*body)) AddUnique(rbList, body);
}

void GravityEffector::FixedUpdate() {
    for (const Ref<Body>& body : rbList) {
        if (!body || body->IsStatic()) continue;
        const Vec2 pull = (Position() - body->Position()).Normalized() * pullForce;
        body->SetVelocity((body->Velocity() + pull).ClampedLength(maxForce));
    }
}

void GravityEffector::LateUpdate() {
    std::erase_if(
        rbList, [&](const Ref<Body>& body) { return !body || Distance(body->Position(), Position()) > escapeRadius; });
}
