#pragma once

#include <array>

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Fields;
class LightningBoss;
class SceneObject;
class Sprite;
class SpriteRenderer;
class Template;

// Four brass posts that slide out from a centre to the corners of a square, warn along its sides, and strike them
// with the lightning boss's streams after a delay. Without a boss the posts move and flash but strike nothing.
//
//     const auto box = Instantiate<ShockBox>(ShockBox::Template(), {.position = centre});
//     box->Initialize(boss, skillID, 6, 7, 0.6f, 0.5f);
class ShockBox : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // `range` is half the side of the square.
    void Initialize(LightningBoss* boss, std::string_view id, float range, int count, float givenMoveTime,
                    float givenDelayTime);
    void CreateWarning(Vec2 start, Vec2 end) const;
    void CreateStream(Vec2 start, Vec2 end) const;

    std::array<Ref<SceneObject>, 4> transArr;
    std::array<Ref<SpriteRenderer>, 4> spriteArr;
    const Sprite* shockSprite = nullptr;
    Vec2 centerPosition;
    // Top left, top right, bottom right, bottom left.
    std::array<Vec2, 4> cornerArr;
    Ref<LightningBoss> parentBoss;
    std::string skillID;
    float hitRange = 1;
    int hitCount = 1;
    float moveTime = 0.35f, delayTime = 0;
    float moveLerpValue = 0;
    bool moveCompleted = false, destroyQueued = false;

private:
    int moveStopwatchID = noTimer, delayStopwatchID = noTimer;
};
