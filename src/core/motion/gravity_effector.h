#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Body;
class Collider;
class Fields;
class SceneObject;

// Pulls the actors and projectiles that touch its trigger towards itself, until they escape. Bosses and chests stay
// put.
class GravityEffector : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void FixedUpdate() override;
    void LateUpdate() override;

    float pullForce = 10;  // The speed added in each physics step.
    float maxForce = 99;   // The speed that it pulls up to.
    float escapeRadius = 5;
    Ref<Collider> collider;
    std::vector<Ref<SceneObject>> ignoreList;
    std::vector<Ref<Body>> rbList;  // Those being pulled.
};
