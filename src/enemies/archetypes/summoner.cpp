/*
 * Runs a caster whose skills put other creatures into the fight, beside one plain shot. Every
 * summon state enters itself in the summoner's skill list and uses the summoner's one list of
 * creatures. So a summon by one skill can delay the others, and an empty list means that no
 * creature of any skill is left. The minion and seeker states build theirs through CreateCreature,
 * which does the listing. Losing the last creature queues the hurt state, while the summoner's own
 * death empties the list and kills what was in it.
 */
#include "enemies/archetypes/summoner.h"

#include "allies/minions/basic_minion.h"
#include "areaeffects/seekers/seeker.h"
#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "enemies/archetypes/mage.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/skill_state.h"
#include "enemies/skills/utility_skills.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"
#include "net/udp/udp_socket.h"

REGISTER_ENEMY(Summoner);

namespace {

constexpr float timeBetweenSummons = 3;
constexpr float bereavedStunModifier = 5;
constexpr float creatureScale = 1.25f;
constexpr float seekerLifeTime = 2.5f;

}  // namespace

// The states keep the two template pointers as they are, so the templates must outlive the
// summoner.
void Summoner::AddElementSummons(std::string_view family, const Template* minion, const Template* seeker) {
    const std::string name = std::string(family) + "Summoner";
    AddSkill<SummonerMinionState>(name + "Minion", {.priority = 1, .maxRadius = 12, .cooldown = 10}).minionTemplate =
        minion;
    AddSkill<SummonerSeekerState>(name + "Seeker", {.difficulty = 1, .priority = 1, .maxRadius = 12, .cooldown = 8})
        .seekerTemplate = seeker;
    auto& zoner = AddSkill<SummonerSummonState>(name + "Zoner",
                                                {.difficulty = 2, .priority = 1, .maxRadius = 12, .cooldown = 12});
    // The key is put together from the family: "Earth" asks for "EarthZoneEnemy", so an enemy must
    // be known by exactly that name.
    zoner.enemyTemplateKey = std::string(family) + "ZoneEnemy";
    zoner.healthValue = 50;
}

// Hands back the attack check so that a caller can change its settings, such as the 3 set here.
Mage::BaseAttackCheckState& Summoner::AddSummonerStates(std::string_view attackStateName) {
    auto& check = AddCasterStates(attackStateName);
    check.attackCD = 3;
    AddState<SummonerHurtState>("Hurt");
    AddState<SummonerDeadState>("Dead");
    AddState<FleeState>("Flee").roamDistance = 5;
    return check;
}

void Summoner::InitFSM() {
    AddSummonerStates("NeutralMageAttack");
    AddSkill<SummonerSpreadShotState>("NeutralMageAttack");

    // Passes the rules to AddSkill, then sets the key and the count on the state that it returns.
    const auto addOrbs = [this](std::string_view id, std::string_view orb, int count, const SkillRules& rules) {
        auto& summon = AddSkill<SummonerSummonState>(id, rules);
        summon.enemyTemplateKey = orb;
        summon.maxMinionCount = count;
    };
    addOrbs("SummonChargeOrbs", "OrbChargeFamiliar", 3, {.priority = 1, .maxRadius = 12, .cooldown = 12});
    if (UdpSocket::Instance()) return;  // the older room layer leaves the other summons out
    addOrbs("SummonRevolveOrbs", "OrbRevolveFamiliar", 1,
            {.difficulty = 1, .priority = 1, .maxRadius = 8, .cooldown = 10});
    addOrbs("SummonShootOrbs", "OrbShootFamiliar", 2,
            {.difficulty = 2, .priority = 1, .maxRadius = 10, .cooldown = 12});
}

void Summoner::ResetSummonCD() {
    for (SkillState* skill : summonSkillList) {
        // A skill still cooling down is left alone: one with 6 seconds to go keeps them, while a
        // ready one must now wait 3.
        if (skill->IsReady()) skill->StartCooldown(timeBetweenSummons);
    }
}

// -- Summoning

Summoner::SummonerSummonState::SummonerSummonState(std::string stateName, FSM* parentFSM, Summoner* owner,
                                                   const SkillRules& rules)
    : State(std::move(stateName), parentFSM, owner, rules) {
    castingAnimName = "Charging";
    parentSummonsList = owner->summonedEnemies;
    // Heirs are built through this constructor too, so minion and seeker skills share the same
    // delay.
    owner->summonSkillList.push_back(this);
}

void Summoner::SummonerSummonState::SummonEnemies() {
    SummonState::SummonEnemies();
    parent->ResetSummonCD();
}

