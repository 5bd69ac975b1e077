#include <set>

#include "core/combat/health.h"
#include "core/element_table.h"
#include "core/pools/pool_manager.h"
#include "core/util/collections.h"
#include "enemies/enemy.h"
#include "enemies/enemy_kind.h"
#include "enemies/enemy_spawn.h"
#include "enemies/enemy_stand_ins.h"
#include "engine/animation/animator.h"
#include "engine/assets/content_check.h"
#include "engine/base/event.h"
#include "engine/base/log.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/cards/card.h"
#include "game/roster.h"
#include "relics/card/arcana_card.h"

namespace {

constexpr float survivalSight = 999;
constexpr Vec2 cardOffset{0, -0.25f};

// A local static, so that registrations run by static initializers in other source files find the
// set constructed, whatever order those files are initialized in.
std::set<std::string, std::less<>>& RegisteredKeys() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

std::string TemplateId(std::string_view key) { return Format("Enemies/{}", key); }

// The enemies' templates, whose roots carry their keys. They are found again after an engine reset, and marked again
// if their files were read anew.
OrderedMap<std::string, const Template*> enemyTemplates;

void ForgetEnemyTemplates() { enemyTemplates.clear(); }
ENGINE_HOOK(Phase::Reset, 0, ForgetEnemyTemplates);

// The order matters: the animator starts while the object is still active, and InitElement runs
// before the settings below read the element.
void HideBehindCard(Enemy& enemy, std::string_view key) {
    SceneObject& object = enemy.Object();
    if (enemy.anim) enemy.anim->EnsureStarted();  // Or it has no picture yet for the card to show.
    object.SetActive(false);
    enemy.InitElement();
    object.SetName(Format("{}{}", object.Name(), Enemy::EnemyTemplateObjects().size()));

    // The card sits a quarter unit below the enemy: one at (3, 2) gets its card at (3, 1.75). A
    // key with "Super" in it, such as SuperKnight, takes the elite palette, while Knight passes
    // -1.
    const CardSettings settings{.entityScript = enemy,
                                .objRef = object,
                                .objSpriteRenderer = enemy.spriteRenderer,
                                .element = enemy.element,
                                .objPos = enemy.Position() + cardOffset,
                                .paletteIndexOverride = Contains(key, "Super") ? Enemy::elitePaletteIndex : -1};
    if (Contains(MultiCard::validEnemies, key)) {
        Instantiate<MultiCard>(MultiCard::Template(), {.position = enemy.Position()})->InitCardSettings(settings);
        return;
    }
    const Ref<Arcana> card = PoolManager::GetPoolItem<Arcana>();
    card->Spawn();
    card->InitCardSettings(settings);
}

}  // namespace

// True if the key is new; a repeat changes nothing and gives false. It leaves a template map that
// is already built as it is, so a late key needs ForgetEnemyTemplates too.
bool EnemyKinds::Register(std::string_view key) { return RegisteredKeys().emplace(key).second; }

bool EnemyKinds::IsRegistered(std::string_view key) { return RegisteredKeys().contains(key); }

std::vector<std::string> EnemyKinds::Keys() { return {RegisteredKeys().begin(), RegisteredKeys().end()}; }

struct EnemyStandIns::Saved {
    std::set<std::string, std::less<>> keys = RegisteredKeys();
};

EnemyStandIns::EnemyStandIns() : saved(std::make_unique<Saved>()) {}
EnemyStandIns::~EnemyStandIns() {
    RegisteredKeys() = std::move(saved->keys);
    ForgetEnemyTemplates();
}

void EnemyStandIns::Add(std::string_view key) {
    EnemyKinds::Register(key);
    ForgetEnemyTemplates();
}

void EnemyStandIns::Remove(std::string_view key) {
    if (const auto found = RegisteredKeys().find(key); found != RegisteredKeys().end()) RegisteredKeys().erase(found);
    ForgetEnemyTemplates();
}

const OrderedMap<std::string, const Template*>& Enemy::EnemyTemplateObjects() {
    if (!enemyTemplates.empty()) return enemyTemplates;
    for (const std::string& key : EnemyKinds::Keys()) {
        const Template& source = Template::Require(TemplateId(key));
        // Amends a template only if its mark differs, so rebuilding the map leaves marked ones
        // alone. Each registered template must have an Enemy in it, as the result is used without
        // a null test.
        if (source.Original().GetInChildren<Enemy>(Inactive::Include)->enemyTemplateName != key)
            source.Amend(
                [&](SceneObject& root) { root.GetInChildren<Enemy>(Inactive::Include)->enemyTemplateName = key; });
        enemyTemplates[key] = &source;
    }
    return enemyTemplates;
}

