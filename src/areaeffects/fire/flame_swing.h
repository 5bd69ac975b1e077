#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

class Attack;
class Fields;

// The arc of fire of one of the Fire boss's kicks. Its clip switches the hit box and removes it.
class FlameSwing : public Component {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/FlameSwing"); }

    void Bind(Fields& f) override;

    Ref<Attack> attack;
};
