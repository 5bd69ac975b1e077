#pragma once

#include "allies/npc/npc.h"
#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/layer.h"

class Collider;
class FSM;
class Fields;
class Movement;
class ParticleEffect;
class Template;

// The enchanted broom of the player's room. It stands a moment, then sweeps off in a free direction, humming notes,
// until its time is up or something stands in its way. It keeps to itself: nobody it brushes past is drawn into a
// talk, and while a player is bound to it, it waits. It is only dressing, so its whims draw on the generator of looks
// and each device's broom goes its own way.
class BroomNpc : public Npc {
public:
    class BroomIdleState;
    class BroomRoamState;
    class BroomSpeakingState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider&) override {}

    virtual void InitComponents();
    virtual void InitFSM();
    // A puff of dust from the bristles, to its left (1) or right; its sweeping clip calls it.
    void EmitDust(float left);

    Shared<FSM> fsm;
    Vec2 sweepDirOverride;  // when set, it always sweeps this way
    LayerMask collisionLayerMask;
    Ref<Movement> movement;
    std::string currentStateName;
};

class BroomNpc::BroomIdleState : public State<BroomNpc> {
public:
    using State::State;
    void OnEnter() override;
    void Update() override;

    StateTimer idleTimer{*this};
};

class BroomNpc::BroomRoamState : public State<BroomNpc> {
public:
    using State::State;
    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;

    Ref<ParticleEffect> musicNoteEmitter;
    StateTimer roamTimer{*this};
    Vec2 moveVector;
    float animSpeed = 1;
};

// Kept for a talk that some scene may start; nothing enters it.
class BroomNpc::BroomSpeakingState : public State<BroomNpc> {
public:
    using State::State;
};
