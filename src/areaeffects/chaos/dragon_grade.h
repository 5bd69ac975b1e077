#pragma once

#include "core/directions.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class AudioSource;
class Fields;
class ParticleSystem;
class Template;

// A dragon of chaos that dives from the sky onto a point; where it lands it leaves a pillar, a storm and a blast of
// chaos. Its clip calls Impact as it meets the floor.
class DragonGrade : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    // Which way it dives, and the skill and push of its blast.
    void Init(FacingDirection direction, std::string_view category, std::string_view id, Vec2 knockback);
    void Impact();
    void CreatePillar() const;
    void CreateCircle() const;
    void CreateExplosion() const;

    Ref<Animator> anim;
    std::string animStr = "Drop";
    std::string skillCat, skillID;
    Vec2 kbVec;
    Ref<ParticleSystem> lightningEffect, chaosEffect, chaosBodyEffect;
    bool resetQueued = false;
    Vec2 currentPosition;

private:
    Ref<AudioSource> diveAudio;
};
