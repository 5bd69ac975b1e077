#pragma once

#include "core/element_type.h"
#include "engine/engine.h"

class Animator;

// A boss beaten in this run, come to the ending as a guest: a figure that plays its clips when the ending says, in the
// colours of its element.
class BossNpc : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    void Play(std::string_view clip, float normalizedTime = 0) const;

    ElementType element = ElementType::Neutral;
    std::string idleClip;  // What it plays while it stands by.
    Ref<Animator> anim;
};
