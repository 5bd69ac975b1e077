#pragma once

#include "engine/base/named_enum.h"
#include "engine/scene/component.h"
#include "fx/particles/particle_effect.h"  // IWYU pragma: keep (a default EmitOptions)

class Template;

NAMED_ENUM(EmoteType, EvilLaugh, AwwYis, Alert, Laugh, Hmm, Aaahh, Hum, Urgh, OMG, No, None, Woo, Heart, Correct,
           Wrong);

// Speech bubbles. Each is the effect on the child that has the emote's name.
class EmoteEmitter : public Component {
public:
    static const ::Template* Template();

    virtual void Emit(EmoteType emoteType, const EmitOptions& options = {});
};
