// Every registered enemy, at three difficulties, by its key. What can be read from the enemy itself (its states, its
// immunities) is not repeated here; only a kind that breaks the usual habits needs a line in the table. Each round
// begins in an empty arena, and holds the enemy by a Ref: a round that loses it (to a pit, say) fails, and goes no
// further with it.

#include <map>

#include "core/animation/animation_tools.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/target_info.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/motion/fall.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/markers/casting_circle.h"
#include "game/roster.h"
#include "level/level.h"
#include "player/player.h"
#include "relics/pickups/pickup_item.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

class Entity;

namespace {

struct Habits {
    bool harmless = false;
    bool dormant = false;    // It must be hit before it takes notice.
    bool heedless = false;   // It roams and notices nobody until its neighbours alert it.
    bool aimless = false;    // It strikes at random spots, so a hit takes a while.
    bool brood = false;      // Its body stays until all that it released is beaten too.
    bool rooted = false;     // It never moves, so the player is put back in its reach before each round.
    bool waits = false;      // It stays where it appeared until its summoner sends it on.
    std::string setUp;       // A skill that the others need to have run first, such as a summons.
    bool deathless = false;  // A practice target: it goes home instead of dying, even from a pit.
    bool climbsOut = false;  // A fall puts it back where it first stood, and it fights on.
};

Habits HabitsOf(const std::string& key) {
    static const std::map<std::string, Habits> exceptions{
        {"Dove", {.harmless = true}},
        {"Rat", {.harmless = true}},
        {"FlameZoneEnemy", {.aimless = true}},
        {"EarthZoneEnemy", {.aimless = true}},
        {"FrostZoneEnemy", {.aimless = true}},
        {"WindZoneEnemy", {.aimless = true}},
        {"ThunderZoneEnemy", {.aimless = true}},
        {"MimicEnemy", {.dormant = true}},
        {"MimicEnemyLarge", {.dormant = true}},
        {"SuperBlob", {.brood = true}},
        {"EnemyTurret", {.rooted = true}},
        {"PoisonPlant", {.rooted = true}},
        {"SpikeSpider", {.heedless = true}},
        {"Pinata", {.harmless = true}},
        {"OrbMetalFamiliar", {.waits = true}},
        {"SuperSummoner", {.setUp = "SuperSummonerOrbMinion"}},
        {"TrainingDummy", {.harmless = true, .deathless = true}},
        {"BossDummy", {.harmless = true, .deathless = true}},
        {"Contestant", {.climbsOut = true}},
    };
    const auto found = exceptions.find(key);
    return found == exceptions.end() ? Habits{} : found->second;
}

constexpr float longestState = 12;

class EveryEnemy : public EnemyTest, public testing::WithParamInterface<std::tuple<std::string, int>> {
protected:
    EveryEnemy() { SetDifficulty(std::get<1>(GetParam())); }

    // A fresh enemy, alone in the arena with the player: what the last round left, its enemies, their brood and its
    // pits, is gone.
    Ref<Enemy> Begin(float distance, ObjectList* targets = nullptr) {
        for (const Ref<Enemy>& old : Scenes::FindComponents<Enemy>(Inactive::Include)) old->DestroyObject();
        for (const Ref<SceneObject>& pit : std::exchange(pits, {})) {
            if (pit) pit->Destroy();
        }
        RunFrames(1);
        player->SetPosition({});
        const Ref<Enemy> enemy = Enemy::Spawn(key, {distance, 0.5f});
        enemy->targetGroup = targets;
        RunFrames(1);
        if (habits.waits) enemy->fsm->ChangeState(enemy->fsm->defaultStateName);
        if (habits.heedless) enemy->alerted = true;
        if (habits.dormant) {
            AttackInfo poke = PlayerHit(1);
            poke.canHitStun = false;
            Strike(*enemy, poke);
        }
        return enemy;
    }

    // Standing about, or walking home.
    static bool IsAtRest(const Enemy& enemy) {
        const std::string& state = enemy.fsm->CurrentStateName();
        return state == enemy.fsm->defaultStateName || state == "GoBack" || state == "Roam";
    }

    void ExpectToHuntAndHurt() {
        const Ref<Enemy> enemy = Begin(habits.aimless ? 2 : 8);
        EXPECT_TRUE(RunUntil([&] { return PlayerHealthLost() > 0; }, habits.aimless ? 180 : 30))
            << "it never hurts the player";
        // It goes on fighting, from one state to the next. A repeated attack restarts its clip.
        for (int round = 0; round < 8 && enemy; ++round) {
            if (habits.rooted) player->SetPosition({});
            const std::string state = enemy->fsm->CurrentStateName();
            float clipTime = GetAnimTime(enemy->anim);
            const auto movesOn = [&] {
                if (!enemy || enemy->fsm->CurrentStateName() != state) return true;
                const float before = std::exchange(clipTime, GetAnimTime(enemy->anim));
                return enemy->fsm->currentState->WasReentered() && clipTime < before;
            };
            EXPECT_TRUE(RunUntil(movesOn, longestState)) << "it hangs in " << state;
        }
    }

