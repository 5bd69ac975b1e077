#pragma once

#include <array>

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "fx/markers/emote_emitter.h"

class Fields;
class Sprite;
class SpriteRenderer;

// Gives one figure of a crowd a head and a body of its own, and a facing, once.
class NpcRandomizer : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;

    std::vector<const Sprite*> allHeadSprites, allBodySprites;
    Ref<SpriteRenderer> headSprite, bodySprite;
    bool isFacingRight = true;
};

// Keeps a crowd chattering: bubbles pop over its figures, the children of its object, every half second or so.
class EmoteRandomizer : public Component {
public:
    static constexpr float minDelay = 0.35f, maxDelay = 0.75f;

    void Bind(Fields& f) override;
    void Update() override;

    std::array<Stopwatch, 6> emoteTimers;
    int emotePerInterval = 1;
    Vec3 emoteOffset{0, 2.25f, 0};
    std::vector<EmoteType> validEmotes{EmoteType::Alert, EmoteType::AwwYis, EmoteType::Laugh, EmoteType::Hum,
                                       EmoteType::OMG,   EmoteType::Woo,    EmoteType::Heart};

private:
    void HandleTimer(Stopwatch& timer);
};
