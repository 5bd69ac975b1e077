#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A block of ice that shuts its caster in for a moment, following it, and then shatters in a burst of ice.
class FrostBlock : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Follows the object for the lifetime, and then bursts with that skill in that radius.
    void Init(SceneObject* givenTrans, float givenLifeTime, std::string_view givenCategory, std::string_view givenID,
              int givenLevel, float givenRadius);
    void StopFollow() { followTrans = nullptr; }

    Ref<Animator> anim;
    Ref<ParticleSystem> blastSys;
    Ref<SceneObject> followTrans;
    float lifeTime = 1;
    bool destroyQueued = false;
    std::string skillCat, skillID;
    int skillLvl = 1;
    float burstRadius = 2;

private:
    void Shatter();

    int lifeStopwatchID = -1;
};
