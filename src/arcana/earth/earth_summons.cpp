// The earth arcana that leave something behind to fight on: a ring of boulders, a row of stone chess pieces, a
// whirling axe and a barrage of bouncing plants.

#include "allies/summons/chess_piece.h"
#include "areaeffects/earth/plant_barrage.h"
#include "areaeffects/earth/whirling_axe.h"
#include "attacks/projectiles/earth/boulder_shield.h"
#include "attacks/projectiles/negate_projectiles.h"
#include "core/collisions.h"
#include "core/directions.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "core/geometry.h"
#include "core/motion/movement.h"
#include "core/pools/pool_manager.h"
#include "core/skills/skill_levels.h"
#include "core/space_queries.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/earth_effects.h"
#include "fx/particles/dust_emitter.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;

// Four stone chess pieces rise in a row across the way the caster faces, one after another, and each leaps one knight's
// move forward onto whoever stands there; they stand guard a while before they crumble. Empowered, each leaps once more
// on the spot.
class UseChessPiece : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "StalwartDefenders";
    SKILL_LEVELS(Level, landing, empoweredLanding);

    // Where a piece rises and lands, and how it is drawn.
    struct ChessPieceVars {
        Vec2 spawnVector, endVector;
        bool startRight = true, endRight = true, changeColor = false;
    };

    // Knight's moves for a caster facing up: (-1.5, 3) is one step of 1.5 to the left and two
    // ahead. Index 0 stands at the caster's right end of the row, so the two pieces on the right
    // leap left, the two on the left leap right, and their paths cross.
    static constexpr std::array<Vec2, 4> moveVectors{Vec2(-1.5f, 3), Vec2(-3, 1.5f), Vec2(3, 1.5f), Vec2(1.5f, 3)};
    static constexpr float movementUnit = 1.5f;
    // Looked up by piece, not by order of rising: piece 1 has the shortest delay, then come 3, 0
    // and 2, each 0.0625 after the one before.
    static constexpr std::array<float, 4> delayTimes{0.1875f, 0.0625f, 0.25f, 0.125f};
    static constexpr Color altColor{0.5f, 0.5f, 0.5f, 1};

    UseChessPiece(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        SetAnimTimes(0.1f, 0.2f, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    void OnEnter() override {
        SkillState::OnEnter();
        parent->movement->EndMovement();
        inputVector = Entity::GetFacingDirectionVector(parent->facingDirection);
        spawnCenter = SpaceQueries::GetSafeLinecastVector(parent->Position(), inputVector, movementUnit,
                                                          ChaosCollisions::layerAllWallAndObst);
        // A quarter turn to the left of the facing, scaled to the gap of 1.5 between neighbours.
        // Facing up, (0, 1) gives (-1.5, 0), so rising indexes run from right to left.
        perpendVec = Vec2(-inputVector.y, inputVector.x) * 1.5f;
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        // Moves spawnCenter from the middle of the row to piece 0, half the width of its three
        // gaps, so the pieces stand at -2.25, -0.75, 0.75 and 2.25 along the perpendicular. The
        // member itself is changed, so this may run only once per entry, and the sounds below play
        // at that end of the row.
        spawnCenter -= perpendVec * 1.5f;
        for (int index = 0; index < 4; ++index)
            CreateChessPiece(GetChessVars(parent->facingDirection, index), delayTimes[index]);
        if (parent->dustEmitter) parent->dustEmitter->EmitCircle(100, 0.25f, -1, -1, parent->Position());
        Sounds::PlayAt("ChessPiece", spawnCenter);
        Sounds::PlayAt("RockForm", spawnCenter);
    }

    // Needs spawnCenter already shifted to piece 0. Facing up, with the middle of the row at (0,
    // 0), piece 0 goes from (2.25, 0) to (0.75, 3) and piece 1 from (0.75, 0) to (-2.25, 1.5). The
    // four landings are as wide as the row, the inner two farther ahead.
    ChessPieceVars GetChessVars(FacingDirection facing, int index) const {
        ChessPieceVars vars;
        vars.spawnVector = spawnCenter + perpendVec * static_cast<float>(index);
        const Vec2 v = moveVectors[index];
        Vec2 move;
        // Turns the upward move to the facing: half a turn for down, a quarter clockwise for
        // right, a quarter counterclockwise for left. Facing right, (-1.5, 3) becomes (3, 1.5).
        switch (facing) {
            case FacingDirection::Up: move = v; break;
            case FacingDirection::Down: move = -v; break;
            case FacingDirection::Right: move = {v.y, -v.x}; break;
            case FacingDirection::Left: move = {-v.y, v.x}; break;
            default: break;
        }
        vars.endVector = vars.spawnVector + move;
        vars.changeColor = index < 2;
        // endRight follows the sideways sign of the leap. Facing up, pieces 0 and 1 leap left, so
        // they start true and end false; facing down mirrors this. Facing right or left, the whole
        // row leaps to that side and both flags agree. A change to moveVectors has to be carried
        // over here by hand.
        switch (facing) {
            case FacingDirection::Up: vars.startRight = index < 2, vars.endRight = index >= 2; break;
            case FacingDirection::Down: vars.startRight = index >= 2, vars.endRight = index < 2; break;
            case FacingDirection::Right: vars.startRight = vars.endRight = true; break;
            default: vars.startRight = vars.endRight = false;
        }
        return vars;
    }

private:
    // A piece whose place fails the circle check, or that can't be placed, is left out. The others
    // are not affected, because place and delay come from the index.
    void CreateChessPiece(const ChessPieceVars& vars, float delay) {
        if (!SpaceQueries::CheckCircle(vars.spawnVector, 0.125f, ChaosCollisions::layerAll)) return;
        currentChessPiece = Place<ChessPiece>(vars.spawnVector);
        if (!currentChessPiece) return;
        currentChessPiece->landingPosition = vars.endVector;
        currentChessPiece->skillCategory = parent->skillCategory;
        Arm(currentChessPiece->attack, Level::landing);
        currentChessPiece->startRight = vars.startRight;
        currentChessPiece->endRight = vars.endRight;
        currentChessPiece->spawnDelay = delay;
        if (vars.changeColor && currentChessPiece->spriteRenderer) currentChessPiece->spriteRenderer->color = altColor;
        currentChessPiece->isEmpowered = IsEmpowered();
    }

    Ref<ChessPiece> currentChessPiece;
    Vec2 spawnCenter, perpendVec;
};

REGISTER_ARCANA(UseChessPiece);

// A ring of boulders circles the caster for a few seconds, shoving whoever they roll into and stopping the foes'
// shots; foes can break them. Empowered, a wider ring of ten. A new cast replaces the old ring.
class SummonBoulderShield : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "SummonBoulderShield";
    SKILL_LEVELS(Level, boulder);

    SummonBoulderShield(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        isMeleeSkill = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.8f, 0.9f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    // The three values belong together: invCount must stay 1 / shieldCount, since OnEnter takes
    // the angle between boulders from the one and their places from the other. A ring already out
    // is not touched here; the values count from the next cast.
    void SetEmpowered(bool givenStatus, const BoolVarStatMod& givenMod) override {
        SkillState::SetEmpowered(givenStatus, givenMod);
        shieldCount = IsEmpowered() ? 10 : 8;
        invCount = IsEmpowered() ? 0.1f : 0.125f;
        orbitRadius = IsEmpowered() ? 2.25f : 1.75f;
    }

    void OnEnter() override {
        SkillState::OnEnter();
        SkillState::ExecuteSkill();
        // The old ring is reset before the new one is built, and before the player's list of
        // summons is tidied. A boulder that is already gone can leave an empty Ref, hence the
        // check.
        for (auto it = shieldList.rbegin(); it != shieldList.rend(); ++it) {
            if (*it) (*it)->Reset();
        }
        shieldList.clear();
        parent->CleanUpPlayerSummonsList();
        // The angle between neighbours in radians: 0.125 * 2 * pi is about 0.785, or 45 degrees,
        // and the empowered 0.1 gives about 0.628, or 36 degrees.
        angleCoefficient = invCount * 2 * Math::Pi;
        atkTransPos = parent->AttackOrigin();
        const auto rubble = PoolManager::GetPoolItem<RockDebrisEmitter>();
        for (int i = 0; i < shieldCount; ++i) {
            currentBoulderShield =
                Place<BoulderShield>(atkTransPos + Geometry::GetCirclePositionVector(shieldCount, i) * orbitRadius);
            // A boulder that can't be placed leaves a gap, while the rest keep their spacing, as
            // it depends on i and not on the number made.
            if (!currentBoulderShield) continue;
            Arm(currentBoulderShield->attack, Level::boulder);
            currentBoulderShield->parentEntity = parent;
            currentBoulderShield->parentTrans = parent->attackOriginTrans;
            currentBoulderShield->Object().SetName(currentBoulderShield->Object().Name() + parent->skillCategory);
            currentBoulderShield->maxOrbitTime = 3.75f;
            currentBoulderShield->initOrbitSpeed = 4;
            currentBoulderShield->spawnAngle = angleCoefficient * i;
            if (currentBoulderShield->movement) currentBoulderShield->movement->orbitRadius = orbitRadius;
            if (currentBoulderShield->negateProjectiles)
                currentBoulderShield->negateProjectiles->skillCategory = parent->skillCategory;
            // Each boulder goes into two lists: the player's list of summons, and shieldList,
            // through which the next cast finds its own old ring.
            parent->playerSummonsList.emplace_back(currentBoulderShield->Object());
            shieldList.push_back(currentBoulderShield);
            if (rubble)
                rubble->EmitSingle(
                    {4, currentBoulderShield->Position(), RockDebrisEmitter::FloorExplosionOverrideShort});
        }
        if (parent->dustEmitter) parent->dustEmitter->EmitCircle(20, 0.75f, -1, -1, parent->Position());
        Sounds::PlayAudioWithDistance("BoulderShield", atkTransPos);
        Sounds::PlayAudioWithDistance("EarthExplosion", atkTransPos);
        ShakeCamera(0.25f);
    }

private:
    std::vector<Ref<BoulderShield>> shieldList;
    Ref<BoulderShield> currentBoulderShield;
    Vec2 atkTransPos;
    int shieldCount = 8;
    float invCount = 0.125f, orbitRadius = 1.75f, angleCoefficient = 0;
};

REGISTER_ARCANA(SummonBoulderShield);

// A stone axe circles the caster and is thrown along the aim with each cast, lying a moment where it lands before it
// flies back into orbit; it can be thrown again whenever it is back, and the cooldown starts only when it falls apart.
// Empowered, each cast also throws the follow-up axes that circle with it, at least one. The ultimate throws six.
class UseWhirlingAxe : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UseWhirlingAxe";
    SKILL_LEVELS(Level, orbit, returning, thrown, empoweredThrown);

    UseWhirlingAxe(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = isProjectileSkill = true;
        // The axe outlives the cast and can be thrown again, so entering must not start the
        // cooldown. OnAxeDead starts it by hand.
        startCooldownOnEnter = false;
        disableStartCooldown = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.55f, 0.75f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->ForehandAnimStr(); }

    // While a primary axe exists its own isReady decides alone; the usual check returns once it is
    // gone.
    bool IsReady() override { return primaryAxe ? primaryAxe->isReady : SkillState::IsReady(); }

    void OnEnter() override {
        SkillState::OnEnter();
        ShakeCamera(0.2f);
        if (isUltimate) {
            ClearList();
            // The reference is emptied and the handler taken off before Reset, so that putting the
            // old axe away can't reach OnAxeDead, and a new axe is made below.
            if (const Ref<WhirlingAxe> old = std::exchange(primaryAxe, nullptr)) {
                old->onDeadEventHandlers.Remove(this, &UseWhirlingAxe::OnAxeDead);
                old->Reset();
            }
        }
        if (!primaryAxe) primaryAxe = CreateWhirlingAxe(false, 0);
        if (primaryAxe) primaryAxe->ThrowAxe(inputVector);
        createdAxe = nullptr;
        // Empty entries go before the count is taken. Three living follow-ups mean three throws;
        // none still means one, which ExecuteSkill creates. The ultimate has just cleared the
        // list, so its six are all new.
        std::erase_if(axeList, [](const Ref<WhirlingAxe>& axe) { return !axe; });
        atkMaxCount = isUltimate ? 6 : std::max(static_cast<int>(axeList.size()), 1);
        atkCounter = 0;
        atkCompleted = !IsEmpowered();
        queueListClear = false;
    }

    // Makes one throw per call. Until atkCompleted is set the base is not called and the clip is
    // played again from 0.15; the call after the last throw goes on to the base. Unempowered, that
    // is the first call. A dash taken here leaves the remaining throws unmade.
    void ExecuteSkill() override {
        if (CancelToDash(true)) return;
        if (atkCompleted) return SkillState::ExecuteSkill();
        // The next throw waits until the hand comes round again.
        PlayAnim(parent->NextHandAnimStr(), 0.15f);
        // A follow-up can die between OnEnter and its throw and leave an empty Ref. Its
        // replacement is appended, not put in the gap: with two entries and the first one empty,
        // the new axe becomes entry 2 and entry 1 is still thrown next. The next entry into the
        // state removes the gap.
        if (atkCounter < static_cast<int>(axeList.size()) && axeList[atkCounter]) {
            currentAxe = axeList[atkCounter];
        } else {
            currentAxe = CreateWhirlingAxe(true, atkCounter);
            if (currentAxe) axeList.push_back(currentAxe);
        }
        if (currentAxe) currentAxe->ThrowAxe(inputVector + CastDraws().InsideUnitCircle() * 0.08f);
        ++atkCounter;
        atkCompleted = atkCounter >= atkMaxCount;
    }

    void OnExit() override {
        SkillState::OnExit();
        if (queueListClear) ClearList();
    }

private:
    // Only the primary axe reports its death, so the end of a follow-up starts no cooldown.
    // Follow-ups are numbered from 1: the ultimate's six get 1 to 6, each with 6 + 2 = 8 as the
    // second argument.
    Ref<WhirlingAxe> CreateWhirlingAxe(bool secondary, int index) {
        createdAxe =
            MakeCopy<WhirlingAxe>(WhirlingAxe::Template(), parent->AttackOrigin(), {}, parent->Object().Parent());
        if (!createdAxe) return nullptr;
        Arm(createdAxe->attack, Level::orbit, isUltimate);
        createdAxe->followTrans = parent->Object();
        createdAxe->isEmpowered = IsEmpowered();
        createdAxe->isUltimate = isUltimate;
        if (secondary) {
            createdAxe->InitFollowup(index + 1, atkMaxCount + 2);
        } else {
            createdAxe->onDeadEventHandlers.Add(this, &UseWhirlingAxe::OnAxeDead);
        }
        return createdAxe;
    }

    // While the state is current, ExecuteSkill may still be working through axeList, so clearing
    // it waits for OnExit; otherwise it happens at once. Either way the cooldown starts. An axe
    // that dies during the ultimate's own cast is just forgotten: nothing is cleared and no
    // cooldown starts here.
    void OnAxeDead(WhirlingAxe& axe) {
        axe.onDeadEventHandlers.Remove(this, &UseWhirlingAxe::OnAxeDead);
        if (primaryAxe.Get() == &axe) primaryAxe = nullptr;
        if (isUltimate && IsCurrent()) return;
        if (IsCurrent()) {
            queueListClear = true;
        } else {
            ClearList();
        }
        StartCooldownTimer();
    }

    // The follow-ups don't carry OnAxeDead, so resetting them can't lead back here through it
    // while the loop runs.
    void ClearList() {
        for (const Ref<WhirlingAxe>& axe : axeList) {
            if (axe) axe->Reset();
        }
        axeList.clear();
        queueListClear = false;
    }

    Ref<WhirlingAxe> primaryAxe, currentAxe, createdAxe;
    std::vector<Ref<WhirlingAxe>> axeList;  // The follow-ups, by the order of their throws.
    int atkMaxCount = 1, atkCounter = 0;
    bool atkCompleted = true, queueListClear = false;
};

