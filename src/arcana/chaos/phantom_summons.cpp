// The chaos arcana that call phantom warriors out of portals round the caster. The phantoms fight on their own and
// leave by themselves; these casts only place them and hand them the caster and the skill to hit with.

#include <numeric>

#include "allies/ally_draws.h"
#include "allies/phantoms/phantoms.h"
#include "core/collisions.h"
#include "core/geometry.h"
#include "core/skills/skill_levels.h"
#include "core/skills/stat_data.h"
#include "core/skills/stat_manager.h"
#include "core/space_queries.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "fx/particles/emitters.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BoolVarStatMod;
class FSM;

namespace {

// The casts' shared sound and shake.
void AnnouncePhantoms(Vec2 position) {
    Sounds::PlayAt("ChaosBeamStart", position);
    ShakeCamera(0.5f);
}

}  // namespace

// The ground-slam cast that every phantom summon shares. Always empowered. The phantoms come and go by their own
// rules, so these casts are not summon arcana: what strengthens summons leaves them as they are.
class PhantomSummonState : public Player::SkillState {
public:
    PhantomSummonState(std::string id, FSM* fsm, Player* player) : SkillState(std::move(id), fsm, player) {
        empoweredStat.Initialize(true);
        SetAnimTimes(0.15f, 0.2f, 0.3f, 0.6f, 0.8f, 1);
    }

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }
    void SetEmpowered(bool, const BoolVarStatMod&) override {}
};

// Three archers leap back out of portals behind the caster, fanned 40 degrees apart. Each looses a spread at its own
// level, 2, 3 or 4, and then single arrows at level 1.
class UsePhantomArchers : public PhantomSummonState {
public:
    static constexpr std::string_view staticID = "UsePhantomArchers";
    SKILL_LEVELS(Level, arrow, spread, wideSpread, fullSpread);

    using PhantomSummonState::PhantomSummonState;

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        const Vec2 position = parent->Position();
        const Vec2 back = -inputVector;
        CreateArcher(position, back, Level::spread);
        CreateArcher(position, Geometry::GetRotatedCircleVector(9, 1, back), Level::wideSpread);
        CreateArcher(position, Geometry::GetRotatedCircleVector(9, -1, back), Level::fullSpread);
        AnnouncePhantoms(position);
    }

    void CreateArcher(Vec2 position, Vec2 vector, int level) {
        const Vec2 spot =
            SpaceQueries::GetSafeLinecastVector(position, vector, 1, ChaosCollisions::layerAllWallAndObst);
        currentPhantomArcher = MakeCopy<PhantomArcher>(PhantomArcher::Template(), spot);
        if (!currentPhantomArcher) return;
        currentPhantomArcher->parentEnt = parent;
        currentPhantomArcher->playerSummonsList = &parent->playerSummonsList;
        currentPhantomArcher->skillCategory = parent->skillCategory;
        currentPhantomArcher->skillLv = level;
        currentPhantomArcher->initDashVec = vector;
        currentPhantomArcher->skillID = skillID;
        currentPhantomArcher->draws.SeedFrom(CastDraws());
    }

    Ref<PhantomArcher> currentPhantomArcher;
};

REGISTER_ARCANA(UsePhantomArchers);

// Five knights rise on a ring round the caster and charge in turn. The signature's five each fight at one of the five
// levels of a table of its own, in its own colour and rhythm, and that table carries the modifiers of the plain one.
class UsePhantomKnights : public PhantomSummonState {
public:
    static constexpr std::string_view staticID = "UsePhantomKnights";
    static constexpr std::string_view ultSkillID = "UsePhantomKnightsUlt";
    SKILL_LEVELS(Level, strike, strike2, strike3, strike4, strike5);
    static constexpr int knightCount = 5;
    static constexpr float ringRadius = 2.5f;
    // The signature's table: one level for each knight, in the element of its tint.
    SKILL_LEVELS(UltLevel, fire, wind, earth, lightning, water);

