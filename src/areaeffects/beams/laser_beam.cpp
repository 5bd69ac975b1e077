/*
 * Runs a one-shot laser: it shows its warning colour from Start, then blasts on a call to Blast or
 * when the timer begun by AutoBlast, polled in Update, runs out. Blast and Reset share
 * blastCalled, so whichever comes first decides how the beam ends and the other does nothing.
 */
#include "areaeffects/beams/laser_beam.h"
#include "core/combat/attack.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* LaserBeam::Template() { return ::Template::Find("AreaEffects/LaserBeam"); }

REGISTER_COMPONENT(LaserBeam);

void LaserBeam::Bind(Fields& f) {
    f("sprite", sprite)("warningColor", warningColor);
    f.Method("Blast", this, &LaserBeam::Blast);
}

void LaserBeam::Awake() {
    anim = Get<Animator>();
    attack = Find<Attack>("AttackBox");
    if (!sprite) sprite = Find<SpriteRenderer>("Sprite");
}

void LaserBeam::Start() {
    if (sprite) sprite->color = warningColor;
    Sounds::PlayAt("LaserOrbWindup", Position());
}

void LaserBeam::Update() {
    if (parentTrans) SetPosition(parentTrans->Position());
    // autoBlast keeps the timer from being read while autoStopwatchID still holds noTimer.
    if (autoBlast && !blastCalled && TimerService::Check(autoStopwatchID)) Blast();
}

void LaserBeam::Blast() {
    if (std::exchange(blastCalled, true)) return;
    if (anim) anim->Play("Shoot", 0);
    if (sprite) {
        sprite->color = Color::White;
        sprite->SetSortingLayer("Effect");
    }
    Sounds::PlayAt("LaserOrbShoot", Position());
    ShakeCamera(0.25f);
    DestroyObject(0.25f);
}

void LaserBeam::AutoBlast(float time) {
    autoBlast = true;
    autoStopwatchID = TimerService::Begin(time);
}

void LaserBeam::Reset() {
    // Setting the flag here also keeps a pending automatic blast from going off if Update runs
    // again before the object is gone.
    if (std::exchange(blastCalled, true)) return;
    DestroyObject();
}
