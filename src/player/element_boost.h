#pragma once

#include "core/element_type.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A burst of motes in an element's colour, which marks an attacker that is powering up.
class ElementBoostManager : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

    // An element without a colour, Neutral among them, shows nothing.
    void StartEmpowerEffect(ElementType element);

    Ref<SceneObject> followTrans;

private:
    Ref<ParticleSystem> particleSys;
};
