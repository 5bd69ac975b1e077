#pragma once

#include "core/entity/entity.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "fx/elements/earth_effects.h"

class Fields;
class Template;
class ThrownItem;

// A figure of rock that rises out of the floor, leaps onto its landing point and strikes there, stands beside the
// players a while and bursts into rubble. An empowered one leaps once more on the spot and lands in a burst of earth.
// Its creator sets it up before its first frame:
//
//     const auto piece = Instantiate<ChessPiece>(ChessPiece::Template(), {.position = spot});
//     piece->landingPosition = spot + aim * 3;
//     piece->skillCategory = player->skillCategory;
//     piece->attack->SetAttackInfo(player->skillCategory, skillID, 1);
class ChessPiece : public Entity {
public:
    class SpawnState;
    class JumpState;
    class IdleState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    virtual void InitFSM();
    // Its hurt box and strike come and go together; the feet are off either way until the leap lands.
    void ToggleColliders(bool status);
    void ToggleLayers(bool) {}

    // -- Set by the creator

    float spawnDelay = 0.25f;
    bool startRight = true, endRight = true;
    Vec2 landingPosition;
    bool isEmpowered = false;

    // -- Set by the template

    float destroyDelay = 2;
    float jumpDelay = 0.15f;

    // -- State

    RockDebrisType debrisType = RockDebrisType::Light;
    Ref<ThrownItem> thrownItem;
    bool empoweredJump = false;
};
