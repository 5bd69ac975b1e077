#pragma once

#include "allies/minions/basic_minion.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/scene_object.h"

class Fields;
class ParticleEffect;
class Template;

// A sprite of living lightning with a glowing core: it closes on its foe, stops, and looses a stream of lightning
// from its core along the line to it, springing back after. On the enemies' side it shows the line first.
class LightningMinion : public BasicMinion {
public:
    class LightningMinionAttackState;
    class LightningMinionDeadState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void PlaySpawnEffect(Vec2 position) override;
    void FireLightningStream(Vec2 start, Vec2 end);
    void CreateLightningWarning(Vec2 start, Vec2 end) const;
    Vec2 CorePosition() const { return coreTrans ? coreTrans->Position() : HurtBoxPosition(); }

    int atkCount = 6;
    float atkInterval = 0.1f;
    float atkWindTime = 0.35f, atkExitTime = 1;
    Ref<ParticleEffect> lightningEmitter;
    Ref<SceneObject> coreTrans;

protected:
    void InitFSM() override;
};
