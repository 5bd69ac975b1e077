// The water arcana that call a storm, a vortex, a block of ice or serpents of water about the caster.

#include "areaeffects/ice/blizzard.h"
#include "areaeffects/ice/frost_block.h"
#include "areaeffects/ice/ice_trap.h"
#include "areaeffects/water/aqua_dragon.h"
#include "areaeffects/water/aqua_vortex.h"
#include "areaeffects/water/shark.h"
#include "attacks/projectiles/ice/sword_storm.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_item.h"
#include "core/collisions.h"
#include "core/combat/attack.h"
#include "core/combat/health.h"
#include "core/fsm/state_owned.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "core/spawning.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "fx/markers/casting_circle.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/camera/camera_shake.h"
#include "game/roster.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class FSM;

// A ring of swirling water about the caster that strikes three times; empowered, it freezes into a frost nova. Two
// charges, which may follow one another at once.
class CircleStrikeState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "CircleStrike";
    SKILL_LEVELS(Level, vortex, nova);

    CircleStrikeState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        allowSelfTransition = allowRepeating = isMeleeSkill = applyStopElementStatus = true;
        InitChargeSkillSettings(2, 0);
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    // The strike belongs to the entry: the base ExecuteSkill is called at once and the vortex is
    // made in the same call. This class does not override ExecuteSkill, so a later call of it
    // would make no second vortex.
    void OnEnter() override {
        SkillState::OnEnter();
        SkillState::ExecuteSkill();
        CreateAquaVortex();
        ShakeCamera(0.25f);
        // Stays off for as long as the state lasts; OnExit turns it on again, also when the cast
        // is cut short.
        parent->ToggleEnemyFloorCollisions(false);
    }

    void OnExit() override {
        SkillState::OnExit();
        parent->ToggleEnemyFloorCollisions(true);
    }

private:
    void CreateAquaVortex() const {
        const auto vortex = Place<AquaVortex>(parent->AttackOrigin());
        // The attack gets the plain vortex level whether or not the skill is empowered. The flag
        // on the next line is what tells the vortex of the difference.
        vortex->attack->SetAttackInfo(parent->skillCategory, skillID, Level::vortex);
        vortex->isEmpowered = IsEmpowered();
    }
};

REGISTER_ARCANA(CircleStrikeState);

// A storm of icicles that falls a little way ahead; empowered it is wider, longer and strikes more often.
class SummonBlizzardState : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonBlizzard";

    SummonBlizzardState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    // Unlike the ring of water above, the storm is not made on entry but when ExecuteSkill is
    // called.
    void ExecuteSkill() override {
        constexpr float reach = 3;
        SkillState::ExecuteSkill();
        // The spot is sought along the aim, up to 3 units out, against the wall and obstacle
        // layers, instead of being taken as the position plus three times the aim.
        CreateBlizzard(SpaceQueries::GetSafeLinecastVector(parent->Position(), inputVector, reach,
                                                           ChaosCollisions::layerAllWallAndObst));
        ShakeCamera(0.2f);
    }

private:
    void CreateBlizzard(Vec2 position) const {
        const auto storm = Place<Blizzard>(position);
        // This class names no levels, so the first is given as a bare 1.
        storm->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1);
        storm->castingCircleColor = CastingCircle::defaultColor;
        if (IsEmpowered()) {
            // The scale multiplies what the storm already has, so a change of its template's size
            // carries over to the empowered storm.
            storm->Object().SetLocalScale(storm->Object().LocalScale() * 1.25f);
            // Hits and duration rise together: 12 / 3 and 10 / 2.5 both come to 4. The empowered
            // storm gains its two extra hits by lasting half a second longer, so a change to one
            // number should be weighed against the other.
            storm->maxHitCount = 12;
            storm->duration = 3;
        } else {
            storm->maxHitCount = 10;
            storm->duration = 2.5f;
        }
    }
};

REGISTER_ARCANA(SummonBlizzardState);

