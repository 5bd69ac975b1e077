#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class CircleCollider;
class Fields;
class SceneObject;
class ShockLine;
class SpriteRenderer;
class Template;

// A blade of lightning thrown out that, at the end of its flight, splits into two mirrored blades curving home on
// either side of the thrower. On the way back they burst now and then, and a bar of lightning stands between them.
class ShockBoomerang : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Where it flies home to, and whether it is the blade that was thrown.
    void Init(const Ref<SceneObject>& givenTrans, bool givenEmp, bool givenPrim);
    void CreatePartnerBoom();
    void SetReboundVars();

    Ref<CircleCollider> attackCol;
    Ref<SpriteRenderer> topSprite, botSprite;
    Ref<SceneObject> otherTrans;
    Ref<SceneObject> parentTrans;
    Vec2 retVector;
    float retLerpValue = 0;
    Ref<ShockLine> currentShockLine;
    int streamHitCount = 8;
    bool createBurst = false;
    bool isEmpowered = false, isPrimary = false;

private:
    Stopwatch retStopwatch{0.75f}, atkStopwatch{0.15f};
};
