#pragma once

#include "attacks/made_draws.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Collider;
class Fields;
class Projectile;
class SceneObject;

// Sits on the trigger of a shield, wall, swing or burst, and ends the hostile projectiles that enter it or, with
// `reflect`, turns them round and takes them over. It acts only while it is enabled.
class NegateProjectiles : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // Fixes `givenNormal` if that is still zero.
    Vec2 GetReflectedMoveVector(const Projectile& incoming);

    // Its side. Left empty, it is that of the attack beside it.
    std::string skillCategory;
    // Its owner, whose own shots pass, and who becomes the thrower of reflected ones.
    Ref<SceneObject> parentObject;
    Ref<Animator> parentAnim;  // For owners to keep.

    bool reflect = false;
    float reflectChance = 1;  // What is not reflected passes untouched.
    float damageModifier = 1;
    Vec2 givenNormal;

    Ref<Attack> attack;
    MadeDraws draws;  // Which projectiles it turns round.
    bool initialized = false;

    // (negator, the projectile's collider, projectile, the negator's category)
    using GlobalEvent = Event<NegateProjectiles&, Collider&, Projectile&, const std::string&>;
    static inline GlobalEvent globalNegateEventHandlers;
    static inline GlobalEvent globalReflectEventHandlers;
    Event<Collider&, Projectile&> negateEventHandlers;
    // For every projectile that it acts on, reflected or not, and before it does.
    Event<NegateProjectiles&, Collider&> reflectEventHandlers;

private:
    bool ActsOn(const Projectile& incoming) const;
    void Reflect(Collider& other, Projectile& incoming);
    void Negate(Collider& other, Projectile& incoming);
};
