/*
 * Keeps the enabled lights in one unordered array, in which each light knows its own slot, so that
 * leaving is a swap with the last entry instead of a search.
 */
#include "engine/render/light.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

REGISTER_COMPONENT(Light);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
Light::Light() {
    static_assert(sizeof(Light) % 64 == 0, "a light that does not take whole cache lines");
    static_assert(offsetof(Light, color) == 64 && offsetof(Light, global) < 128,
                  "what a frame reads of a light is not on its second line");
}
#pragma GCC diagnostic pop

void Light::Bind(Fields& f) { f("color", color)("intensity", intensity)("range", range)("global", global); }

// Allocated once and never freed, so the list outlives even lights that are destroyed as the
// program exits.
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
    // A light that is itself the last is written over itself here, so its slot may be cleared only
    // after these steps.
    Members()[slot] = last;
    last.light->slot = slot;
    Members().pop_back();
    slot = unlisted;
}