// Shuts the caster in a block of ice for a moment, unharmed, which then shatters; empowered, it also throws a ring of
// six ice traps about it.
class UseFrostBlock : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseFrostBlock";
    SKILL_LEVELS(Level, burst, trap);

    UseFrostBlock(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMeleeSkill = isHoldSkill = true;
        SetAnimTimes(0, 0, 0.35f, 0.35f, 0.5f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }
    std::string OnHoldAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        // The invulnerability outlasts the block by a tenth of a second, 0.725 against 0.625, so
        // that it does not run out before the block's own timer does.
        parent->health->SetInvulnerabilityDuration(blockDuration + 0.1f, true);
        blockTimer.Begin(blockDuration);
        // The bar follows the block's timer through its id, so the timer is begun first.
        StartCastBar(blockTimer.Id(), false);
        parent->ToggleEnemyFloorCollisions(false);
        CreateFrostBlock();
        // The traps are thrown as the block forms, not when it shatters.
        if (IsEmpowered()) CreateTrapRing(parent->Position());
    }

    // Its own timer lets it go, not the button.
    void HandleHoldButton() override {
        // Starting the animation again at 0 with each call keeps the caster in the opening pose
        // for as long as the hold goes on.
        PlayAnim(parent->PBAoEAnimStr(), 0);
        // Marks the hold as released once the 0.625 seconds are up, which stands in for letting go
        // of the button.
        if (blockTimer.Done()) cast->holdReleased = true;
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        PlayAnim(parent->PBAoEAnimStr(), animExecTime);
        // From here the block is left to finish by itself. With the reference dropped, OnExit
        // finds nothing to stop; it calls StopFollow just when the state is left before this
        // point.
        currentFrostBlock = nullptr;
    }

    void OnExit() override {
        SkillState::OnExit();
        EndCastBar();
        parent->ToggleEnemyFloorCollisions(true);
        // The field is emptied in the same step, so no reference to this block is carried into the
        // next cast.
        if (const Ref<FrostBlock> block = std::exchange(currentFrostBlock, nullptr)) block->StopFollow();
    }

private:
    static constexpr float blockDuration = 0.625f;

    void CreateFrostBlock() {
        currentFrostBlock = Place<FrostBlock>(parent->Position());
        currentFrostBlock->Init(&parent->Object(), blockDuration, parent->skillCategory, skillID, Level::burst,
                                IsEmpowered() ? 3 : 2.5f);
        ShakeCamera(0.2f);
    }

    void CreateTrapRing(Vec2 position) const {
        // The odd twelfths of a circle give six directions 60 degrees apart, beginning 30 degrees
        // round from the zero direction. The offsets are doubled to set the width of the ring.
        for (const int k : {1, 3, 5, 7, 9, 11}) CreateIceTrap(position, Geometry::GetCirclePositionVector(12, k) * 2);
    }

    // Each trap starts at the caster and is lobbed to start + offset. The values of the lob are
    // set first, since ThrowToTargetVector is the call that sends it off.
    void CreateIceTrap(Vec2 start, Vec2 offset) const {
        const auto trap = Place<IceTrap>(start);
        trap->attack->SetAttackInfo(parent->skillCategory, skillID, Level::trap);
        trap->attackEnemies = true;
        trap->armTime = 0.1f;
        trap->duration = 0.5f;
        ThrownItem& lob = *trap->throwScript;
        lob.throwHeight = 1;
        lob.moveSpeed = 24;
        lob.baseFlightTime = 0.125f;
        lob.layerMask = ChaosCollisions::layerAll;
        lob.ThrowToTargetVector(start + offset);
    }

    StateTimer blockTimer{*this};
    Ref<FrostBlock> currentFrostBlock;
};

REGISTER_ARCANA(UseFrostBlock);

// Two serpents of water that weave out from the caster and dart through the nearest foes; empowered, they are longer.
// The ultimate looses six in a fan.
class UseAquaDragon : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseAquaDragon";
    SKILL_LEVELS(Level, head, body);

    UseAquaDragon(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    // A plain cast does nothing here beyond the base entry and waits for ExecuteSkill. The
    // ultimate looses its dragons at once.
    void OnEnter() override {
        constexpr int fanSteps = 15;  // Of a circle: 24 degrees apart.
        SkillState::OnEnter();
        if (!isUltimate) return;
        // The base version is called by name, because the override below would add a pair of
        // dragons of its own and a second shake.
        SkillState::ExecuteSkill();
        ShakeCamera(0.35f);
        currentPosition = parent->AttackOrigin();
        // The five directions lie at -48, -24, 0, 24 and 48 degrees from the aim. The four outer
        // ones get one dragon apiece and the middle one gets two, which makes six.
        for (int k = -2; k <= 2; ++k) {
            const Vec2 ultVector = Geometry::GetRotatedCircleVector(fanSteps, k, inputVector);
            if (k != 0) {
                // The side of the arc follows the side of the fan: false for negative k, true for
                // positive.
                CreateAquaDragon(ultVector, k > 0);
                continue;
            }
            CreateAquaDragon(ultVector, false);
            CreateAquaDragon(ultVector, true);
        }
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        // CreateAquaDragon reads this field, so it has to be set before the first dragon is made.
        currentPosition = parent->AttackOrigin();
        // The pair shares one direction and differs in the side it arcs to, so the two weave
        // instead of lying on top of each other.
        CreateAquaDragon(inputVector, false);
        CreateAquaDragon(inputVector, true);
        ShakeCamera(0.25f);
    }

private:
    void CreateAquaDragon(Vec2 direction, bool arcSide) const {
        // With a unit direction the dragon starts one unit out and its splash shows half a unit
        // out, between caster and dragon.
        const auto dragon = Place<AquaDragon>(currentPosition + direction);
        dragon->attack->SetAttackInfo(parent->skillCategory, skillID, Level::head, isUltimate);
        dragon->Initialize(parent->attackOriginTrans, &Roster::enemies, direction, arcSide, IsEmpowered());
        EmitEffect("WaterHitSmallEffect",
                   {1, currentPosition + direction * 0.5f, {}, Geometry::GetRotationVector(direction)});
    }

    Vec2 currentPosition;
};

