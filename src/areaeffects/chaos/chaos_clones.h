#pragma once

#include <vector>

#include "attacks/made_draws.h"
#include "core/directions.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "player/player.h"

class Animator;
class Attack;
class ChaosCloneWave;
class ChaosDashAttack;
class ChaosDrop;
class ChaosLunge;
class ChaosPillar;
class FSM;
class Fields;
class Movement;
class Rng;
class SceneObject;
class SpriteRenderer;
class Template;

// A double of its caster made of chaos. The dash double slides out beside its caster, dashes ahead of the caster's
// dash with a chaos slash, and then copies the caster's dashes, dashing back to it when left alone, three dashes in
// all. Every double ends in "Dead", which vanishes it into a burst of chaos.
//
//     const auto clone = MakeCopy<ChaosClone>(ChaosClone::Template(), parent->Position());
//     clone->Initialize(parent, skillID, (dash + side).Normalized(), parent->facingDirection);
class ChaosClone : public Component {
public:
    class CloneIdleState;
    class CloneMoveState;
    class CloneDashState;
    class CloneSlideState;
    class CloneDeadState;

    static const ::Template* Template();
    static constexpr int maxDashCount = 3;
    // The doubles' own palette row, and their violet rim.
    static constexpr int clonePalette = 24;
    static constexpr Color outlineColor{0.7f, 0.6f, 0.9f, 0.3f};
    static constexpr Color flashColor{0.5f, 0.3f, 0.6f, 1};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Before its first frame: its caster, its skill, the way it sets off and its facing.
    void Initialize(Player* player, std::string_view givenSkillID, Vec2 vector, FacingDirection initialFacing);
    virtual void SetEventHandlers(bool status);
    void OnParentDash(Player::SkillState* skill);
    // Not while dashing, and three times at most.
    bool DashAvailable() const;

    void PlayAnim(std::string_view name, bool setFacing, float normalizedTime);
    // Towards its caster, or ahead of the caster's dash.
    void CalculateMoveVector();
    void SetDashAttackStatus(bool status);

    Ref<Animator> anim;
    Ref<SpriteRenderer> sprite;
    Ref<Movement> movement;
    Ref<SceneObject> floorContact;
    Ref<SceneObject> atkTrans;
    Shared<FSM> fsm;
    int dashCounter = 0;
    bool dashToParent = false;
    Ref<Player> parentPlayer;
    std::string skillCat, skillID;
    Rng& Draws() { return draws.Of(skillCat, skillID); }
    MadeDraws draws;  // When it dashes, drops and leaves, and where its drops fall.
    Vec2 moveVector;
    FacingDirection initialFacingDir = FacingDirection::Down, facingDir = FacingDirection::Down;
    Ref<ChaosDashAttack> dashAttack;

protected:
    virtual void InitFSM();
    // The portal that it steps out of.
    void PlayArrival() const;
    void SetFloorContact(bool ignoreFoes) const;
};

// The chaos slash that follows a dashing double, or its caster. It is hidden between dashes and fades when stopped.
class ChaosDashAttack : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

    // Fades it out, once; its clip then ends it.
    void Stop();
    void Destroy();

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<SceneObject> followTrans;
    bool destroyQueued = false;
};

// The double of a chaos drop. The caster's own (in the caster's colours) drops at once: it slams five chaos drops
// down from above its landing point, leaps and falls onto it into a pillar of chaos. The ultimate's four others first
// loose five chaos waves from where they stand, unless a wall stands there.
class ChaosDropClone : public ChaosClone {
public:
    class CloneWaveState;
    class CloneDropState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void SetEventHandlers(bool) override {}

    void CreateChaosDrop();
    void LooseCloneWave();
    void CreateChaosPillar();
    void ToggleVisuals(bool status) const;

    Ref<SpriteRenderer> shadow;
    Vec2 atkVector;
    Vec2 dropPos;
    bool forceDrop = false;
    int outfitIndex = clonePalette;
    bool isUltimate = false;
    bool isClone = true;
    Quat rotationQuat;
    Ref<ChaosDrop> curDrop;
    Ref<ChaosCloneWave> currentWave;
    Ref<ChaosPillar> curPillar;

protected:
    void InitFSM() override;
};

// A double of the chaos lunge's ultimate: it lunges along each of its directions in turn and vanishes.
class ChaosLungeClone : public ChaosClone {
public:
    class CloneLungeState;

    static const ::Template* Template();

    void Start() override;
    void SetEventHandlers(bool) override {}

    Ref<ChaosLunge> CreateChaosLunge();

    std::vector<Vec2> dashVecArray;
    int maxLungeCount = 0;

protected:
    void InitFSM() override;
};
