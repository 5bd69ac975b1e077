#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Fields;
class Template;

// The arc of fire of one of the Fire boss's kicks. Its clip switches the hit box and removes it.
class FlameSwing : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;

    Ref<Attack> attack;
};
