#pragma once

#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"  // IWYU pragma: keep (a base of the states, through State<>)
#include "core/fsm/state.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class Fields;
class SceneObject;
class SpriteRenderer;

// The base of all that breaks: when its health runs out or, for some, when an actor walks into it. In two-device play
// the host decides the breaks by hits, and tells the guest by the object's name.
class Destructible : public Entity {
public:
    class DestructibleIdleState;
    class DestructibleHurtState;
    class DestructibleDeadState;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void InitComponents() override;
    void OnTriggerEnter(Collider& other) override;

    virtual void InitFSM();
    virtual void Reset();
    // A second call repeats it.
    virtual void Break();
    void DestroySubObjects();
    void EmitParticlesOnBreak() const;
    // On the host, has the guest break its copy: once for each break, however many of its steps say so.
    void AnnounceBreak();

    std::string destroyedAudioID;
    bool autoDestroyOnDeath = false;
    float autoDestroyDelay = 1.4f;
    bool hideSpritesOnBreak = false, disableCollidersOnBreak = false, destroyScriptOnBreak = false;
    bool useFacingDirOverride = false;
    FacingDirection facingDirOverride = FacingDirection::Up;
    bool emitParticleEffectOnBreak = false;
    std::string particleEffectName;
    int particleCount = 0;
    Vec2 breakParticleOffset;
    bool dropLoot = true;  // If a player broke it.
    std::string lootTableName = "Destructible";
    Vec2 lootDropOffset;
    bool destroyOnContact = true;

    bool destroyed = false;
    bool breakAnnounced = false;

    // Its name and whole-unit place, which tell it apart on the other device, where a torch has the same name as
    // every other torch.
    std::string NetKey() const;
    // The thing of that key among those made since that change of scene (TransportObject::ScenesAnnounced), one still
    // whole first; none if there is none. A guest still leaving a scene has heard of the next.
    static Ref<Destructible> FindByNetKey(std::string_view key, int scene);

    int netScene = 0;  // The change of scene that it was made after.

protected:
    // Appends its position, so that two devices give it the same name.
    virtual void ReSetName();
    // Whether the last hit that it took was a player's.
    bool HitByPlayer() const;
    void PlayBreakSound() const;
    // The break by hits, and what follows it.
    void Die();

    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<SpriteRenderer>> spriteRenderers;

private:
    void GatherSubObjects();

    bool allyContact = false;  // The last to walk into it was on the players' side.
    // What lies under the child "SubObjects" breaks, or goes, with it.
    std::vector<Ref<Destructible>> subObjDestructibles;
    std::vector<Ref<SceneObject>> subObjs;
};

// Standing whole, waiting to be struck.
class Destructible::DestructibleIdleState : public State<Destructible> {
public:
    using State::State;
};

// A jolt of two frames.
class Destructible::DestructibleHurtState : public State<Destructible, Entity::HurtState> {
public:
    using State::State;
    void OnEnter() override;
};

class Destructible::DestructibleDeadState : public State<Destructible> {
public:
    using State::State;
    void OnEnter() override;
};
