#pragma once

#include "attacks/made_draws.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Fields;
class SpriteRenderer;
class Template;
struct Vec2;

// Scattered embers that go off one by one, tossing whoever stands among them, and then all together.
class FlakField : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void Disable();

    Ref<Attack> attack;
    MadeDraws draws;  // Which way each blast pushes.
    float atkRadius = 2;
    int maxHitCount = 5;  // At most one for each of `flakSprites`.
    float hitInterval = 0.125f;
    bool isEmpowered = false;
    bool destroyQueued = false;

private:
    static void PlayFX(Vec2 position);

    void OnColHit();
    void Detonate();

    std::vector<Ref<SpriteRenderer>> flakSprites;
    int hitStopwatchID = noTimer;
    int hitIndex = 0;
};
