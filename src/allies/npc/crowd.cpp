/*
 * Gives a background crowd some variety. One component picks a random head and body at its start
 * and then removes itself, leaving the sprites as chosen. The other stays, and whenever one of its
 * stopwatches is not running it pops emotes over randomly chosen children and sets that stopwatch
 * again.
 */
#include "allies/npc/crowd.h"

#include "core/pools/pool_manager.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/emote_emitter.h"

REGISTER_COMPONENT(NpcRandomizer);
REGISTER_COMPONENT(EmoteRandomizer);

void NpcRandomizer::Bind(Fields& f) {
    f("allHeadSprites", allHeadSprites)("allBodySprites", allBodySprites)("headSprite", headSprite);
    f("bodySprite", bodySprite)("isFacingRight", isFacingRight);
}

void NpcRandomizer::Start() {
    const auto pick = [](const Ref<SpriteRenderer>& renderer, const std::vector<const Sprite*>& choices) {
        // Relies on the whole-number Range leaving out its upper end: three choices give 0, 1 or
        // 2.
        if (renderer && !choices.empty())
            renderer->sprite = choices[static_cast<size_t>(Random::Looks().Range(0, static_cast<int>(choices.size())))];
    };
    pick(headSprite, allHeadSprites);
    pick(bodySprite, allBodySprites);
    // Replaces the whole local scale, so any size set on the object before is lost.
    Object().SetLocalScale(Vec3{isFacingRight ? 1.0f : -1.0f, 1, 1});
    DestroyComponent();
}

void EmoteRandomizer::Bind(Fields& f) {
    f("emotePerInterval", emotePerInterval)("emoteOffset", emoteOffset)("validEmotes", validEmotes);
}

void EmoteRandomizer::Update() {
    for (Stopwatch& timer : emoteTimers) HandleTimer(timer);
}

void EmoteRandomizer::HandleTimer(Stopwatch& timer) {
    if (timer.IsRunning()) return;
    const int childCount = static_cast<int>(Object().Children().size());
    // With no children or no emotes the loop is passed over, which keeps the draws below from an
    // empty list; the timer is still set again.
    for (int i = 0; i < emotePerInterval && childCount > 0 && !validEmotes.empty(); ++i) {
        const EmoteType type =
            validEmotes[static_cast<size_t>(Random::Looks().Range(0, static_cast<int>(validEmotes.size())))];
        // The last child is the crowd's own dressing, not one of its figures.
        const int figure = Random::Looks().Range(0, std::max(childCount - 1, 1));
        // With 6 children the draw is from 0 to 4. With a single child the range is held at 1, so
        // that child is used.
        const Ref<SceneObject> child = Object().Children()[static_cast<size_t>(figure)];
        if (const Ref<EmoteEmitter> emitter = PoolManager::GetPoolItem<EmoteEmitter>())
            emitter->Emit(type, {.particleCount = 1, .position = child->Position() + emoteOffset.XY()});
    }
    // A fresh random delay each time keeps the timers from falling into step.
    timer.SetDelay(Random::Looks().Range(minDelay, maxDelay), false, true);
}
