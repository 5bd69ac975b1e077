#pragma once

#include "enemies/enemy.h"
#include "engine/base/ref.h"

class Fields;
class ParticleSystem;
class SceneObject;

// A slime that hops at its target and, above the lowest difficulty, splits into small ones when it dies.
class Blob : public Enemy {
public:
    class BlobIdleState;
    class BlobAttackState;
    class BlobDeadState;

    void Bind(Fields& f) override;
    void Awake() override;
    void InitComponents() override;
    void Start() override;

    // Its creator may set these until its first frame.
    bool divide = false;
    bool childrenDropLoot = true;
    bool isMini = false;

    Ref<ParticleSystem> auraEmitter;
    Ref<SceneObject> spriteTrans;

protected:
    void InitFSM() override;
    void InitAudio() override;
};
