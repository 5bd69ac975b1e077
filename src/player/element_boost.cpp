/*
 * Throws a burst of 40 particles in an element's colour each time it is asked, while its object
 * keeps to the place of the one it follows. Awake has to find the particle system before
 * StartEmpowerEffect can emit from it.
 */
#include "player/element_boost.h"

#include "core/element_type.h"
#include "engine/base/color.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

REGISTER_COMPONENT(ElementBoostManager);

namespace {

constexpr int burstSize = 40;

std::optional<Color> BurstColorOf(ElementType element) {
    switch (element) {
        case ElementType::Fire: return Color{1, 0.5f, 0};
        case ElementType::Air: return Color::White;
        case ElementType::Earth: return Color{0.45f, 0.75f, 0.5f};
        case ElementType::Lightning: return Color::Yellow;
        case ElementType::Water: return Color{0.4f, 0.6f, 1};
        // No colour means no burst: StartEmpowerEffect emits only when it gets one.
        default: return {};
    }
}

}  // namespace

const Template* ElementBoostManager::Template() { return &Template::Require("Effects/ElementBoostEffect"); }

void ElementBoostManager::Bind(Fields& f) { f("followTrans", followTrans); }

void ElementBoostManager::Awake() {
    particleSys = Get<ParticleSystem>();
    // Keeps the system from emitting by itself, so motes come from the bursts alone.
    particleSys->Stop();
}

// Runs after the frame's Update calls, so it copies where the followed object has moved to.
void ElementBoostManager::LateUpdate() {
    if (followTrans) SetPosition(followTrans->Position());
}

void ElementBoostManager::StartEmpowerEffect(ElementType element) {
    if (const std::optional<Color> color = BurstColorOf(element)) particleSys->Emit(burstSize, {.color = color});
}
