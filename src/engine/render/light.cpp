#include "engine/render/light.h"

REGISTER_COMPONENT(Light);

void Light::Bind(Fields& f) { f("color", color)("intensity", intensity)("range", range)("global", global); }

std::vector<Light::Shown>& Light::Members() {
    static auto& members = *new std::vector<Shown>;
    return members;
}

void Light::OnEnable() {
    slot = Members().size();
    Members().push_back({this, &Object()});
}

void Light::OnDisable() {
    if (slot == unlisted) return;
    // The last takes the place of the one that leaves, as in every list of the enabled.
    const Shown last = Members().back();
    Members()[slot] = last;
    last.light->slot = slot;
    Members().pop_back();
    slot = unlisted;
}
