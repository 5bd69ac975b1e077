#pragma once

#include <array>

#include "core/combat/effect_kinds.h"
#include "core/element_type.h"
#include "core/motion/follow_transform.h"
#include "core/status/status_look.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

class ParticleSystem;
class Template;

// Flames on a burning entity. They rise from its feet.
class BurnEffect : public BaseEffect {
public:
    void Bind(Fields& f) override { f.Method("Burst", this, &BurnEffect::Burst); }
    void LateUpdate() override;
    void Burst();
};

// Hastened or weighed down.
class BabylonScalesEffect : public BaseEffect {
public:
    static const ::Template* Template();

    void Start() override;

    bool isBuff = false;
};

class MindControlCloudEffect : public BaseEffect {
public:
    static const ::Template* Template();
};

class SkillLockEffect : public BaseEffect {
public:
    static const ::Template* Template();
};

// Fumes and skulls, on the poisoned and on what carries poison. Set its fields before its first frame.
class PoisonEffect : public BaseEffect {
public:
    static const ::Template* Template();

    // A cloud to ride on a shot, its skulls left behind in the world: one that has cleared and been kept, or else a new
    // one. A kept one is lent again, under a new lease.
    static Ref<PoisonEffect> Take(SceneObject* parent, Vec2 position);
    static void PutAwayCleared();

    void Bind(Fields& f) override;
    void Start() override;
    void LateUpdate() override;
    // Lets the fumes clear before it goes.
    void Disable() override;
    void DisableSkullEmitter();
    // Thickens the fumes threefold, as for a loosed arrow.
    void ThickenFumes();
    void SetPoisonType(PoisonType type);
    // Counts the times it has been lent out; a holder's lease ends as it is given back.
    int Lease() const { return lease; }

    PoisonType poisonType = PoisonType::Green;
    float destroyDelay = 1.5f;
    bool worldSpaceSkulls = false;
    bool prewarm = true;
    bool worldSpace = true;

private:
    // How each of its emitters was made to emit.
    struct Emission {
        float rate = 0, ratePerUnit = 0;
        bool emission = true, autoPlay = true;
    };

    void Colour();
    // Clearing, whether it shows nothing more or its time to go has come.
    bool Cleared() const;
    bool FumesLeftToPools() const;
    // Put away to be lent again; fumes left to their pools live on there.
    void GiveBack(bool fumesLeft);
    void LendAgain();

    // What a late update reads of a cloud that follows its shot lies beside what it follows, on the second of the
    // lines that the walk over the components asks for ahead: the switches here, before the emitters.
    bool clearing = false;
    // Clearing, whether all that it bore lives on in the world where it was born.
    bool fumesLoose = false;
    // Kept once it has cleared, to be lent again, with its emitters as they were made.
    bool kept = false, skullsFading = false;
    Ref<ParticleSystem> bgEmitter, fgEmitter, skullEmitter;
    // The frame in which it began to clear, and when.
    int clearedIn = 0;
    float clearedAt = 0;
    int skullsStoppedIn = 0;
    int lease = 0;
    std::array<Emission, 3> made;
};

// A shot's hold on its cloud, which reads as gone once the cloud has gone or been given back to be lent again.
class CloudHold {
public:
    CloudHold() = default;
    CloudHold(PoisonEffect* cloud) : cloud(cloud), lease(cloud ? cloud->Lease() : 0) {}
    CloudHold(const Ref<PoisonEffect>& cloud) : CloudHold(cloud.Get()) {}

    PoisonEffect* Get() const {
        PoisonEffect* held = cloud.Get();
        return held && held->Lease() == lease ? held : nullptr;
    }
    operator PoisonEffect*() const { return Get(); }
    PoisonEffect* operator->() const {
        PoisonEffect* held = Get();
        if (!held) DeadReference::Throw(__PRETTY_FUNCTION__);
        return held;
    }

private:
    Ref<PoisonEffect> cloud;
    int lease = 0;
};

// The flash that marks a status of another element than the hit's own.
class ElementalStatusEffect : public Component {
public:
    static const ::Template* Template();

    void Start() override;
    void LateUpdate() override;

    ElementType element = ElementType::Neutral;
    Ref<SceneObject> followTrans;
};

// The pooled block of ice around a frozen entity.
class FrozenOverlay : public Component {
public:
    void Bind(Fields& f) override { f("lifeTime", lifeTime); }
    void LateUpdate() override;

    void Freeze(SceneObject* givenTrans);
    // Shatters, unless another block is about to take its place.
    void LetItGo(bool refreeze = false);

private:
    Ref<SceneObject> targetTrans;
    float lifeTime = 60;
    int lifeStopwatchID = noTimer;
};

// The sigil on a target of chaos. It goes when what it follows is gone.
class ChaosLungeMarker : public Component {
public:
    static const ::Template* Template();

    void Awake() override { followTransform = Get<FollowTransform>(); }
    void Update() override;

    Ref<FollowTransform> followTransform;
};

// The wisp that carries a fallen player back to safe ground.
class FallMoveEffect : public FollowTransform {
public:
    static const ::Template* Template();

    // Leaves the trail to fade where it stopped.
    void Reset();
};
