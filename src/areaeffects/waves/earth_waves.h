#pragma once

#include "areaeffects/waves/wave.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class EarthFloorSpike;
class Entity;
class Fields;
class Template;

// The spikes of a wave, quiet: they only burst out and strike, and go with their wave.
void QuietSpikes(Wave& wave, std::vector<Ref<EarthFloorSpike>>& spikes);

// The earth zone enemy's burst: a line of spikes that run straight out.
class SpikeWave : public Wave {
public:
    static const ::Template* Template();

    void Start() override;
    void FixedUpdate() override;

    std::vector<Ref<EarthFloorSpike>> earthFloorSpikes;

protected:
    void ActivateWave() override;
};

// A vine that springs from the floor and holds the first one that it touches where it stands, until it withers.
class VineTrap : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void EntityEventHandler(Entity* entity);
    void DestroyVine();
    // Its spawn clip calls it.
    void EmitSpawnEffect();

    bool useLifeTime = false;
    float lifeTime = 3;
    bool markedForDestroy = false;
    Ref<Entity> rootedEntity;

private:
    Ref<Animator> anim;
    Ref<Attack> attack;
    Vec2 movePos;
    bool holding = false;
    int lifeStopwatchID = noTimer;
};

// A row of vine traps that grows along `moveVector`; each withers when its column goes.
class VineWave : public Wave {
public:
    static const ::Template* Template();

    void Start() override;

    std::vector<Ref<VineTrap>> vineTraps;

protected:
    void DestroyColumn(int index) override;
};