REGISTER_ARCANA(UseWhirlingAxe);

// A thorny pod springs up a pace ahead and bounces to and fro along the aim, pricking whatever it touches eight times a
// second. Empowered, a second pod circles each one and strikes harder. The ultimate sends four pods out to the four
// sides, longer and farther.
class UsePlantBarrage : public Player::SkillState {
public:
    static constexpr std::string_view staticID = "UsePlantBarrage";
    SKILL_LEVELS(Level, pod, orbitingPod);

    UsePlantBarrage(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }

    // SetVars comes before the base's OnEnter, so that animStartTime is in place when the clip
    // begins. Both branches set every value, because those of the last cast would otherwise stay.
    void OnEnter() override {
        if (isUltimate) {
            SetVars(4, 4, 24, 12, animExecTime);
        } else {
            SetVars(1, 3, 16, 8, 0.15f);
        }
        SkillState::OnEnter();
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        currentPosition = parent->Position();
        ShakeCamera(0.3f);
        for (int i = 0; i < spawnCount; ++i) {
            // Turns the aim in equal steps: four pods leave at 0, 90, 180 and 270 degrees from it,
            // a single pod straight along it.
            spawnVector = inputVector.Rotated(360.0f / static_cast<float>(spawnCount) * static_cast<float>(i));
            CreatePlantBarrage(currentPosition + spawnVector, spawnVector, false);
            if (!IsEmpowered() || !currentPlantBarrage) continue;
            // Kept before the next call, which overwrites currentPlantBarrage with the second pod;
            // that pod needs the first one as its centre.
            orbitTrans = currentPlantBarrage->Object();
            CreatePlantBarrage(currentPosition + spawnVector * 2.5f, spawnVector, true);
        }
    }

