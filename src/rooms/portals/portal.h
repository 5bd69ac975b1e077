#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "level/portal_type.h"

class Collider;
class Fields;
class Light;
class ParticleSystem;
class Routine;
class SpriteRenderer;
class Template;

// A teleporter within a floor. A touch takes every living player to its target, where it keeps a portal back unless
// told otherwise. Its creator sets the fields before its first frame.
class Portal : public Component {
public:
    using PortalType = ::PortalType;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    void InitColor(Color givenColor);
    void SetPortalStatus(bool status) const { Object().SetActive(status); }
    // Does nothing while a player is paused or on the way somewhere.
    void TeleportPlayer();

    Color color{0, 1, 1, 1};
    Vec2 targetLocation;
    Vec2 targetSpawnOffset;  // From the target to where the players arrive; zero means a unit below it.
    bool createReturnPortal = true;
    Vec2 returnPortalSpawnOffset;
    bool useLocLog = false;  // The portal at the floor's start is aimed at this one after each use.

    Ref<Portal> returnPortal;
    Ref<Light> portalLight;
    Ref<SpriteRenderer> portalSprite, shadowSprite;
    Ref<ParticleSystem> circlePartSys, edgePartSys;

private:
    static Routine Arrive(Vec2 spot, Color arrivalColor);
    void PlayPortalEffect() const;

    bool initialized = false;
};

// The pooled flash in which a portal opens or closes, or an actor arrives.
class SpawnPortal : public Component {
public:
    static constexpr Color enemyColor{1, 0, 0, 1}, allyColor{0, 1, 1, 1};

    static const ::Template* Template();
    static constexpr Color GetSpriteColor(Color given) { return {given.r, given.g, given.b, 0.9f}; }
    // Spawns the pool's next.
    static void Show(Vec2 location, std::optional<Color> color = {}, float scale = 1, bool shakeCamera = true);

    void Awake() override;
    void Update() override;

    void Spawn(Vec2 location, std::optional<Color> color = {}, float scale = 1, bool shakeCamera = true);

private:
    Ref<class Animator> anim;
    Ref<SpriteRenderer> portalSprite;
    Ref<Light> portalLight;
    Ref<ParticleSystem> partEmitter, waveEmitter, closeEmitter;
    bool showing = false;
};

// A trigger that gives a player who touches it a safe spot to fall back on when a teleport is blocked.
class Checkpoint : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};
