/*
 * Registers the component under its template and binds its attack, with no logic of its own per
 * step.
 */
#include "areaeffects/fire/flame_swing.h"

#include "core/combat/attack.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/template.h"

const ::Template* FlameSwing::Template() { return ::Template::Find("AreaEffects/FlameSwing"); }

REGISTER_COMPONENT(FlameSwing);

void FlameSwing::Bind(Fields& f) { f("attack", attack); }
