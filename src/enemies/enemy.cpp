#include "enemies/enemy.h"
#include "attacks/attack_tools.h"
#include "attacks/hit_box_kinds.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/directions.h"
#include "core/element_table.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/entity/lines_by_turn.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/geometry.h"
#include "core/pools/pool_manager.h"
#include "core/skills/cooldown_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/global_stats.h"
#include "enemies/skills/movement_skills.h"
#include "enemies/states/reaction_states.h"
#include "enemies/states/travel_states.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/place_seed.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_kinds.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/layer.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "fx/elements/fire_effects.h"
#include "fx/particles/dust_emitter.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "level/pathfinding/pathfinder.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "rooms/portals/portal.h"

NET_SENDS(TransportObject, CreateEnemyController, (bool isEnum, const std::string& enemyName));

REGISTER_COMPONENT(Enemy);

namespace {

constexpr int hurtAudioCount = 5, deadAudioCount = 7;
// Neutral enemies have a look for each of the first difficulties.
constexpr int lastNeutralPaletteIndex = 2;

}  // namespace

void Enemy::Bind(Fields& f) {
    Entity::Bind(f);
    f("animFacingDirections", animFacingDirections)("canMove", canMove)("onlyTargetPlayers", onlyTargetPlayers);
    f("useExitTransitions", useExitTransitions)("minNodeDist", minNodeDist);
    f("alertRadius", alertRadius)("maxAlertDistance", maxAlertDistance)("escapeRadius", escapeRadius);
    f("canAlertOthers", canAlertOthers)("alertNearbyEnemiesRadius", alertNearbyEnemiesRadius);
    f("spawnAlerted", spawnAlerted)("attackRadius", attackRadius)("attackSkillID", attackSkillID);
    f("surroundTarget", surroundTarget)("surroundRadius", surroundRadius);
    f("attackAudioID", attackAudioID)("attackAnimAudioPlayTime", attackAnimAudioPlayTime);
    f("minPitch", minPitch)("maxPitch", maxPitch);
    f("destroyOnDeath", destroyOnDeath)("countDeathInStats", countDeathInStats);
    f("dropLoot", dropLoot)("dropLootChest", dropLootChest)("chestLootTableID", chestLootTableID);
    f.Copied(enemyTemplateName);
}

void Enemy::Awake() {
    entityKind = EntityKind::Enemy;
    skillCategory = globalEnemySkillCategory;
    Entity::Awake();
    multiAnimHurt = false;
    cooldownManager = Shared<CooldownManager>::Make();
    traversableNodeMap = &Pathfinder::nodeMap;
    enemyTypeString = ClassName();

    leftHandTrans = Find("EnemyLeftHand");
    rightHandTrans = Find("EnemyRightHand");
    if (floorContact) originalFloorContactLayermask = floorContact->GetLayer();

    fsm = Shared<FSM>::Make("Idle");
    SeedDraws(BattleServerManager::IsNetworked() ? PlaceSeed(Position()) : Random::Of(Purpose::Enemies).Next());
    // Each has a period of its own, so that a group does not ask for its paths in one frame.
    requestPathTime = Draws().Range(1.5f, 2.0f);
    InitAudio();
    InitFSM();
    if (!fsm->currentState && fsm->HasState(fsm->defaultStateName)) fsm->ChangeState(fsm->defaultStateName);
    // A floor with foes of fire sees their blasts, rings and pops: their frames are drawn before its play.
    if (element == ElementType::Fire) {
        FireExplosion::DrawAhead();
        FlameCircleBurst::DrawAhead();
        SmallFireballExplosion::DrawAhead();
    }
}

void Enemy::InitComponents() {
    Entity::InitComponents();
    if (const auto body = Find<SpriteRenderer>("EnemySprite")) spriteRenderer = body;
}

