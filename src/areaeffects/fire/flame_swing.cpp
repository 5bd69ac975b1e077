#include "areaeffects/fire/flame_swing.h"

#include "core/combat/attack.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

REGISTER_COMPONENT(FlameSwing);

void FlameSwing::Bind(Fields& f) { f("attack", attack); }