REGISTER_ARCANA(UseAquaDragon);

// Swords of ice that circle the caster, points outward, until each has struck seven times; empowered there are eight,
// and they are flung outward as they end. A new storm dismisses the last.
class SummonSwordStorm : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonSwordStorm";

    SummonSwordStorm(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMeleeSkill = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        SkillState::ExecuteSkill();
        // The list is emptied as the loop takes it over, so the old swords are gone from it before
        // SummonSwords adds the new ones.
        for (const Ref<SwordStorm>& sword : std::exchange(ssList, {})) {
            // A sword may have ended since the last cast. Empty references and spent swords are
            // skipped, so that just those still circling are reset.
            if (sword && !sword->IsSpent()) sword->ResetProjectile();
        }
        SummonSwords(parent->AttackOrigin(), IsEmpowered() ? 8 : 6);
        ShakeCamera(0.25f);
    }

private:
    void SummonSwords(Vec2 position, int count) {
        for (int i = 0; i < count; ++i) {
            // The swords are spread evenly: six stand 60 degrees apart, eight 45. The same vector
            // gives the place, the rotation and the starting angle of the orbit, so these agree
            // from the first frame.
            const Vec2 spawnVec = Geometry::GetCirclePositionVector(count, i);
            const auto sword = Projectile::CreateProjectile<SwordStorm>(
                parent, SwordStorm::Template(), position + spawnVec, Geometry::GetRotationQuaternion(spawnVec));
            sword->attackBox->SetAttackInfo(parent->skillCategory, skillID, 1);
            sword->trackTrans = parent->attackOriginTrans;
            sword->movement->orbit = true;
            sword->movement->orbitSpeed = 5;
            // Matches the distance at which the sword is placed; with another radius it would have
            // to jump or drift onto its orbit.
            sword->movement->orbitRadius = 1;
            sword->movement->InitOrbitAngle(spawnVec, true);
            sword->isEmpowered = IsEmpowered();
            // Kept so that the next cast can dismiss it.
            ssList.push_back(sword);
        }
        EmitEffect("IcicleBreakEffect", {30, position, ParticleEffectOverrides::Radius1p5});
        Sounds::PlayAt("IceFormQuick", position);
        Sounds::PlayAt("IceDaggerBasic", position);
    }

    std::vector<Ref<SwordStorm>> ssList;
};

REGISTER_ARCANA(SummonSwordStorm);

// Throws a bait of ice ahead; where it lands a decoy draws foes in while a shark circles beneath it, then bursts up
// in one great bite. Empowered, the shark is larger and bites harder.
class SummonShark : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonShark";
    SKILL_LEVELS(Level, decoy, bite, heavyBite, burst);

    SummonShark(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0, 0.2f, 0.1f, 0.5f, 0.6f, 1);
    }

    void ExecuteSkill() override {
        // The trailing underscore is needed because short is a keyword.
        constexpr float reach = 6.5f, short_ = 0.5f;
        SkillState::ExecuteSkill();
        const Vec2 p = parent->Position();
        const auto bait = Spawning::MakeCopy<SharkBait>(SharkBait::Template(), nullptr, p);
        // The bait carries the cast's details itself: the decoy and the shark come after it lands,
        // when this state may already be over.
        bait->player = parent;
        bait->namePostfix = parent->Name();
        bait->skillCategory = parent->skillCategory;
        bait->skillID = skillID;
        bait->isEmpowered = IsEmpowered();
        bait->ThrowToTargetVector(p + inputVector * reach);
        // Draws the end point back after the throw is set up. From the origin with an aim of (1,
        // 0), the throw is asked for (6.5, 0), and taking off 0.5 along the aim leaves (6, 0), if
        // the throw kept the point it was given.
        bait->targetPosition -= inputVector * short_;
        EmitEffect("IcicleBreakEffect", {10, p + inputVector * 0.5f, ParticleEffectOverrides::StartSpeed1p5});
        Sounds::PlayAudioWithDistance("StandardThrow", p);
        ShakeCamera(0.25f);
    }
};

REGISTER_ARCANA(SummonShark);
