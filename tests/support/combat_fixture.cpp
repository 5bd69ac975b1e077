/*
 * Prepares the services that combat needs and makes the actors, ground, skills and hits that tests
 * combine. The constructor starts the timers, the layer masks and the skill tables before a test
 * body runs, and the static helpers build on that. Damage is read back from an actor's health,
 * either as the change over one hit or as the gap below its maximum.
 */
#include "support/combat_fixture.h"

#include "core/collisions.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/game_numbers.h"
#include "core/skills/stat_manager.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/assets/assets.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace {

// Drives the timer service from the scene's fixed steps, so timers advance with the frames a test
// runs and stand still between them.
class TimerClock : public Component {
public:
    void FixedUpdate() override { TimerService::Update(Time::Now()); }
};

}  // namespace

CombatTest::CombatTest() {
    TimerService::InitStopwatch();
    MakeObjectWith<TimerClock>();
    ChaosCollisions::InitializeLayermasks();
    StatManager::LoadPlayerSkills("0");
    StatManager::LoadEnemySkills("Scaled");
    RunFrames(1);
}

Ref<Entity> CombatTest::SpawnDummy(Vec2 position, std::string_view templateId) {
    const auto dummy = Spawning::MakeCopy<Entity>(templateId, nullptr, position);
    dummy->anim->SetClips(ClipSet::Find("Characters/Knight"));
    dummy->health->healthStat.Initialize(1000);
    dummy->health->critHealModStat.Initialize(0);
    // The machine is stored in the dummy first and then filled through the reference. The states
    // are given a plain pointer to the dummy, and "Idle" has to be added before the change to it.
    FSM& fsm = *(dummy->fsm = Shared<FSM>::Make("Idle"));
    fsm.AddState<State<Entity>>("Idle", dummy.Get());
    fsm.AddState<State<Entity>>("Run", dummy.Get());
    fsm.AddState<Entity::HurtState>("Hurt", dummy.Get());
    fsm.AddState<Entity::FrozenState>("Frozen", dummy.Get());
    fsm.AddState<Entity::FallState>("Fall", dummy.Get());
    fsm.AddState<Entity::DeadState>("Dead", dummy.Get());
    fsm.ChangeState("Idle");
    // Starting the components here lets a test strike the dummy without running a frame first. It
    // comes last, so that they start with the clips, stats and states already in place.
    for (const Ref<Component>& component : dummy->Object().GetAll<Component>()) component->EnsureStarted();
    return dummy;
}

void CombatTest::AddGround(Layer layer, Vec2 center, Vec2 size) {
    const Ref<BoxCollider> box = MakeObjectWith<BoxCollider>(center);
    box->Object().SetLayer(layer);
    box->SetSize(size);
}

void CombatTest::LoadSkills(std::string_view entries, std::string_view category, std::string_view suffix) {
    // Doubled braces are Format's way to write one, so the entry {"ID": ["A"]} becomes
    // {"skillStats": [{"ID": ["A"]}]}. The text is provided before LoadData asks for it, there
    // with "Assets/" in front of the path.
    Assets::Provide("Data/TestSkills.json", Format(R"({{"skillStats": [{}]}})", entries));
    StatManager::LoadData("Assets/Data/TestSkills.json", StatManager::statFieldStr, category, suffix);
}

AttackInfo CombatTest::MakeHit(int damage, ElementType element) {
    AttackInfo hit;
    hit.skillCategory = "Test";
    hit.damage = damage;
    hit.elementType = hit.subElementType = element;
    hit.targetNames->Add(GameNumbers::enemyHBStr);
    return hit;
}

// Measures what was really lost, after whatever TakeDamage makes of the hit: from 1000 to 950
// gives 50, and a gain in health would give a negative number.
int CombatTest::Deal(Entity& target, AttackInfo hit) {
    const int before = target.health->CurrentHealthValue();
    target.health->TakeDamage(hit);
    return before - target.health->CurrentHealthValue();
}

int CombatTest::HealthLost(const Entity& target) {
    // The maximum is the modified one, so with 1000 raised to 1200 and 1000 left, this gives 200
    // without a single hit.
    return Math::ToInt(target.health->healthStat.ModifiedValue()) - target.health->CurrentHealthValue();
}
