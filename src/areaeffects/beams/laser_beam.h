#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Fields;
class SceneObject;
class SpriteRenderer;
class Template;

// A straight laser that glows in its warning colour along the line it will strike, then blasts once when told, or by
// itself after a delay, and is gone a quarter of a second later. Its "Shoot" clip opens the hit box for the blast.
//
//     const auto beam = Spawning::MakeCopy<LaserBeam>(LaserBeam::Template(), nullptr, origin, aimRotation);
//     beam->attack->SetAttackInfo(skillCategory, skillID);
//     beam->AutoBlast(0.35f);
class LaserBeam : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void Blast();
    void AutoBlast(float time);
    // Takes the beam away unblasted; a beam that has blasted finishes.
    void Reset();

    Ref<Animator> anim;
    Ref<SpriteRenderer> sprite;
    Ref<Attack> attack;
    Ref<SceneObject> parentTrans;
    Color warningColor{0.8f, 0, 0, 1};
    int autoStopwatchID = noTimer;
    bool autoBlast = false, blastCalled = false;
};
