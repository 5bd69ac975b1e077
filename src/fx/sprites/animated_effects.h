#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

class Animator;

struct AnimOptions {
    std::string animName;  // Empty for the effect's usual clip.
    float normalizedTime = 0;
    Vec2 randomStartingRange;  // Unless zero, the clip starts at a time between x and y instead.
    float animSpeed = 1;
    float givenScale = 1;
    std::optional<Vec3> localEulerAngles;
};

// Plays one clip somewhere and hides again: the pools "LightBeam", "TeleportEffect", "WaterBombExplosion" and
// "ChaosPortal".
class AnimEffect : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    virtual void Play(Vec2 position, const AnimOptions& options = {});
    // Where it is, and as it is.
    void PlayAnim(std::string_view animName, float normalizedTime = 0);
    float GetAnimTime() const;

    Ref<Animator> anim;
    std::string defaultAnimName;
    bool ignoreAnimCheck = false;  // Stays when the clip is over.
    bool playing = false;

private:
    void BeginClip(std::string_view animName, float normalizedTime, float speed);

    Quat initialRotation;
    int frameBegun = 0;
};

// The next effect of a named pool, played at a place. The result is empty if there is no such pool.
Ref<AnimEffect> PlayAnimEffect(std::string_view poolName, Vec2 position, const AnimOptions& options = {});

// The puff of air behind a dash or a shot.
class DashAirBurst : public Component {
public:
    void Bind(Fields& f) override { f.Method("DisableSceneObject", this, &DashAirBurst::DisableSceneObject); }
    void Start() override;

    // Bursts the pool's next one; nothing shows without the pool.
    static void Spawn(Vec2 spawnLoc, Vec2 targetVec, bool useOffset = true);
    // It points along the vector and, with `useOffset`, lies that far from the spot.
    void Burst(Vec2 spawnLoc, Vec2 targetVec, bool useOffset = true) {
        BaseBurst("Burst", spawnLoc, targetVec, useOffset);
    }
    void BaseBurst(std::string_view givenAnimName, Vec2 givenLoc, Vec2 givenVec, bool useOffset);
    void DisableSceneObject() { Object().SetActive(false); }

private:
    bool used = false;
};
