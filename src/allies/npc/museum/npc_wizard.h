#pragma once

#include "core/entity/entity.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Routine;
class SceneObject;

// A caster of the museum who practises the player's moves, steered by its routines instead of a stick: one dashes to
// and fro, the other walks to its mark and throws fire arcs down the hall.
class NpcWizard : public Entity {
public:
    class IdleState;
    class RunState;
    class RunToTargetState;
    class NpcDashState;
    class NpcSlideState;
    class ShootProjectileState;
    class ShootFireArcState;

    // Where the fire caster stands, in the museum's coordinates.
    static constexpr Vec2 startPosition{48, -37}, startPositionOffset{49, -37}, shootPosition{52, -37};
    static constexpr Vec2 shootVector{1, 0};
    static constexpr float waitForShotDelay = 0.15f;

    void Start() override;
    void FixedUpdate() override;

    void InitFSM();
    Routine MoveToPosition(Vec2 targetVec);
    Routine ArcanaPracticeLoop();
    Routine DashPracticeLoop();

    Vec2 inputVector;
    Vec2 targetVector;
    bool movingToPosition = false;
    bool forehandAnim = true;
    Ref<SceneObject> attackOriginTrans;

private:
    // Walks there, and comes back when it has arrived.
    Routine WalkTo(Vec2 target);
    Routine Dash(Vec2 direction, float delay);
};
