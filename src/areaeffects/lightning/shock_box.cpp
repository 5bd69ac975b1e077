/*
 * Moves four posts to the corners of a square, then has the boss warn along the sides and strike
 * them. FixedUpdate goes through three phases: sliding, waiting and striking, with moveCompleted
 * and destroyQueued marking the changes. Initialize has to run before Start, which begins the
 * slide with its moveTime. Posts, sprites and corners are matched by index.
 */
#include "areaeffects/lightning/shock_box.h"

#include "bosses/lightning/lightning_boss.h"
#include "core/geometry.h"
#include "core/timers/timer_service.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"

const ::Template* ShockBox::Template() { return ::Template::Find("AreaEffects/ShockBox"); }

REGISTER_COMPONENT(ShockBox);

namespace {
constexpr float warningTime = 0.25f, streamInterval = 0.1f, streamWidth = 0.375f;
}  // namespace

void ShockBox::Bind(Fields& f) {
    static constexpr std::array<std::string_view, 4> posts{"post0", "post1", "post2", "post3"},
        postSprites{"postSprite0", "postSprite1", "postSprite2", "postSprite3"};
    for (size_t i = 0; i < transArr.size(); ++i) f(posts[i], transArr[i])(postSprites[i], spriteArr[i]);
    f("shockSprite", shockSprite);
}

void ShockBox::Initialize(LightningBoss* boss, std::string_view id, float range, int count, float givenMoveTime,
                          float givenDelayTime) {
    parentBoss = boss;
    skillID = id;
    hitRange = range;
    hitCount = count;
    moveTime = givenMoveTime;
    delayTime = givenDelayTime;
    // The object has to be in place already, as the corners are worked out once from here. A
    // centre of (0, 0) and a range of 6 give (-6, 6), (6, 6), (6, -6) and (-6, -6), so each side
    // is 12 long. Their order round the square matters, since neighbours in the array are joined
    // as sides.
    centerPosition = Position();
    const float r = hitRange;
    cornerArr = {centerPosition + Vec2(-r, r), centerPosition + Vec2(r, r), centerPosition + Vec2(r, -r),
                 centerPosition + Vec2(-r, -r)};
}

void ShockBox::Start() { moveStopwatchID = TimerService::Begin(moveTime); }

void ShockBox::FixedUpdate() {
    if (destroyQueued) return;
    if (!moveCompleted) {
        moveLerpValue = Geometry::GetSmoothLerpValue(Math::Clamp01(TimerService::GetTimePercentage(moveStopwatchID)));
        for (size_t i = 0; i < transArr.size(); ++i)
            if (transArr[i])
                transArr[i]->SetPosition(centerPosition +
                                         (cornerArr[i] - centerPosition) * Math::Clamp01(moveLerpValue));
        // The posts have been set on their corners by the time this lets the phase change. The
        // return further down means that even a delayTime of 0 leaves the strike to a later step.
        if (moveLerpValue < 1) return;
        moveCompleted = true;
        delayStopwatchID = TimerService::Begin(delayTime);
        Sounds::PlayAt("IonSpike", Position(), 0.9f);
        // The modulo closes the square: the last side runs from corner 3 back to corner 0.
        for (size_t i = 0; i < cornerArr.size(); ++i)
            CreateWarning(cornerArr[i], cornerArr[(i + 1) % cornerArr.size()]);
        return;
    }
    if (!TimerService::Check(delayStopwatchID)) return;
    for (size_t i = 0; i < cornerArr.size(); ++i) {
        CreateStream(cornerArr[i], cornerArr[(i + 1) % cornerArr.size()]);
        if (spriteArr[i] && shockSprite) spriteArr[i]->sprite = shockSprite;
        // A missing post falls back to its corner, so the sparks still appear there.
        const Vec2 post = transArr[i] ? transArr[i]->Position() : cornerArr[i];
        EmitEffect("LightningHitEffect", {3, post + Vec2::Up});
        EmitEffect("LightningAuraEffect", {2, post + Vec2::Up});
    }
    ShakeCamera(0.25f);
    destroyQueued = true;
    // The box outlasts its streams a little: 7 hits keep it for 0.875 seconds, against 0.7 at the
    // stream interval of 0.1.
    Object().Destroy(static_cast<float>(hitCount) * 0.125f);
}

// The posts break apart as the box goes.
void ShockBox::OnDestroy() {
    for (const Ref<SceneObject>& post : transArr) {
        if (!post) continue;
        EmitEffect("MetalDebrisEmitter", {5, post->Position(), ParticleEffectOverrides::StartSpeed1});
        EmitEffect("MetalSparkEmitter", {8, post->Position()});
    }
}

void ShockBox::CreateWarning(Vec2 start, Vec2 end) const {
    // The boss is optional, so both helpers do nothing without one.
    if (parentBoss) parentBoss->CreateWarning(start, end, warningTime);
}

void ShockBox::CreateStream(Vec2 start, Vec2 end) const {
    if (parentBoss) parentBoss->CreateStream(skillID, start, end, hitCount, streamInterval, streamWidth, 1);
}