    UsePhantomKnights(std::string id, FSM* fsm, Player* player) : PhantomSummonState(std::move(id), fsm, player) {
        hasSignatureVariant = true;
    }

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        currentPosition = parent->Position();
        if (isUltimate) {
            calcSkillID = ultSkillID;
            ultSkillData = StatManager::GetSkillData(parent->skillCategory, ultSkillID);
            SyncUltSkillData();
            // Shuffled afresh from the table's order, so that a copy that missed a cast still draws the caster's.
            std::iota(skillLevelList.begin(), skillLevelList.end(), 1);
            CastDraws().Shuffle(skillLevelList);
        } else {
            calcSkillID = skillID;
        }
        for (int i = 0; i < knightCount; ++i) {
            const Vec2 direction = Geometry::GetCirclePositionVector(knightCount, i);
            spawnPosition = SpaceQueries::GetLinecastVector(currentPosition, currentPosition + direction * ringRadius,
                                                            ChaosCollisions::layerAllWallAndObst);
            currentPhantomKnight = MakeCopy<PhantomKnight>(PhantomKnight::Template(), spawnPosition);
            if (!currentPhantomKnight) continue;
            currentPhantomKnight->parentObj = &parent->Object();
            currentPhantomKnight->skillCategory = parent->skillCategory;
            currentPhantomKnight->skillID = calcSkillID;
            currentPhantomKnight->chargeAnimThreshold = 0.75f + static_cast<float>(i) * 0.15f;
            currentPhantomKnight->chargeAnimStartTime = CastDraws().Range(0.5f, 0.75f);
            currentPhantomKnight->skillLevel = isUltimate ? skillLevelList[i] : -1;
            currentPhantomKnight->isUltimate = isUltimate;
            currentPhantomKnight->targetRange = 10;
            currentPhantomKnight->playerSummonsList = &parent->playerSummonsList;
            const Vec2 portal = spawnPosition + Vec2(0, 1);
            PhantomFX::Portal(portal, "Spawn");
            ChaosBurst::Spawn(portal, 5);
        }
        AnnouncePhantoms(currentPosition);
    }

    // The signature's table takes the modifiers that relics and the like have put on the plain one.
    void SyncUltSkillData() const {
        if (!ultSkillData || !skillData) return;
        for (const auto& [key, stat] : skillData->numVarStatDict) {
            ultSkillData->EnsureVarStatEntry(key);
            if (auto* ultStat = ultSkillData->numVarStatDict.Find(key)) {
                ultStat->SetModifiers(stat.Modifiers());
                ultStat->Recalculate();
            }
        }
    }

    std::array<int, knightCount> skillLevelList{1, 2, 3, 4, 5};
    Ref<PhantomKnight> currentPhantomKnight;
    Vec2 spawnPosition, currentPosition;
    Shared<StatData> ultSkillData;
    std::string calcSkillID;
};

REGISTER_ARCANA(UsePhantomKnights);
READS_SKILL_LEVELS(UsePhantomKnights::ultSkillID, UsePhantomKnights::UltLevel);

// Four lancers rise on the caster's diagonals and leap onto foes.
class UsePhantomLancers : public PhantomSummonState {
public:
    static constexpr std::string_view staticID = "UsePhantomLancers";
    SKILL_LEVELS(Level, pillar, storm, lastStorm);

    using PhantomSummonState::PhantomSummonState;

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        currentPosition = parent->Position();
        for (const int diagonal : {1, 3, 5, 7}) {
            const Vec2 direction = Geometry::GetCirclePositionVector(8, diagonal);
            const Vec2 spot = SpaceQueries::GetLinecastVector(currentPosition, currentPosition + direction * 2.5f,
                                                              ChaosCollisions::layerAllWallAndObst);
            currentPhantomLancer = MakeCopy<PhantomLancer>(PhantomLancer::Template(), spot);
            if (!currentPhantomLancer) continue;
            currentPhantomLancer->parentObj = &parent->Object();
            currentPhantomLancer->playerSummonsList = &parent->playerSummonsList;
            currentPhantomLancer->skillCategory = parent->skillCategory;
            currentPhantomLancer->skillID = skillID;
            currentPhantomLancer->draws.SeedFrom(CastDraws());
        }
        AnnouncePhantoms(currentPosition);
    }

    Ref<PhantomLancer> currentPhantomLancer;
    Vec2 currentPosition;
};

REGISTER_ARCANA(UsePhantomLancers);

// Two summoners appear two units ahead, 45 degrees either side of the aim, and send their orbs along it.
class UsePhantomSummoners : public PhantomSummonState {
public:
    static constexpr std::string_view staticID = "UsePhantomSummoners";
    SKILL_LEVELS(Level, orb);

    using PhantomSummonState::PhantomSummonState;

    void ExecuteSkill() override {
        SkillState::ExecuteSkill();
        curPos = parent->Position();
        CreateSummoner(curPos + Geometry::GetRotatedCircleVector(8, -1, inputVector) * 2);
        CreateSummoner(curPos + Geometry::GetRotatedCircleVector(8, 1, inputVector) * 2);
        AnnouncePhantoms(curPos);
    }

    void CreateSummoner(Vec2 point) {
        const Vec2 spot = SpaceQueries::GetLinecastVector(curPos, point, ChaosCollisions::layerAllWallAndObst);
        curSum = MakeCopy<PhantomSummoner>(PhantomSummoner::Template(), spot);
        if (!curSum) return;
        curSum->parentEnt = parent;
        curSum->playerSummonsList = &parent->playerSummonsList;
        curSum->skillCategory = parent->skillCategory;
        curSum->skillID = skillID;
        curSum->atkVector = inputVector;
        curSum->draws.SeedFrom(CastDraws());
    }

    Vec2 curPos;
    Ref<PhantomSummoner> curSum;
};

REGISTER_ARCANA(UsePhantomSummoners);
