#include "engine/render/light.h"

REGISTER_COMPONENT(Light);

void Light::Bind(Fields& f) { f("color", color)("intensity", intensity)("range", range)("global", global); }
