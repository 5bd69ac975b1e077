/*
 * Switches a wall's sprite and colliders together, and boards up an arch by a roll made in Awake
 * and carried out in Start.
 */
#include "rooms/survival/barriers.h"

#include "core/spawning.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(RetractableWall);
REGISTER_COMPONENT(GateUnit);
REGISTER_COMPONENT(Archway);

const Template* Archway::BarricadeTemplate() { return Template::Find("Environment/CastleBase/BarricadedDoor"); }

void RetractableWall::Bind(Fields& f) {
    f("activated", activated)("destroyOnDeactivation", destroyOnDeactivation)("wallType", wallType);
}

void RetractableWall::Activate(bool onCreation) {
    if (!onCreation) Sounds::PlayAudio("Rumble");
    SetRaised(true);
}

// As the wall is created, it is only lowered, even with destroyOnDeactivation, or it could not be
// raised later. A later lowering may destroy it, so holders of a reference must check for null.
void RetractableWall::Disable(bool onCreation) {
    if (!onCreation) {
        Sounds::PlayAudio("Rumble");
        if (destroyOnDeactivation) return DestroyObject();
    }
    SetRaised(false);
}

void RetractableWall::SetRaised(bool raised) {
    activated = raised;
    Get<SpriteRenderer>()->SetEnabled(raised);
    for (const Ref<Collider>& collider : GetAllInChildren<Collider>()) collider->SetEnabled(raised);
}

// The test for 0 comes first, so an arch that cannot be boarded up takes no number from the
// generator and leaves the draws after it unchanged.
void Archway::Awake() { barricaded = barricadeChance != 0 && Random::Of(Purpose::Dressing).Value() <= barricadeChance; }

void Archway::Start() {
    if (barricaded) Spawning::MakeCopy(BarricadeTemplate(), nullptr, Position() + Vec2(0, 0.375f));
}