    std::vector<std::string> UnlockedSkills() {
        std::vector<std::string> ids;
        for (const auto& [id, skill] : Begin(8)->AvailableSkills()) {
            if (skill->requiredDifficultyLevel <= Enemy::CurrentDifficulty()) ids.push_back(id);
        }
        return ids;
    }

    // A pit that goes with the round.
    Ref<SceneObject> Pit(Vec2 center, Vec2 size) { return pits.emplace_back(AddPit(center, size)); }

    // Gives the skill its occasion, until the enemy takes it: no rivals, the right distance, a wound, a pit to cross.
    // The pit goes once the skill has begun, or the enemy would meet it again on its way back.
    bool Provoke(const Ref<Enemy>& enemy, const std::string& id) {
        if (!habits.setUp.empty() && id != habits.setUp) {
            enemy->fsm->ChangeState(habits.setUp);
            EXPECT_TRUE(RunUntil([&] { return !enemy || !enemy->IsInState(habits.setUp); }))
                << "it hangs in " << habits.setUp;
            if (!enemy) return false;
        }
        const Ref<Enemy::SkillState> skill = enemy->AvailableSkills().at(id);
        for (const Ref<Enemy::SkillState>& rival : enemy->AvailableSkills().Values()) {
            if (rival != skill) rival->RegisterSkill(false, false);
        }
        enemy->alerted = true;
        enemy->health->SetCurrentHealthValue(enemy->health->CurrentHealthValue() * 2 / 5);
        const auto* dash = dynamic_cast<const Enemy::DashState*>(skill.Get());
        const float farthest = std::min(skill->maxActivationRadius - 0.25f, skill->minActivationRadius + 5);
        const Ref<SceneObject> pit = dash && dash->onlyDashOverPits ? Pit({farthest / 2, 0}, {2, 24}) : nullptr;

        bool used = false;
        for (int attempt = 0; attempt < 10 && !used && enemy; ++attempt) {
            player->SetPosition({});
            enemy->SetPosition({farthest, 0});
            used = Reaches(enemy, id, 3);
        }
        if (pit) pit->Destroy();
        return used;
    }

    void ExpectToUse(const std::string& id) {
        const Ref<Enemy> enemy = Begin(8);
        ASSERT_TRUE(Provoke(enemy, id)) << "it never uses " << id;
        EXPECT_TRUE(RunUntil([&] { return !enemy || enemy->fsm->CurrentStateName() != id; }, 2 * longestState))
            << "it hangs in " << id;
        EXPECT_TRUE(enemy && !enemy->IsInState("Fall")) << id << " is the end of it";
        RunSeconds(1);
    }

    // `begin` says whether the attack has begun; the target is destroyed that many seconds later.
    void ExpectToOutliveItsTarget(float delay, const std::function<bool(const Ref<Enemy>&)>& begin) {
        const Ref<SceneObject> victim = Instantiate("Actors/Ally");
        victim->SetTag("Player");
        victim->Get<Health>()->invulnerable = true;
        victims = {victim};
        const Ref<Enemy> enemy = Begin(4, &victims);
        const bool begun = begin(enemy);
        if (victim) victim->Destroy(delay);
        RunSeconds(delay + 0.1f);
        if (!begun || !enemy) return;
        EXPECT_TRUE(RunUntil([&] { return !enemy || IsAtRest(*enemy); }, 2 * longestState))
            << "without a target it hangs in " << (enemy ? enemy->fsm->CurrentStateName() : "");
    }

    void ExpectToBeStunnedAndFrozen() {
        const Ref<Enemy> enemy = Begin(8, &nobody);
        const auto expectSpell = [&](const AttackInfo& hit, std::string_view state) {
            ASSERT_TRUE(enemy) << "it is gone before it is " << state;
            Strike(*enemy, hit);
            ASSERT_TRUE(Reaches(enemy, state, 0.1f)) << "it is not " << state;
            EXPECT_TRUE(RunUntil([&] { return !enemy || !enemy->IsInState(state); })) << "it stays " << state;
        };
        if (enemy->health->CurrentHealthValue() < 5) return;
        AttackInfo hit = PlayerHit(1);
        hit.hitStunDurationModifier = 3;
        if (enemy->fsm->HasState("Hurt") && !enemy->health->IgnoreHurtState()) expectSpell(hit, "Hurt");
        hit.freezeChance = 1;
        // Ice does not hold a foe of water, whatever states it has.
        if (enemy && enemy->fsm->HasState("Frozen") && !enemy->health->ignoreFreeze.CurrentValue() &&
            enemy->element != ElementType::Water)
            expectSpell(hit, "Frozen");
    }

