#include "areaeffects/fire/flame_swing.h"

#include "core/combat/attack.h"

REGISTER_COMPONENT(FlameSwing);

void FlameSwing::Bind(Fields& f) { f("attack", attack); }
