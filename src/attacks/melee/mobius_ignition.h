#pragma once

#include <array>

#include "attacks/melee/melee_attack_object.h"
#include "core/timers/stopwatch.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Entity;
class Movement;
class SceneObject;
class Template;

// A fire swing that adds only a small explosion where it starts, and no start sound.
class MobiusIgnition : public MeleeAttackObject {
public:
    static const ::Template* Template();

    void Start() override;
};

// A mark that rides on a foe struck by the ignition's swing. Each hit within three and a half seconds of the last
// stacks it a level higher, to three, and strikes with the skill's next level; each orb that circles the foe is a
// level. Left alone, it falls a level every three and a half seconds and goes below the second.
class MobiusIgnitionMarker : public Component {
public:
    static constexpr int markerLevelMax = 3;

    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    int MarkerLevel() const { return markerLevel; }
    void SetMarkerLevel(int level) { markerLevel = Math::Clamp(level, 0, markerLevelMax); }

    // Its owner's swing struck the marked foe again.
    void TargetHit();

    Ref<Entity> targetEntity;
    Ref<Attack> attack;
    Vec2 attackVector;  // The push of the next hit.
    Stopwatch durationStopwatch{3.5f};
    Ref<SceneObject> orbital;
    std::array<Ref<Movement>, markerLevelMax> orbitalMoveArray;

private:
    // Spaces the orbs of the levels held evenly round the marker.
    void SpaceOrbitals();

    int markerLevel = 0;
};
