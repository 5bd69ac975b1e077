#include "attacks/hit_box_kinds.h"

#include <algorithm>

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "engine/base/ref.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace {

const ColliderKinds::Mask areaHitBoxes = ColliderKinds::Unnamed();
const ColliderKinds::Mask waveDetectors = ColliderKinds::Unnamed();

bool HearsTriggers(const Component& component) {
    return component.Overrides(ContactCallback::TriggerEnter) || component.Overrides(ContactCallback::TriggerStay) ||
           component.Overrides(ContactCallback::TriggerExit);
}

// Whether another component of the object than `own` hears triggers. The object knows whether any of its components
// does, so the components of one where none does are not read.
bool OthersHear(const SceneObject& object, const Component& own) {
    const bool anyHears = object.Hears(ContactCallback::TriggerEnter) || object.Hears(ContactCallback::TriggerStay) ||
                          object.Hears(ContactCallback::TriggerExit);
    return anyHears && std::ranges::any_of(object.AllComponents(), [&own](const Component* component) {
               return component != &own && HearsTriggers(*component);
           });
}

}  // namespace

bool OnlyTheAttackHears(const Attack& attack, const SceneObject& top) {
    const Collider* const hitBox = attack.collider.Get();
    if (!hitBox) return false;
    for (const SceneObject* object = &hitBox->Object(); object; object = object->Parent()) {
        if (OthersHear(*object, attack)) return false;
        if (object == &top) break;
    }
    return true;
}

bool OnlyItHears(const Component& hearer, const Collider& collider) {
    if (OthersHear(collider.Object(), hearer)) return false;
    const Ref<Body> body = collider.AttachedBody();
    return !body || &body->Object() == &collider.Object() || !OthersHear(body->Object(), hearer);
}

ColliderKinds::Mask AreaHitBoxes() { return areaHitBoxes; }

ColliderKinds::Mask WaveDetectors() { return waveDetectors; }

namespace {

// Says whether the hit box was told to seek nothing.
bool KeepToTargets(Attack& attack, const SceneObject& top, bool sightsSeekNothing, bool toldAsSight) {
    Collider* const hitBox = attack.collider.Get();
    if (!hitBox || !hitBox->IsActiveAndEnabled()) return toldAsSight;
    if (!OnlyTheAttackHears(attack, top)) {
        ColliderKinds::Seek(*hitBox, ColliderKinds::all);
        return false;
    }
    if (!attack.atkInfo) {
        if (sightsSeekNothing) hitBox->Keep(hitBox->Group(), areaHitBoxes, ColliderKinds::plain);
        return sightsSeekNothing;
    }
    // What it overlapped while it sought nothing begins a contact, as with a hit box switched on.
    if (toldAsSight) hitBox->Rearm();
    hitBox->Keep(hitBox->Group(), areaHitBoxes, attack.atkInfo->targetNames->Kinds());
    return false;
}

}  // namespace

bool KeepAreaHitBoxToItsTargets(Attack& attack, const SceneObject& top, bool toldAsSight) {
    return KeepToTargets(attack, top, true, toldAsSight);
}

void KeepArmedAreaHitBoxToItsTargets(Attack& attack, const SceneObject& top) {
    KeepToTargets(attack, top, false, false);
}
