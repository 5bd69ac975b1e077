#pragma once

#include <cstdint>

#include "core/entity/component_base.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class Entity;
class Fields;
class SceneObject;

// Watches an actor's feet, and sends it to its "Fall" state when it is over a pit and not fast enough to cross.
class Fall : public ComponentBase {
public:
    // Speed 20.
    static constexpr float minSqrVelocityToNotFall = 400;

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    bool IsAirborne() const;
    bool CheckOnPit() const;
    // Whether its Update would only note again where it stands, whatever the actor's state and speed, for as long as it
    // stays there and the pits stay as they are: an actor that is no player, on firm ground, with no walk over a pit
    // begun.
    bool StandsFirm() const;
    // Whether it is over a pit and nothing lets it stay there.
    bool CheckForFall() const;
    void TransitionToFall();

    // What each frame's Update reads lies first, beside the component's own fields.
    // The collider tested against the pits: the pit-blocking one or, for an actor without one, its floor contact's.
    Ref<Collider> fallCol;
    bool disableFallTransition = false;

private:
    bool ignoreFallStarted = false;
    // Whether the collider's centre lay over a pit when last tested, there and with the pits' changes then: most
    // actors stand still for a while over pits that stay as they were. It is tested again once it has moved by a bit or
    // a pit has come, gone, moved or changed its shape.
    struct Underfoot {
        uint64_t at = 0;
        uint64_t changes = ~uint64_t{0};  // Never the pits'.
        bool onPit = false;
    };
    mutable Underfoot underfoot;
    // A disc round a place where it stood that no pit reached, with the pits' changes then: a point well inside it lies
    // over no pit, which an actor that walks about in the open knows without asking. Near pits, where no such disc is
    // found, it is sought again only once the actor has gone half the disc's width from where it was last sought.
    struct ClearDisc {
        Vec2 around, sought;
        uint64_t changes = ~uint64_t{0}, soughtChanges = ~uint64_t{0};
    };
    mutable ClearDisc clear;
    bool OverPit(Vec2 point, uint64_t changes) const;
    bool BeyondFloor(Vec2 point) const;

public:
    // Where it last stood on firm ground.
    Vec2 preFallPos;
    Ref<Entity> selfPlayer;  // The owner, if it is a player, whose display shows how long such a walk has left.

    Ref<SceneObject> floorContact;  // The actor's feet.
    // Walks over pits: for good or, with `hasIgnorePitsItem`, for `ignoreFallDuration` at a time.
    BoolVarStat ignoreFall;
    bool hasIgnorePitsItem = false;
    float ignoreFallDuration = 2;

private:
    bool IsReady() const { return fallCol != nullptr && ParentFSM() != nullptr; }
    void WalkOnAir();
    void EndWalkOnAir();
    void RecordSafePosition();

    int ignoreFallStopwatchID = noTimer;
};
