#pragma once

#include "core/skills/skill_levels.h"
#include "core/stats/var_stat.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "player/player.h"
#include "player/skills/skill_state.h"

class BasicMinion;
class FSM;
class Seeker;
class Template;
class Ward;

// The three families of summons. Each reads "spawnCount", "duration" and "baseHealth" from its row, and a member that
// only names its template needs no class:
//
//     REGISTER_SUMMON(BaseWardState, "UseFireWard", "AreaEffects/FireWard");
//     REGISTER_SUMMON_AS(UseGroundMinion, "UseEarthMinion", "Allies/EarthMinion");   // a class outside Player
#define REGISTER_SUMMON(Family, id, templateId) REGISTER_SUMMON_AS(Player::Family, id, templateId)
#define REGISTER_SUMMON_AS(Class, id, templateId)                                            \
    [[maybe_unused]] static const bool JOIN_TOKENS(summonRegistered, __COUNTER__) =          \
        ArcanaRegistry::Add(id,                                                              \
                            [](std::string name, FSM* fsm, Player* player) {                 \
                                return std::make_unique<Class>(std::move(name), fsm, player, \
                                                               Template::Find(templateId));  \
                            }) &&                                                            \
        (SkillLevels::DeclareFor<Class>(id), true)

// Plants totems in a fan ahead of the caster.
class Player::BaseWardState : public SkillState {
public:
    static constexpr float spawnRange = 3;
    static constexpr int maxSpawnCount = 6;

    BaseWardState(std::string id, FSM* fsm, Player* player, const Template* ward);

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }
    void ExecuteSkill() override;
    virtual void CreateWard(Vec2 givenPosition);

    const Template* wardTemplate;
    Ref<Ward> currentWard;
};

// Calls up fighters. Beyond `maxSummonStat` the oldest are dismissed.
class Player::UseBaseMinion : public SkillState {
public:
    SKILL_LEVELS(Level, plain, empowered);

    UseBaseMinion(std::string id, FSM* fsm, Player* player, const Template* minion);

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }
    void OnEnter() override;
    void ExecuteSkill() override;

    virtual void LimitToMaxMinions();
    virtual void SummonAllMinions();
    virtual Ref<BasicMinion> SummonMinion();
    virtual Vec2 GetSpawnLocation() const;

    const Template* minionTemplate;
    SyncedNumVarStat maxSummonStat{3};
    std::vector<Ref<BasicMinion>> minionList;  // Oldest first.

    int summonCount = 1, currentCount = 0;
    float summonDuration = 0;
    int summonHealth = 0;
};

// A minion that its caster calls up out of the floor with a slam.
class UseGroundMinion : public Player::UseBaseMinion {
public:
    using UseBaseMinion::UseBaseMinion;

    std::string OnEnterAnimStr() override { return parent->GSlamAnimStr(); }
};

// Throws out small creatures that trail the caster in a chain. The cooldown starts when the last is gone.
class Player::UseSeekers : public SkillState {
public:
    SKILL_LEVELS(Level, touch, burst, bounce);

    UseSeekers(std::string id, FSM* fsm, Player* player, const Template* seeker);

    std::string OnEnterAnimStr() override { return parent->PBAoEAnimStr(); }
    bool IsReady() override;
    void ExecuteSkill() override;

    virtual void CreateAllSeekers();
    virtual void CreateSeeker(Vec2 givenPosition, Vec2 givenOffset);
    virtual void OnSeekerDead(Seeker& givenSeeker);
    bool SeekersActive() const { return !seekerList.empty(); }

    const Template* seekerTemplate;
    float throwRange = 1.75f;
    std::string clusterID = parent->skillCategory + skillID;
    std::vector<Ref<Seeker>> seekerList;
    Ref<Seeker> currentSeeker;
};
