#pragma once

#include "core/entity/entity.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class CastBar;
class Fields;
class Light;
class Player;
class SpriteRenderer;
class Template;

// A copy of its caster in the caster's colours that dashes off along the caster's aim, then stands with a dimming
// light and a bar of its time until that runs out or it is struck down. While it stands it is one of the game's allies
// and of its caster's summons, so that foes go for it.
//
//     const auto decoy = Instantiate<DecoyDash>(decoyTemplate, {.position = player->Position() + aim});
//     decoy->parentPlayer = player;
//     decoy->dashVector = aim;
//     decoy->summonDuration = 3;
class DecoyDash : public Entity {
public:
    class IdleState;
    class DashState;
    class DeadState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void InitFSM();
    // Leaves the lists, and takes its bar with it.
    void DestroyDecoy();

    // -- Set by the creator

    Ref<Player> parentPlayer;
    float summonDuration = 3;
    Vec2 dashVector;
    float paletteIndex = 0;

    // -- State

    int durationStopwatchID = noTimer;
    int lifeStopwatchID = noTimer;  // Twice its duration, whatever happens.
    Ref<Light> light;
    Ref<SpriteRenderer> sprite;
    Ref<CastBar> durationBar;
};