void Enemy::Start() {
    Entity::Start();
    // Its health guessed at the first sprite so named. A hit flashes the figure, the parts drawn on it that take its
    // palette, as a flower's head on its stalk, and the loose parts drawn beside it on its layer in its palette, as an
    // archer's arms and bow or a lancer's lance. A shot's flare or a thrust drawn on another layer stays as it is.
    if (health && spriteRenderer) {
        health->entitySprites = {spriteRenderer};
        const auto onFigure = [&](const SpriteRenderer& part) {
            return part.Object().IsUnder(spriteRenderer->Object()) ||
                   part.SortingLayer() == spriteRenderer->SortingLayer();
        };
        for (const Ref<SpriteRenderer>& part : Object().GetAllInChildren<SpriteRenderer>(Inactive::Include)) {
            if (part != spriteRenderer && part->GetMaterial().palette && onFigure(*part))
                health->entitySprites.push_back(part);
        }
    }
    ApplyGlobalStats();
    if (!targetGroup) targetGroup = &Roster::allies;
    if (!currentGroup) currentGroup = &Roster::enemies;
    AddUnique(*currentGroup, &Object());
    myOrigin = Position();
    InitElement();
    InitNearbyEnemyList();
    // Its idle state was entered before its spawner could say so.
    if (spawnAlerted) BecomeAlerted();
    const Ref<TransportObject> self = BattleServerManager::Self();
    if (self && BattleServerManager::IsHost() && needsNetProxy)
        Net::CreateEnemyController(self, false, enemyTypeString);
    // The guest's is a copy from the first: what it does next is the host's to say.
    if (BattleServerManager::IsClient() && needsNetProxy) fsm->awaitsHost = true;
    enemySpawnEventHandlers(this);
}

namespace {

// An enemy's hit box is told apart by name, so that neither the shots flying through a crowd nor the crowd's own hurt
// boxes and feet are paired with the hit box of every enemy about to strike.
[[maybe_unused]] const ColliderKinds::Mask enemyHitBoxes = ColliderKinds::Named("EnemyAttackBox");

// While its attack alone hears what its hit box touches, the hit box need meet only what the attack's record names:
// the attack strikes nothing else. The contacts go to the hit box's object and to its body's, which lies at or above it
// within the enemy, so all of those are asked. A hit box is told again each time that it is switched on.
void KeepToItsTargets(const SceneObject& enemy, Attack* attack) {
    Collider* const hitBox = attack ? attack->collider.Get() : nullptr;
    if (!hitBox || !hitBox->IsActiveAndEnabled()) return;
    const bool aloneHears = attack->atkInfo != nullptr && OnlyTheAttackHears(*attack, enemy);
    ColliderKinds::Seek(*hitBox, aloneHears ? attack->atkInfo->targetNames->Kinds() : ColliderKinds::all);
}

// An enemy's fixed step and late update are short, so each asks further ahead than its frame's update.
LinesByTurn<8> fixedSteps(4);
LinesByTurn<1> lateUpdates(8);

}  // namespace

// A crowd's enemies are each reached cold at every physics step: each asks for what the one a few turns on read last
// time (its machine, its state, its attack and the attack's hit box with its object), which then arrive in time.
void Enemy::FixedUpdate() {
    const size_t turn = fixedSteps.Take(Time::Step());
    Entity::FixedUpdate();
    fsm->FixedUpdate();
    Attack* const held = attack.Get();
    KeepToItsTargets(Object(), held);
    const Collider* const hitBox = held ? held->collider.Get() : nullptr;
    fixedSteps.Note(turn, reinterpret_cast<const char*>(this) + 128);
    fixedSteps.Note(turn, fsm.get());
    fixedSteps.Note(turn, fsm->Current());
    fixedSteps.Note(turn, held, 1);
    fixedSteps.Note(turn, hitBox, 1);
    if (hitBox) fixedSteps.Note(turn, &hitBox->Object());
}

void Enemy::LateUpdate() {
    const size_t turn = lateUpdates.Take(Time::Frame());
    Entity::LateUpdate();
    WatchProxy();
    lateUpdates.Note(turn, fsm.get());
}

// The places around a target outlast the scene, so one that is held must go back.
void Enemy::OnDestroy() {
    ReleaseSurroundPoint();
    Entity::OnDestroy();
}

// An enemy draws from its own numbers, so that what one foe draws never moves another's. Alone, each begins from a
// number that the enemies' stream gives it as it is made. With two devices, where the guest makes its copies at
// moments of its own, they begin from the place where it was made, so that no two make the same first choices.
Rng& Enemy::Draws() { return draws; }