    void ExpectToFallIntoAPit() {
        const Ref<Enemy> enemy = Begin(8, &nobody);
        const bool canFall = enemy->fall && enemy->fsm->HasState("Fall") && !enemy->fall->ignoreFall.CurrentValue();
        const bool staggers = enemy->fsm->HasState("Hurt") && !enemy->health->IgnoreHurtState();
        if (!canFall || !staggers || enemy->health->IgnoreKnockback()) return;
        Pit(enemy->Position() + Vec2(3.25f, 0), {6, 6});
        AttackInfo shove = PlayerHit(1);
        shove.knockbackVector = {35, 0};
        const int defeated = Level::enemiesDefeatedCount + (enemy->countDeathInStats ? 1 : 0);
        Strike(*enemy, shove);
        if (habits.climbsOut) {
            ASSERT_TRUE(Reaches(enemy, "Fall", 2)) << "it never falls";
            EXPECT_TRUE(RunUntil([&] { return !enemy->IsInState("Fall"); }, 3)) << "it never climbs out";
            EXPECT_NEAR_VEC2(enemy->Position(), enemy->myOrigin, 0.5f);
            return;
        }
        EXPECT_TRUE(RunUntil([&] { return !enemy || !enemy->Enabled(); }, 5)) << "it survives the pit";
        EXPECT_EQ(Level::enemiesDefeatedCount, defeated);
    }

    void ExpectToDie() {
        const Ref<Enemy> enemy = Begin(8, &nobody);
        const Ref<SceneObject> object = enemy->Object();
        int kills = 0;
        player->absEnemyKillEventHandlers.Add(player.Get(),
                                              [&](Entity* slain, AttackInfo&) { kills += enemy == slain; });
        for (int blow = 0; blow < 20 && enemy && !enemy->IsInState("Dead"); ++blow) {
            Strike(*enemy, PlayerHit(playerHealth));
            RunFrames(2);
        }
        EXPECT_FALSE(Contains(Roster::enemies, object));
        EXPECT_TRUE(RunUntil([&] {
            if (!enemy || !enemy->Enabled()) return true;
            if (habits.brood) StrikeAllBut(*enemy);
            return false;
        })) << "its body stays";
        EXPECT_EQ(kills, 1);
        player->absEnemyKillEventHandlers.RemoveAll(player.Get());
    }

    void StrikeAllBut(const Enemy& spared) const {
        for (const Ref<Enemy>& other : Scenes::FindComponents<Enemy>()) {
            if (other != &spared && !other->IsInState("Dead")) Strike(*other, PlayerHit(playerHealth));
        }
    }

    // Beaten far below nothing, it is whole again at its post a moment later.
    void ExpectToOutlastEveryBlow() {
        const Ref<Enemy> enemy = Begin(8, &nobody);
        const int full = enemy->health->CurrentHealthValue();
        for (int blow = 0; blow < 5 && enemy; ++blow) {
            Strike(*enemy, PlayerHit(playerHealth));
            RunFrames(2);
        }
        ASSERT_TRUE(enemy && !enemy->IsInState("Dead"));
        EXPECT_TRUE(RunUntil([&] { return !enemy || enemy->health->CurrentHealthValue() == full; }, 5) && enemy)
            << "it stays beaten";
        EXPECT_LT(Distance(enemy->Position(), enemy->myOrigin), 0.01f);
    }

    const std::string key = std::get<0>(GetParam());
    const Habits habits = HabitsOf(key);
    static inline ObjectList nobody, victims;
    std::vector<Ref<SceneObject>> pits;
};

TEST_P(EveryEnemy, FightsWithAllItHasAndCanBeBeaten) {
    if (!habits.harmless) ExpectToHuntAndHurt();
    for (const std::string& id : UnlockedSkills()) {
        ExpectToUse(id);
        ExpectToOutliveItsTarget(0.05f, [&](const Ref<Enemy>& enemy) { return Provoke(enemy, id); });
    }
    for (const float delay : {0.05f, 0.6f, 1.3f}) {
        ExpectToOutliveItsTarget(delay, [](const Ref<Enemy>& enemy) {
            return RunUntil([&] { return enemy && !IsAtRest(*enemy) && !enemy->IsInState("Chase"); });
        });
    }
    ExpectToBeStunnedAndFrozen();
    if (habits.deathless) return ExpectToOutlastEveryBlow();
    ExpectToFallIntoAPit();
    ExpectToDie();
    // The circles that marked its spells on the floor have closed with them.
    RunSeconds(2);
    EXPECT_TRUE(Scenes::FindComponents<CastingCircle>().empty()) << "a circle of its spells stays on the floor";
    const Enemy& kind = *Enemy::EnemyTemplateObjects().at(key)->Original().GetInChildren<Enemy>(Inactive::Include);
    if (habits.harmless || !kind.dropLoot || kind.dropLootChest) return;
    // A row may drop nothing now and then, and what splits leaves its loot to its children.
    for (int kill = 0; kill < 20 && !Scenes::FindComponent<PickupItem>(); ++kill) {
        ExpectToDie();
        for (const Ref<Enemy>& child : Scenes::FindComponents<Enemy>()) Strike(*child, PlayerHit(playerHealth));
        RunFrames(2);
    }
    EXPECT_TRUE(Scenes::FindComponent<PickupItem>()) << "it never drops anything";
}

INSTANTIATE_TEST_SUITE_P(Enemies, EveryEnemy,
                         testing::Combine(testing::ValuesIn(EnemyKinds::Keys()), testing::Values(0, 2, 4)),
                         [](const auto& test) {
                             return Format("{}AtDifficulty{}", std::get<0>(test.param), std::get<1>(test.param));
                         });

}  // namespace
