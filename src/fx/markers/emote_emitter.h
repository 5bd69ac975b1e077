#pragma once

#include "core/util/particle_settings.h"
#include "engine/base/named_enum.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"
#include "fx/particles/particle_effect.h"  // IWYU pragma: keep (a default EmitOptions)

class Template;

NAMED_ENUM(EmoteType, EvilLaugh, AwwYis, Alert, Laugh, Hmm, Aaahh, Hum, Urgh, OMG, No, None, Woo, Heart, Correct,
           Wrong);

// Speech bubbles. Each is the effect on the child that has the emote's name. A bubble stays where it popped, so the
// pooled emitter serves every speaker at once; one that an owner carries keeps its bubbles over it with `OverOwner`.
class EmoteEmitter : public Component {
public:
    static const ::Template* Template();
    // The look given, its bubbles living in the emitter's own space, so that they move with the owner that it rides on.
    static constexpr ParticleSystemOverride OverOwner(ParticleSystemOverride look = {}) {
        look.simulationSpace = SimulationSpace::Local;
        return look;
    }

    virtual void Emit(EmoteType emoteType, const EmitOptions& options = {});
};