void Enemy::SeedDraws(uint32_t seed) {
    drawSeed = seed;
    draws = Rng(seed);
}

int Enemy::VolleysOwed(int loosed) const { return fsm->FollowsHost() && hostVolleys >= 0 ? hostVolleys - loosed : 0; }

void Enemy::LeaveEnemyList(SceneObject& object) {
    std::erase(Roster::enemies, &object);
    std::erase_if(unlisted, [](const Ref<SceneObject>& gone) { return !gone; });
    AddUnique(unlisted, &object);
}

// A copy that the host's word has bound goes once its proxy is lost. So does a summoned one that no proxy has bound in
// that time: the host makes a summons's proxy as it makes the summons, so that copy's is gone with a summons that died
// there first, and the copy would stand to the end, taking blows that nothing books. A floor's own enemies wait on,
// since a slow host may still be loading the floor.
void Enemy::WatchProxy() {
    if (!fsm->isNetEnemy && !(fsm->awaitsHost && summoned)) return;
    delayNoConnectTime = netController ? proxyGraceTime : delayNoConnectTime - Time::Delta();
    if (delayNoConnectTime < 0) DestroyObject();
}

void Enemy::InitAudio() {
    hurtAudioIDs.clear();
    deadAudioIDs.clear();
    for (int i = 0; i < hurtAudioCount; ++i) hurtAudioIDs.push_back(Format("EnemyHurt{}", i));
    for (int i = 0; i < deadAudioCount; ++i) deadAudioIDs.push_back(Format("EnemyDead{}", i));
}

void Enemy::AddReactionStates() {
    AddState<EnemyHurtState>("Hurt");
    AddState<EnemyFrozenState>("Frozen");
    AddState<EnemyDeadState>("Dead");
    AddState<EnemyFallState>("Fall");
}

void Enemy::AddStandardStates() {
    AddState<IdleState>("Idle");
    AddState<GoBackState>("GoBack");
    AddState<ChaseState>("Chase");
    AddReactionStates();
}

Enemy::DashState& Enemy::AddPitDash(int requiredDifficulty) {
    auto& dash = AddSkill<DashState>(
        "Dash", {.difficulty = requiredDifficulty, .priority = 10, .maxRadius = 16, .cooldown = 0.35f});
    dash.allowReset = dash.dashOverPits = dash.onlyDashOverPits = true;
    dash.castingAnimName = "Dash";
    return dash;
}

int Enemy::CurrentDifficulty() { return RunCounters::CurrentDifficulty(); }

void Enemy::ApplyGlobalStats() {
    if (health) health->healthStat.AddMod(EnemyGlobalStatManager::healthMod);
}

void Enemy::ToggleFloorContact(bool allyCollisionOn) {
    if (!floorContact) return;
    floorContact->SetLayer(allyCollisionOn ? originalFloorContactLayermask : Layer("IgnoreAllyEnemyFloorContact"));
}

void Enemy::ToggleEnemyFloorContact(bool givenStatus) {
    if (!floorContact) return;
    floorContact->SetLayer(givenStatus ? originalFloorContactLayermask : Layer("IgnoreEnemyFloorContact"));
}

// From its own draws, so that a copy made in the middle of a fight, as a summons is, faces as the host's does.
void Enemy::RandomizeFacingDir() {
    if (fsm->previousState) return;
    facingDirection = Draws().Value() < 0.5f ? FacingDirection::Left : FacingDirection::Right;
}

void Enemy::ResetEnemy() {
    SetPosition(myOrigin);
    Object().SetLocalScale(originalScale);
    Object().SetRotation(Quat::Euler(originalRotation));
    health->healthStat.SetCurrentValue(health->healthStat.ModifiedValue());
    fsm->ChangeState(fsm->defaultStateName);
}

