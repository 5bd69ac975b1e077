#pragma once

#include "allies/minions/basic_minion.h"
#include "core/entity/target_info.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

class Fields;
class LaserBeam;
class Sprite;
class Template;

// A shard of the void round a dark core: it closes on its foe and fires a short laser beam at it, kicked back by the
// shot. Called as the caster's signature it is a slow crowned monolith that never walks to a foe, and instead fires
// volleys of beams from where it stands at the foes around its owner.
class ChaosMinion : public BasicMinion {
public:
    class ChaosMinionIdleState;
    class ChaosMinionAttackState;
    class ChaosMinionDeadState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void PlaySpawnEffect(Vec2 position) override;
    virtual Ref<LaserBeam> CreateLaserBeam(Vec2 position, Vec2 vector);
    // The hostiles near its owner, in any line of sight.
    ObjectList GetTargetsInRange() const;
    Vec2 CorePosition() const { return coreTrans ? coreTrans->Position() : HurtBoxPosition(); }

    Ref<SceneObject> coreTrans;
    const Sprite* baseSprite = nullptr;
    const Sprite* ultSprite = nullptr;
    Ref<SceneObject> ultVisualObj, auraObj, auraLargeObj;

protected:
    void InitFSM() override;
};
