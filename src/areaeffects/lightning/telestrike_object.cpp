#include "areaeffects/lightning/telestrike_object.h"

#include "core/util/collections.h"
#include "engine/scene/component.h"
#include "game/game_controller.h"

REGISTER_COMPONENT(TelestrikeObject);

void TelestrikeObject::Awake() { AddUnique(GameController::allies, &Object()); }

void TelestrikeObject::OnDestroy() { RemoveFirst(GameController::allies, &Object()); }
