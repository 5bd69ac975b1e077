#pragma once

#include "core/spawning.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"

// What the enemies of the air family share.

// The whirl that turns every blow aside while it lasts, raised about a body and following it until it is stopped.
struct EvadeWhirl {
    static const ::Template* Template() { return ::Template::Find("Effects/Air/WindDefense"); }

    static Ref<ParticleEffect> Raise(SceneObject& body) {
        const auto ward = Spawning::MakeCopy<ParticleEffect>(Template(), &body, body.Position());
        if (!ward) return nullptr;
        ward->Emit({30, body.Position()});
        ward->Play({.followTransform = &body});
        return ward;
    }
};