// Gives null if the key is not built and no ready object was passed, so callers must test the
// result. With newEnemyObj the key picks no template, but it still decides the card.
Ref<Enemy> Enemy::Spawn(std::string_view key, Vec2 position, const EnemySpawnOptions& options) {
    if (!options.newEnemyObj && !IsBuilt(key)) {
        NotBuiltYet(key);
        return nullptr;
    }
    const Ref<SceneObject> object = options.newEnemyObj
                                        ? Ref(options.newEnemyObj)
                                        : Instantiate(EnemyTemplateObjects().at(key), {.position = position});
    object->SetParent(options.parent);
    object->SetPosition(position);

    const Ref<Enemy> enemy = object->GetInChildren<Enemy>();
    enemy->dropLoot = options.dropLoot;
    // Can only switch the count off; when the option is false the template's own setting stands.
    if (options.overrideCountDeath) enemy->countDeathInStats = false;
    enemy->spawnAlerted = options.alerted;
    if (options.survivalMode) {
        enemy->alertRadius = enemy->maxAlertDistance = enemy->escapeRadius = survivalSight;
        enemy->alerted = true;
    }
    // Comes last, because it deactivates the object and reads the position set above.
    if (options.spawnCard) HideBehindCard(*enemy, key);
    return enemy;
}

void Enemy::AddEnemy(SceneObject* object) {
    AddUnique(Roster::enemies, object);
    addEnemyEventHandlers(object);
}

// Made once, on the first call. The family Frost turns Knight into FrostKnight, but SkeletonMage
// into FrostMage, as the mages' variants drop "Skeleton".
const OrderedMap<std::string, std::vector<std::string>>& Enemy::enemyElementalVars() {
    static const auto variants = [] {
        OrderedMap<std::string, std::vector<std::string>> all;
        for (const std::string_view key : neutralEnemyIDs) {
            for (const ElementRow* element : ElementTable::Families()) {
                all[std::string(key)].push_back(Format("{}{}", element->family, key == "SkeletonMage" ? "Mage" : key));
            }
        }
        return all;
    }();
    return variants;
}

// The same table turned round, so FrostMage leads back to SkeletonMage.
const OrderedMap<std::string, std::string>& Enemy::baseEnemyName() {
    static const auto archetypes = [] {
        OrderedMap<std::string, std::string> all;
        for (const auto& [archetype, variants] : enemyElementalVars()) {
            for (const std::string& variant : variants) all[variant] = archetype;
        }
        return all;
    }();
    return archetypes;
}

// The key must be one of neutralEnemyIDs, or the lookup fails. If only FrostKnight and FlameKnight
// are built, Knight gives one of those two; if no variant is built, it gives Knight itself.
std::string Enemy::GetRandomElementalEnemyTemplate(std::string_view neutralKey) {
    std::vector<std::string> built = enemyElementalVars().at(neutralKey);
    std::erase_if(built, std::not_fn(IsBuilt));
    return built.empty() ? std::string(neutralKey) : Random::Of(Purpose::People).PickByID(built);
}

CONTENT_CHECK(EnemiesHaveTemplatesAndLoot) {
    for (const std::string& key : EnemyKinds::Keys()) {
        const Template* source = Template::Find(TemplateId(key));
        const Ref<Enemy> enemy = source ? source->Original().GetInChildren<Enemy>(Inactive::Include) : nullptr;
        check.Require(enemy != nullptr, key, "has no template under Enemies/ with an Enemy in it");
        if (!enemy) continue;
        const Ref<Animator> anim = enemy->Get<Animator>();
        check.Require(anim && anim->Clips(), key, "has no clips");
        check.Require(enemy->Get<Health>() != nullptr, key, "has no Health");
        if (!enemy->attackSkillID.empty()) check.RequireRecord("Data/Enemy/Skills.json", "ID", enemy->attackSkillID);
        // The loot row goes by the class's name, not the key, so templates that share a class
        // share a row.
        if (enemy->dropLoot && !enemy->dropLootChest)
            check.RequireRecord("Data/Loot/LootTable.json", "name", enemy->ClassName());
    }
}

// What a table or a spawn names must be built or be known to come; what is built must not be listed as to come.
CONTENT_CHECK(NamedEnemyKindsAreRegistered) {
    // Sees just the kinds constructed so far: one named inside a function that has not run yet is
    // missed.
    for (const auto& [kind, where] : EnemyKind::Named()) {
        if (!Enemy::IsBuilt(kind.Key()))
            check.Fail(ContentCheck::Place(where), TemplateId(kind.Key()),
                       "is named here, but no class registers it: register it, or list it in not_built_yet.txt");
    }
    for (const std::string& key : EnemyKinds::Keys()) check.RequireNotListed(TemplateId(key));
}
