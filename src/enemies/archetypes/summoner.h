#pragma once

#include "core/fsm/state.h"
#include "core/fsm/state_owned.h"
#include "core/util/shared.h"
#include "enemies/archetypes/mage.h"
#include "enemies/enemy.h"
#include "enemies/skill_rules.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/reaction_states.h"
#include "engine/base/ref.h"

class Entity;
class FSM;
class Seeker;
class Template;
struct Vec2;

// A caster that fights through others. Losing its last summon stuns it, and its death is theirs too.
class Summoner : public Mage {
public:
    class SummonerSummonState;
    class SummonerMinionState;
    class SummonerSeekerState;
    class SummonerSpreadShotState;
    class SummonerHurtState;
    class SummonerDeadState;

    // Keeps any two summons some seconds apart.
    virtual void ResetSummonCD();

    // Each summon skill enters itself here, and its summons in the list below.
    std::vector<Ref<SkillState>> summonSkillList;
    Shared<SummonState::Minions> summonedEnemies = Shared<SummonState::Minions>::Make();

protected:
    void InitFSM() override;
    // All but its skills; its plain shot is to be added under that name.
    BaseAttackCheckState& AddSummonerStates(std::string_view attackStateName);
    // An element family's three calls, named after it ("Frost" makes "FrostSummonerMinion", "FrostSummonerSeeker" and
    // "FrostSummonerZoner"): a minion, seekers from the second difficulty, and from the third one of its zone enemies.
    void AddElementSummons(std::string_view family, const Template* minion, const Template* seeker);
};

// Summons enemies by their key.
class Summoner::SummonerSummonState : public State<Summoner, Enemy::SummonState> {
public:
    SummonerSummonState(std::string stateName, FSM* parentFSM, Summoner* owner, const SkillRules& rules);

    void SummonEnemies() override;
    void RemoveMinion(Entity* minion) override;

protected:
    // One of the players' creatures, enlarged and named for the summoner's side.
    Ref<Entity> CreateCreature(const Template* source, Vec2 position);
};

// Summons minions such as the players have.
class Summoner::SummonerMinionState : public SummonerSummonState {
public:
    SummonerMinionState(std::string stateName, FSM* parentFSM, Summoner* owner, const SkillRules& rules);

    void SummonEnemy(Vec2 position) override;

    const Template* minionTemplate = nullptr;
    Ref<Entity> currentMinion;
};

// Throws out short-lived seekers.
class Summoner::SummonerSeekerState : public SummonerSummonState {
public:
    SummonerSeekerState(std::string stateName, FSM* parentFSM, Summoner* owner, const SkillRules& rules);

    void SummonEnemy(Vec2 position) override;

    const Template* seekerTemplate = nullptr;
    Ref<Seeker> currentSeeker;
};

// One orb, straight at the target.
class Summoner::SummonerSpreadShotState : public Mage::MageSpreadShotState {
public:
    SummonerSpreadShotState(std::string stateName, FSM* parentFSM, Enemy* owner,
                            const SkillRules& rules = SkillRules::Scripted());

    void OnEnter() override;
    void Update() override;

    // Of one run; the elite's shot keeps its own beside it.
    struct Cast {
        bool castAnimPlayed = false;
    };
    Fresh<Cast> cast{*this};
};

class Summoner::SummonerHurtState : public Enemy::EnemyHurtState {
public:
    using EnemyHurtState::EnemyHurtState;

    void OnEnter() override;
};

class Summoner::SummonerDeadState : public State<Summoner, Enemy::EnemyDeadState> {
public:
    using State::State;

    void OnEnter() override;
};
