#pragma once

// What the enemies of the air family share.

#include "attacks/attack_kit.h"
#include "enemies/enemies.h"

// The whirl that turns every blow aside while it lasts, raised about a body and following it until it is stopped.
struct EvadeWhirl {
    static const ::Template* Template() { return ::Template::Find("Effects/Air/WindDefense"); }

    static Ref<ParticleEffect> Raise(SceneObject& body) {
        const auto ward = Globals::ChaosInst<ParticleEffect>(Template(), &body, body.Position());
        if (!ward) return nullptr;
        ward->Emit({30, body.Position()});
        ward->Play({.followTransform = &body});
        return ward;
    }
};