void Enemy::SetAffiliation(bool isEnemy) {
    myOrigin = Position();
    if (currentGroup) std::erase(*currentGroup, &Object());
    skillCategory = isEnemy ? globalEnemySkillCategory : "EnemyOnly";
    targetGroup = isEnemy ? &Roster::allies : &Roster::enemies;
    currentGroup = isEnemy ? &Roster::enemies : &Roster::allies;
    if (hurtBoxCollider)
        hurtBoxTransform->SetName(std::string(isEnemy ? GameNumbers::enemyHBStr : GameNumbers::ffaHBStr));
    if (floorContact) floorContact->SetName(std::string(isEnemy ? GameNumbers::enemyFCStr : GameNumbers::ffaFCStr));
    std::erase(*targetGroup, &Object());
    // Control also ends with death, and a corpse is nobody's target.
    if (!IsInState("Dead")) AddUnique(*currentGroup, &Object());
}

void Enemy::ArmAttack(std::string_view skillID, int level) {
    if (attack && !skillID.empty()) attack->SetAttackInfo(skillCategory, skillID, level);
}

void Enemy::TurnAttackBox(Vec2 direction) {
    if (facingDirection == FacingDirection::Left) direction.x = -direction.x;
    if (attack) attack->Object().SetLocalAngle(Geometry::GetRotationAngle(direction));
}

const OrderedMap<ElementType, int>& Enemy::elementToPalette() {
    static const auto palettes = [] {
        OrderedMap<ElementType, int> rows;
        for (const ElementRow& row : ElementTable::All()) {
            if (row.enemyPalette >= 0) rows[row.element] = row.enemyPalette;
        }
        return rows;
    }();
    return palettes;
}

int Enemy::SetPaletteIndex(SpriteRenderer* renderer) {
    const int* elementRow = elementToPalette().Find(element);
    if (!renderer || !elementRow || !renderer->GetMaterial().palette) return 0;
    Material& material = renderer->GetMaterial();
    const bool showsDifficulty = element == ElementType::Neutral && CurrentDifficulty() >= 1 &&
                                 Math::ToInt(material.paletteCount) > EnemyElementCount() + 1;
    paletteIndex = showsDifficulty ? std::min(CurrentDifficulty(), lastNeutralPaletteIndex) : *elementRow;
    material.paletteIndex = static_cast<float>(paletteIndex);
    return paletteIndex;
}

void Enemy::InitElement() { SetPaletteIndex(spriteRenderer); }

void Enemy::InitElement(const std::vector<Ref<SpriteRenderer>>& renderers) {
    for (SpriteRenderer* renderer : renderers) SetPaletteIndex(renderer);
}

void Enemy::SetOutlineColor(Color color, std::optional<Color> secondColor) {
    armorFlashInRoutine.Stop();
    if (!spriteRenderer) return;
    Material& material = spriteRenderer->GetMaterial();
    if (material.outlineColor == color && (!secondColor || material.outlineColor2 == *secondColor)) return;
    if (color == armorCastColor) {
        armorFlashInRoutine = StartRoutine(FlashInOutline(color, secondColor));
        return;
    }
    material.outlineColor = color;
    if (secondColor) material.outlineColor2 = *secondColor;
}

void Enemy::PlayOwnAudio(std::string_view audioID) const { PlayAtPitch(audioID, Position(), minPitch, maxPitch); }

void Enemy::SpawnEnemyPortal(Vec2 position) { SpawnPortal::Show(position, SpawnPortal::enemyColor); }

void Enemy::PlayTeleportSmokeEffect(Vec2 position) {
    struct Puff {
        std::string_view pool;
        int count;
        Vec2 offset;
    };
    static constexpr Puff puffs[] = {{"SmokeEmitter", 10, {-0.5f, 0}},    {"SmokeEmitter", 10, {0.5f, 0}},
                                     {"SmokeEmitter", 10, {0, 0.75f}},    {"SmokeEmitter", 10, {0, 1.5f}},
                                     {"SmokeEmitter", 10, {0, 2.25f}},    {"SmokeSmallEmitter", 10, {0, 2}},
                                     {"SmokeSmallEmitter", 8, {0, 2.75f}}};
    EmitEffect("CursedAuraBurstEffect",
               {6, position + GameNumbers::Vector2UpHalf, ParticleEffectOverrides::StartColorBlackAlpha0p25});
    for (const Puff& puff : puffs) {
        EmitEffect(puff.pool, {puff.count, position + puff.offset, ParticleEffectOverrides::StartLifeTimeOne});
    }
    PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(30, 1, 0.15f, -1, position);
}
