#include "areaeffects/lightning/telestrike_object.h"

#include "core/util/collections.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"  // IWYU pragma: keep (a Ref is made from the object)
#include "game/roster.h"

REGISTER_COMPONENT(TelestrikeObject);

void TelestrikeObject::Awake() { AddUnique(Roster::allies, &Object()); }

void TelestrikeObject::OnDestroy() { RemoveFirst(Roster::allies, &Object()); }
