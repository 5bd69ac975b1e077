#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Collider;
class NegateProjectiles;
class Projectile;
class SceneObject;
class Template;

// A ward of frost that rides on its holder's hurt box and ends the hostile projectiles that fly into it, breaking
// each into splinters of ice. It lasts until its holder goes, or until `Destroy`.
//
//     const auto ward = Instantiate<ProjectileNegateShield>(ProjectileNegateShield::Template(), {.parent = ...});
//     ward->Initialize(player.skillCategory, player.hurtBoxTransform.Get());
class ProjectileNegateShield : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void Initialize(std::string_view skillCategory, SceneObject* toFollow);
    void Destroy();

    Ref<NegateProjectiles> negateScript;
    Ref<SceneObject> followTrans;
    bool destroyQueued = false;

private:
    void OnNegate(Collider& other, Projectile& projectile);
};
