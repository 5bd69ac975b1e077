/*
 * Shows the circles under spells, lent in turn from a pool that is made on first use and outlives
 * scene loads. Spawn picks a circle and Activate sets it up. Update then follows the owner and
 * watches for its end or that of the cast time. Closing has two steps: Reset drops the owner and
 * the timer and plays "Idle", and Hide switches the object off once that clip has played. A circle
 * with `autoSpin` starts itself and is left alone by Update.
 */
#include "fx/markers/casting_circle.h"

#include "core/animation/animation_tools.h"
#include "core/pools/players_effects.h"
#include "core/timers/timer_service.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

REGISTER_COMPONENT(CastingCircle);
REGISTER_COMPONENT(CastingCirclePool);

void CastingCircle::Bind(Fields& f) {
    f("autoSpin", autoSpin)("autoSpinColor", autoSpinColor)("autoSpinSpeed", autoSpinSpeed);
    f.Method("ResetAnimSpeed", this, &CastingCircle::ResetAnimSpeed);
}

void CastingCircle::Awake() {
    anim = Get<Animator>();
    // The images and the animator must be found before Reset, which uses both.
    castingCircleImages = Find("CastingCircleCanvas")->GetAllInChildren<SpriteRenderer>();
    if (!autoSpin) Reset(true);
}

void CastingCircle::Start() {
    if (!autoSpin) return;
    Activate("Spin", Position(), {.disableWithParent = false, .color = autoSpinColor});
    anim->SetSpeed(autoSpinSpeed);
}

void CastingCircle::Activate(std::string_view animName, Vec2 spawnPos, const CircleOptions& options) {
    Object().SetActive(true);
    disableOnNextFrame = false;
    disableWithParent = options.disableWithParent;
    trackParent = options.trackParent;
    parentObject = options.parentObj;
    useCastTime = options.useCastTime;
    castStopwatchID = useCastTime ? TimerService::Begin(options.castTime) : noTimer;

    const float x = options.unitSizeX, y = options.unitSizeY;
    // A size of 3 alone gives a scale of 3 / 4 = 0.75 both ways. With neither size the scale of
    // the last use stays, so Spawn fills in a width first.
    if (x > 0 || y > 0) SetUnitSize(x > 0 ? x : y, y > 0 ? y : x);
    SetColor(options.color);
    // A foe's circle says where a blow will land, and reads above every effect; a player's lies under its own flames.
    const std::string_view layer = PlayersEffects::Standing() ? "TargetLineGround" : "Warning";
    for (SpriteRenderer* image : castingCircleImages) image->SetSortingLayer(layer);
    SetPosition(spawnPos);
    // Turning the picture inside the scaled object keeps an oval level, and quarter turns keep it crisp.
    Find("CastingCircleCanvas")->SetLocalAngle(90 * static_cast<float>(Random::Looks().Range(0, 4)));
    anim->Play(animName, 0);
    // A draw time of 2 plays the clip at half speed. The test also takes in "DrawInsideOut"; other
    // clips run at speed 1 whatever the draw time.
    anim->SetSpeed(Contains(animName, "Draw") && options.drawTime > 0 ? 1 / options.drawTime : 1);
}

void CastingCircle::SetColor(std::optional<Color> color) {
    if (!color) return;
    for (SpriteRenderer* image : castingCircleImages) image->color = color->WithAlpha(image->color.a);
}

void CastingCircle::ResetAnimSpeed() { anim->SetSpeed(1); }

void CastingCircle::Reset(bool disableImmediately) {
    parentObject = nullptr;
    disableWithParent = disableOnNextFrame = true;
    useCastTime = trackParent = false;
    TimerService::Stop(std::exchange(castStopwatchID, noTimer));
    ResetAnimSpeed();
    anim->Play("Idle");
    if (disableImmediately) Hide();
}

void CastingCircle::Hide() {
    disableOnNextFrame = false;
    // Activate leaves the colour alone when it is given none, so the tint of the last use has to
    // be undone here.
    SetColor(defaultColor);
    Object().SetActive(false);
}

void CastingCircle::Update() {
    if (autoSpin) return;
    if (disableOnNextFrame && AnimPlayed(anim)) return Hide();
    const bool ownerIsGone = disableWithParent && !(parentObject && parentObject->IsActive());
    // Reset clears the owner, so the line below does not move a circle that has just begun to
    // close.
    if (ownerIsGone || (useCastTime && TimerService::Check(castStopwatchID))) Reset();
    if (trackParent && parentObject) SetPosition(parentObject->Position());
}

Ref<CastingCirclePool> CastingCirclePool::Instance() {
    return instance ? instance : Instantiate<CastingCirclePool>("Effects/CastingCirclePool");
}

void CastingCirclePool::Awake() {
    // A second pool removes itself before it makes any circles, and the first stays the shared
    // one.
    if (instance) return DestroyObject();
    instance = this;
    Object().SurviveLoads();
    for (int i = 0; i < castingCircleCount; ++i)
        castingCircles.push_back(Instantiate<CastingCircle>("Effects/CastingCircle", {.parent = &Object()}));
}

Ref<CastingCircle> CastingCirclePool::Spawn(std::string_view animName, Vec2 spawnPos, CircleOptions options) {
    CastingCirclePool& pool = *Instance();
    // The index wraps, 24 going to 0, and a circle still in use is taken over when its turn comes
    // round.
    pool.castingCircleIndex = (pool.castingCircleIndex + 1) % pool.castingCircles.size();
    const Ref<CastingCircle> circle = pool.castingCircles[pool.castingCircleIndex];
    if (options.unitSizeX == 0 && options.unitSizeY == 0) options.unitSizeX = CastingCircle::defaultUnitScale.x;
    circle->Activate(animName, spawnPos, options);
    return circle;
}

void CastingCirclePool::Release(Ref<CastingCircle>& circle, const SceneObject& owner) {
    // A circle spawned without `parentObj` matches no owner here, so it is forgotten but not
    // closed.
    if (circle && circle->parentObject == &owner) circle->Reset();
    circle = nullptr;
}