    static constexpr float danceDist = 8;

private:
    void SetVars(int spawns, int pongs, int hits, int empoweredHits, float startTime) {
        spawnCount = spawns;
        pongCount = pongs;
        hitCount = hits;
        empHitCount = empoweredHits;
        animStartTime = startTime;
    }

    // Hits and the time between them are balanced so that both kinds of pod strike over the same
    // span: 16 * 0.125 and 8 * 0.25 are each two seconds, and the ultimate's 24 and 12 hits give
    // three. Change one pair and the other has to follow. If nothing could be placed,
    // currentPlantBarrage stays empty, which ExecuteSkill checks.
    void CreatePlantBarrage(Vec2 position, Vec2 direction, bool orbiting) {
        currentPlantBarrage = Place<PlantBarrage>(position);
        if (!currentPlantBarrage) return;
        Arm(currentPlantBarrage->attack, orbiting ? Level::orbitingPod : Level::pod, isUltimate);
        if (orbiting) {
            currentPlantBarrage->InitOrbit(orbitTrans.Get(), direction);
            currentPlantBarrage->Initialize(IsEmpowered(), position, position + direction * danceDist, pongCount,
                                            empHitCount, 0.25f);
        } else {
            currentPlantBarrage->Initialize(IsEmpowered(), position, position + direction * danceDist, pongCount,
                                            hitCount, 0.125f);
        }
    }

    Vec2 currentPosition, spawnVector;
    Ref<PlantBarrage> currentPlantBarrage;
    Ref<SceneObject> orbitTrans;
    int spawnCount = 1, pongCount = 3, hitCount = 16, empHitCount = 8;
};

REGISTER_ARCANA(UsePlantBarrage);
