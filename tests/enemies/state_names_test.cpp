// The game reads an actor by words in its state's name: the hit pipeline looks for "Frozen" and "Fall", a pit for
// "Dead" and "Death", the burning and the alarms for the walking states. A state named just so is that state, whatever
// its class; a longer name may carry such a word only if its state is of that kind: a skill called "FallingStars"
// would be taken for a fall, one called "RuneCircle" for a walk.

#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/fsm/state.h"
#include "core/util/collections.h"
#include "enemies/enemy.h"
#include "enemies/enemy_spawn.h"
#include "enemies/states/travel_states.h"
#include "engine/assets/assets.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "support/enemy_fixture.h"

namespace {

struct ReservedWord {
    std::string_view word;
    std::string_view kind;
    bool (*isOne)(const IState&);
};

template <class S>
bool Is(const IState& state) {
    return dynamic_cast<const S*>(&state) != nullptr;
}

bool Never(const IState&) { return false; }

// The last boss's pause behind its barrier between two chaos skills is an idle of its own: like an idle, it puts out
// the glow of the skill before it.
bool IsIdle(const IState& state) { return Is<Enemy::IdleState>(state) || state.name == "FinalBossIdleShield"; }

constexpr ReservedWord reservedWords[] = {
    {"Dead", "dead state", Is<Entity::DeadState>},
    {"Death", "dead state", Is<Entity::DeadState>},
    {"Fall", "fall", Is<Entity::FallState>},
    {"Frozen", "frozen state", Is<Entity::FrozenState>},
    {"Hurt", "hurt state", Is<Entity::HurtState>},
    {"Idle", "idle state", IsIdle},
    {"GoBack", "way home", Is<Enemy::GoBackState>},
    {"Chase", "chase", Is<Enemy::ChaseState>},
    {"Surround", "surround", Is<Enemy::SurroundState>},
    {"Run", "player's run", Never},
    {"Pause", "player's pause", Never},
};

// Each of its states whose name breaks the rule, with the word that it takes.
std::vector<std::string> Misnamed(const Enemy& actor) {
    std::vector<std::string> faults;
    for (const auto& [name, state] : actor.fsm->States()) {
        for (const ReservedWord& reserved : reservedWords) {
            if (name != reserved.word && Contains(name, reserved.word) && !reserved.isOne(*state))
                faults.push_back(Format("'{}' says \"{}\" but is no {}", name, reserved.word, reserved.kind));
        }
    }
    return faults;
}

class StateNames : public EnemyTest {};

TEST_F(StateNames, HoldAReservedWordOnlyInAStateOfThatKind) {
    std::vector<std::string> owners;
    for (const std::string& key : EnemyKinds::Keys()) owners.push_back("Enemies/" + key);
    for (const std::string& path : Assets::List("Templates/Bosses/")) {
        if (path.ends_with(".template")) owners.push_back(path.substr(10, path.size() - 10 - 9));
    }
    ASSERT_TRUE(Contains(owners, "Bosses/FireBoss"));

    for (const std::string& id : owners) {
        const Ref<SceneObject> object = Instantiate(id, {.position = Vec2(6, 0)});
        const Ref<Enemy> actor = object->GetInChildren<Enemy>(Inactive::Include);
        ASSERT_TRUE(actor && actor->fsm) << id;
        EXPECT_THAT(Misnamed(*actor), testing::IsEmpty()) << id;
        object->DestroyNow();
    }
}

// The rule catches the accident that it is there for.
TEST_F(StateNames, AWordTakenByAccidentIsFound) {
    const Ref<Enemy> knight = SpawnEnemy("Knight", {6, 0});
    ASSERT_THAT(Misnamed(*knight), testing::IsEmpty());
    knight->fsm->AddState<Enemy::ChaseState>("FallingStars", knight.Get());
    knight->fsm->AddState<Enemy::ChaseState>("RuneCircle", knight.Get());
    EXPECT_THAT(Misnamed(*knight), testing::ElementsAre("'FallingStars' says \"Fall\" but is no fall",
                                                        "'RuneCircle' says \"Run\" but is no player's run"));
}

}  // namespace