// The creature is taken out first, so that the test sees what is left. The health test matters at
// the summoner's death, when the list is already empty: without it each dying creature would call
// for "Hurt" again.
void Summoner::SummonerSummonState::RemoveMinion(Entity* minion) {
    SummonState::RemoveMinion(minion);
    if (!parentSummonsList->empty() || parent->health->CurrentHealthValue() <= 0) return;
    // The stun must not bring back the push of an earlier hit.
    parent->health->lastAttack = nullptr;
    // Set ahead of the queued change, so that the hurt state finds it when it starts.
    parent->hitStunDurationModifier = bereavedStunModifier;
    fsm->QueueChangeState("Hurt", true);
}

Ref<Entity> Summoner::SummonerSummonState::CreateCreature(const Template* source, Vec2 position) {
    const auto creature = MakeOwnHazard<Entity>(source, position);
    SceneObject& object = creature->Object();
    object.SetName(source->Original().Name() + parent->skillCategory);
    // Multiplies the scale that the creature came with: 0.8 becomes 1.
    object.SetLocalScale(object.LocalScale() * creatureScale);
    // Without this the creature would neither count towards the last one lost nor die with the
    // summoner.
    AddMinion(creature);
    return creature;
}

Summoner::SummonerMinionState::SummonerMinionState(std::string stateName, FSM* parentFSM, Summoner* owner,
                                                   const SkillRules& rules)
    : SummonerSummonState(std::move(stateName), parentFSM, owner, rules) {
    summonOnExecute = true;
    healthValue = 35;
}

void Summoner::SummonerMinionState::SummonEnemy(Vec2 position) {
    currentMinion = CreateCreature(minionTemplate, position);
    const auto minion = currentMinion.As<BasicMinion>();
    // A creature of another kind stays in the world and in the list, but gets none of the settings
    // below.
    if (!minion) return;
    minion->parentTrans = parent->Object();
    minion->isEnemy = true;
    minion->SetSkillInfo(parent->skillCategory, skillID, 1);
    minion->useSummonDuration = false;
    minion->startingHealth = healthValue;
}

Summoner::SummonerSeekerState::SummonerSeekerState(std::string stateName, FSM* parentFSM, Summoner* owner,
                                                   const SkillRules& rules)
    : SummonerSummonState(std::move(stateName), parentFSM, owner, rules) {
    summonOnExecute = true;
    healthValue = 5;
}

void Summoner::SummonerSeekerState::SummonEnemy(Vec2 position) {
    Sounds::PlayAudioWithDistance("StandardThrow", position);
    // Unlike a minion, it starts at the summoner and is thrown to the given position. The template
    // must be that of a Seeker, as the result is used at once.
    currentSeeker = CreateCreature(seekerTemplate, parent->Position()).As<Seeker>();
    currentSeeker->SetTransforms(&parent->Object(), &parent->Object());
    currentSeeker->SetThrowPosition(position);
    currentSeeker->isEnemy = true;
    Arm(currentSeeker->attack);
    currentSeeker->startingHealth = healthValue;
    // Seekers are listed like the other summons, so the summoner can be stunned by the loss of a
    // last seeker as well.
    currentSeeker->SetDuration(seekerLifeTime);
}

// -- Its own shot

Summoner::SummonerSpreadShotState::SummonerSpreadShotState(std::string stateName, FSM* parentFSM, Enemy* owner,
                                                           const SkillRules& rules)
    : MageSpreadShotState(std::move(stateName), parentFSM, owner, rules) {
    totalPositionCount = 1;
    castingAnimName = "Charging";
    spawnRange = 1;
}

void Summoner::SummonerSpreadShotState::OnEnter() {
    // Taken afresh on each entry, and before the base OnEnter, so that the shot starts with the
    // current value.
    holdTime = StdWindupTime();
    MageSpreadShotState::OnEnter();
}

void Summoner::SummonerSpreadShotState::Update() {
    // Calls SkillState directly and so passes over the Update of the mage's shot. That call may
    // leave the state, hence the IsCurrent test. The exchange stands last in the condition: the
    // flag is set when the projectiles are out, and "Cast" plays once a run.
    SkillState::Update();
    if (IsCurrent() && waves->projectilesFired && !std::exchange(cast->castAnimPlayed, true))
        PlayDirectional(parent->anim, "Cast");
}

// -- Being hit. Pages fly from its book.

void Summoner::SummonerHurtState::OnEnter() {
    EnemyHurtState::OnEnter();
    EmitEffect("PaperDebrisEmitter", {1, parent->HurtBoxPosition()});
}

void Summoner::SummonerDeadState::OnEnter() {
    EnemyDeadState::OnEnter();
    // The list is emptied before the loop, so a creature that is removed as it dies cannot change
    // what is being walked through.
    for (Entity* summon : std::exchange(*parent->summonedEnemies, {})) {
        if (!summon) continue;
        // The health goes below zero before "Dead" is queued, so that the creature already counts
        // as dead when the state begins.
        summon->health->SetCurrentHealthValue(-1);
        summon->fsm->QueueChangeState("Dead");
    }
    EmitEffect("PaperDebrisEmitter", {10, parent->HurtBoxPosition()});
}
