// What the populator chooses from: the value of each kind, the groups, and their elemental variants.

#include <map>

#include "core/element_table.h"
#include "core/element_type.h"
#include "core/util/collections.h"
#include "decoration/enemies/enemy_decoration.h"
#include "decoration/enemies/enemy_decorator.h"
#include "enemies/enemy.h"
#include "enemies/enemy_kind.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "level/level.h"

namespace {

using Group = EnemyDecorator::EnemyGroup;
using Kinds = std::vector<EnemyKind>;

// The neutral kinds that the tables place; the elements' own are named by the element table.
ENEMY_KIND(Archer);
ENEMY_KIND(Blob);
ENEMY_KIND(BlobRoller);
ENEMY_KIND(BlobSpitter);
ENEMY_KIND(Coffin);
ENEMY_KIND(EnemyTurret);
ENEMY_KIND(Ghoul);
ENEMY_KIND(GhoulLarge);
ENEMY_KIND(Knight);
ENEMY_KIND(Lancer);
ENEMY_KIND(MovingStatue);
ENEMY_KIND(OrbChargeFamiliar);
ENEMY_KIND(OrbRevolveFamiliar);
ENEMY_KIND(OrbShootFamiliar);
ENEMY_KIND(Rogue);
ENEMY_KIND(SkeletonMage);
ENEMY_KIND(Summoner);

// The chance for each single member; useRandomElementalEnemies makes the change certain for
// members that have substitutes.
constexpr float elementalReplacementChance = 0.55f;

// Family::variants follows this order, and the loops over both pair them by index. A new archetype
// therefore needs a variant name in each family.
const std::array archetypes = {Knight, SkeletonMage, Rogue, Archer, Lancer, Summoner};

// The zone enemy has no archetype of its own; OwnKinds lets it take the place of a Blob or an
// EnemyTurret.
struct Family {
    ElementType element;
    std::array<EnemyKind, archetypes.size()> variants;
    EnemyKind zoneEnemy;
};

// Each element's foes: its kin of each archetype and its zone enemy, all named by the element's family.
const std::vector<Family>& Families() {
    static const auto families = [] {
        const auto kind = [](std::string_view family, std::string_view archetype) {
            return EnemyKind(Format("{}{}", family, archetype));
        };
        std::vector<Family> all;
        for (const ElementRow* element : ElementTable::Families()) {
            Family& family = all.emplace_back(Family{element->element, {}, kind(element->family, "ZoneEnemy")});
            // "Skeleton" gives way to the family's name: a family Foo has FooKnight for Knight,
            // but FooMage for SkeletonMage.
            for (size_t i = 0; i < archetypes.size(); ++i)
                family.variants[i] = kind(element->family, Replace(archetypes[i].Key(), "Skeleton", ""));
        }
        return all;
    }();
    return families;
}
// Named before main like the others, so that `bake --check` holds them to the registrations too.
[[maybe_unused]] const std::vector<Family>& familiesNamed = Families();

// The name is taken while the members are still those written in the tables, before
// UpdateEnemyDictWithElements swaps any of them.
Group Named(Group group) {
    group.tableName = group.Name();
    return group;
}
// Open groups take adds.
Group Open(int centerCount, Kinds members) { return Named({centerCount, std::move(members), true, false}); }
// The two flags are allowAdds and isSurvivalRoom, in the order of the struct's fields. Without
// allowAdds, Decorate leaves the group as it is and never works out a budget.
Group Closed(int centerCount, Kinds members) { return Named({centerCount, std::move(members), false, false}); }
// Here the number is the size of a wave, not of a formation.
Group OpenWaves(int waveSize, Kinds members) { return Named({waveSize, std::move(members), true, true}); }
Group Waves(int waveSize, Kinds members) { return Named({waveSize, std::move(members), false, true}); }

// clang-format off
EnemyDecorator::GroupDict CoreGroups() {
    // Order counts: networked play takes the first group that is left in a list after cleaning, so
    // an entry put at the front can change its choice.
    EnemyDecorator::GroupDict groups;
    // The number tells how many of the first members stand in the middle: with 1, the EnemyTurret
    // of {EnemyTurret, Ghoul, Ghoul} does, and the Ghouls go to corners.
    groups[&EnemyCoreDecoration::Core4x4()] = {
        Open(1, {GhoulLarge}),
        Open(1, {Coffin}),
        Open(1, {MovingStatue}),
        Open(1, {SkeletonMage, Knight}),
        Open(1, {Archer, Rogue}),
        Open(1, {EnemyTurret, Ghoul, Ghoul}),
        Open(1, {Lancer, Ghoul, Ghoul}),
        Open(2, {Knight, Rogue}),
        Open(2, {SkeletonMage, SkeletonMage}),
        Open(2, {Archer, Archer}),
        Open(2, {Archer, Lancer}),
        Open(2, {Rogue, Rogue}),
        Open(4, {Blob, Blob, Blob, Blob}),
        Open(3, {Ghoul, Ghoul, Ghoul}),
        Open(3, {Knight, Knight, Knight})};
    groups[&EnemyCoreDecoration::Core6x6()] = {
        Open(1, {GhoulLarge, Ghoul, Ghoul}),
        Open(1, {Summoner, Ghoul, Ghoul}),
        Open(1, {Archer, Knight, Knight}),
        Open(1, {Lancer, Knight, Knight}),
        Open(1, {Rogue, Knight, Knight}),
        Open(1, {SkeletonMage, Knight, Knight}),
        Open(2, {Coffin, Coffin}),
        Open(2, {Lancer, Lancer}),
        Open(2, {Coffin, Lancer}),
        Open(2, {Archer, Rogue, Ghoul, Ghoul}),
        Open(2, {SkeletonMage, SkeletonMage, Ghoul, Ghoul}),
        Open(3, {Knight, Knight, Knight, Ghoul, Ghoul}),
        Open(3, {Coffin, SkeletonMage, SkeletonMage}),
        Open(3, {MovingStatue, EnemyTurret, EnemyTurret}),
        Open(3, {EnemyTurret, EnemyTurret, EnemyTurret})};
    // Uncleaned, this list has 10 groups and the two above have 15 each, so if all three
    // footprints fit a room, this one has a weight of 10 in 40.
    groups[&EnemyCoreDecoration::Core8x8()] = {
        Closed(1, {MovingStatue, Summoner, Ghoul, Ghoul}),
        Closed(1, {MovingStatue, Lancer, Ghoul, Ghoul}),
        Closed(2, {GhoulLarge, GhoulLarge, Ghoul, Ghoul, Ghoul, Ghoul}),
        Closed(2, {Archer, Archer, Knight, Knight}),
        Closed(2, {Summoner, Summoner}),
        Closed(2, {SkeletonMage, SkeletonMage, Knight, Knight}),
        Closed(3, {Ghoul, Ghoul, Ghoul, Ghoul, Ghoul, Ghoul}),
        Closed(3, {Summoner, Coffin, Coffin}),
        Closed(3, {Lancer, Coffin, Coffin}),
        Closed(4, {Archer, SkeletonMage, Knight, Rogue})};
    return groups;
}

EnemyDecorator::GroupDict SurvivalGroups() {
    EnemyDecorator::GroupDict groups;
    // The Open groups are no survival rooms although they are in this table: they claim their
    // floor and stand there from the start. Decorate goes by the table, however, so their adds are
    // still counted by AddCountRange and not by the budget's quotient.
    groups[&EnemySurvivalDecoration::Surv4x4()] = {
        Open(3, {Knight, Ghoul, Ghoul}),
        Open(3, {Lancer, Ghoul, Ghoul}),
        Open(3, {SkeletonMage, Ghoul, Ghoul}),
        Open(3, {Archer, Ghoul, Ghoul}),
        Open(3, {Rogue, Ghoul, Ghoul}),
        OpenWaves(4, {Blob, Blob, Blob, Blob}),
        OpenWaves(4, {Blob, Blob, Ghoul, Ghoul}),
        OpenWaves(3, {Ghoul, Ghoul, Ghoul}),
        OpenWaves(2, {Knight, Knight}),
        OpenWaves(2, {Lancer, Lancer}),
        OpenWaves(2, {SkeletonMage, SkeletonMage}),
        OpenWaves(2, {Archer, Archer}),
        OpenWaves(2, {Rogue, Rogue}),
        OpenWaves(3, {Summoner, Ghoul, Ghoul}),
        OpenWaves(3, {GhoulLarge, Ghoul, Ghoul})};
    // For groups that come in waves the footprint only tells whether the room is big enough, as
    // SpawnSurvivalRoom is not given it.
    groups[&EnemySurvivalDecoration::Surv6x6()] = {
        Waves(3, {Ghoul, Ghoul, EnemyTurret, Knight, Knight, Archer}),
        Waves(3, {Ghoul, Ghoul, Ghoul, Rogue, Rogue}),
        Waves(3, {Ghoul, Ghoul, Rogue, Knight, Knight, Lancer}),
        Waves(4, {Ghoul, Ghoul, Ghoul, Ghoul, Knight, Knight, Knight}),
        Waves(3, {Ghoul, Ghoul, GhoulLarge, GhoulLarge, GhoulLarge}),
        Waves(2, {SkeletonMage, SkeletonMage, Summoner, Summoner}),
        Waves(2, {SkeletonMage, SkeletonMage, Archer, Archer}),
        Waves(4, {Blob, Blob, EnemyTurret, EnemyTurret, Ghoul, Ghoul, Archer}),
        OpenWaves(3, {Summoner, Ghoul, Ghoul, Summoner, Knight, Knight}),
        OpenWaves(5, {Blob, Blob, Blob, Blob, Blob, Coffin, Ghoul, Ghoul, Ghoul})};
    groups[&EnemySurvivalDecoration::Surv8x8()] = {
        Waves(3, {Ghoul, Ghoul, EnemyTurret, Knight, Knight, SkeletonMage, Rogue, Rogue, Archer}),
        Waves(2, {EnemyTurret, EnemyTurret, SkeletonMage, SkeletonMage, Summoner, Summoner}),
        Waves(3, {Ghoul, Ghoul, Ghoul, Knight, Knight, Knight, Lancer, Lancer}),
        Waves(3, {Knight, Ghoul, Ghoul, GhoulLarge, Coffin, Coffin, MovingStatue, GhoulLarge, GhoulLarge}),
        Waves(4, {Blob, Blob, Ghoul, Ghoul, Coffin, Coffin, Ghoul, Ghoul, Lancer, Lancer, Ghoul, Ghoul})};
    return groups;
}
// clang-format on

bool BelongsOnThisFloor(EnemyKind kind) {
    const Template* const* source = Enemy::EnemyTemplateObjects().Find(kind.Key());
    // A kind without a template is not built, and the false keeps it out of the tables and out of
    // OwnKinds.
    if (!source) return false;
    // The element is read from the template itself, so nothing has to be spawned; inactive objects
    // are included in the search.
    const ElementType element = (*source)->Original().GetInChildren<Enemy>(Inactive::Include)->element;
    return element == Level::element || element == ElementType::Neutral;
}

}  // namespace

const OrderedMap<EnemyKind, float>& EnemyDecorator::EnemyValuesDict() {
    // The values do not depend on the floor, so one table serves the whole run. Its keys are also
    // the list from which CleanAllEnemyGroupDicts starts: a kind that is not rated here cannot
    // stay in a group.
    static const auto enemyValuesDict = [] {
        OrderedMap<EnemyKind, float> values;
        const auto rate = [&](float value, const Kinds& kinds) {
            for (const EnemyKind kind : kinds) values[kind] = value;
        };
        rate(0.5f, {Blob});
        rate(0.75f, {BlobSpitter, BlobRoller});
        rate(1, {Ghoul});
        rate(2, {Knight, EnemyTurret, OrbChargeFamiliar, OrbRevolveFamiliar, OrbShootFamiliar});
        rate(2.5f, {Lancer});
        rate(3, {Archer, SkeletonMage});
        rate(4, {Rogue, Summoner, GhoulLarge, Coffin, MovingStatue});
        // Variants are worth 4 whatever their archetype, so a Knight that becomes one goes from 2
        // to 4 and leaves less of the budget for adds, while a Rogue costs the same as before.
        for (const Family& family : Families()) {
            rate(1, {family.zoneEnemy});
            rate(4, Kinds(family.variants.begin(), family.variants.end()));
        }
        return values;
    }();
    return enemyValuesDict;
}

std::string EnemyDecorator::EnemyGroup::Name() const {
    std::string name;
    // Order counts, and each key is followed by a space: Knight and Rogue give "Knight Rogue ",
    // which differs from the name of Rogue and Knight.
    for (const EnemyKind kind : enemyList) name.append(kind.Key()).push_back(' ');
    return name;
}

float EnemyDecorator::EnemyGroup::GroupValue() const {
    float sum = 0;
    // Archer, SkeletonMage, Knight and Rogue make 3 + 3 + 2 + 4 = 12.
    for (const EnemyKind kind : enemyList) sum += EnemyValuesDict().at(kind);
    return sum;
}

void EnemyDecorator::EnemyGroup::Add(const Kinds& members, bool isAdd) {
    // New members go to the end and centerCount stays as it is, so adds never join the formation
    // and addsCount can mark them as the last ones.
    enemyList.insert(enemyList.end(), members.begin(), members.end());
    if (isAdd) addsCount += static_cast<int>(members.size());
}

// One member that is not allowed rules out the whole group; an empty group passes.
bool EnemyDecorator::EnemyGroup::IsAllowed(const Kinds& allowed) const {
    return std::ranges::all_of(enemyList, [&](EnemyKind kind) { return Contains(allowed, kind); });
}

void EnemyDecorator::InitEnemyGroupDict() {
    // Only the adds are appended to and need clearing; the other two tables are replaced whole.
    // LoadElementalEnemies changes all three and so has to come last.
    enemyAddsGroupDict.clear();
    for (const EnemyKind kind : {Blob, Ghoul, Knight, Lancer, Rogue, Archer, SkeletonMage, Summoner})
        enemyAddsGroupDict[&EnemyAddsDecoration::Adds1x1()].push_back(Open(0, {kind}));
    enemyCoreGroupDict = CoreGroups();
    enemySurvGroupDict = SurvivalGroups();
    LoadElementalEnemies();
}

void EnemyDecorator::LoadElementalEnemies() {
    std::vector<Group>& adds = enemyAddsGroupDict[&EnemyAddsDecoration::Adds1x1()];
    eeDict.clear();
    Kinds zoneEnemies;
    for (const auto& [element, variants, zoneEnemy] : Families()) {
        // Stands before the test of the element because the zone enemies of all families are
        // wanted below.
        zoneEnemies.push_back(zoneEnemy);
        if (element != Level::element) continue;
        for (size_t i = 0; i < archetypes.size(); ++i) {
            // Where the variant is not built, the archetype gets no substitute and stays neutral
            // on this floor.
            if (Enemy::IsBuilt(variants[i].Key())) eeDict[archetypes[i]] = {variants[i]};
        }
        // The last loop enters this kind twice more, under Blob and under EnemyTurret, so the adds
        // hold three entries for it.
        adds.push_back(Open(0, {zoneEnemy}));
    }
    // A group that draws the zone enemy of another element drops out of this floor.
    eeDict[Blob] = {BlobSpitter, BlobRoller};
    eeDict[Blob].insert(eeDict[Blob].end(), zoneEnemies.begin(), zoneEnemies.end());
    eeDict[EnemyTurret] = zoneEnemies;

    // eeDict must be complete by now. The adds are not passed through this step: they keep their
    // neutral kinds and get the substitutes as further entries, of which cleaning then removes
    // those of other elements.
    UpdateEnemyDictWithElements(enemyCoreGroupDict);
    UpdateEnemyDictWithElements(enemySurvGroupDict);
    for (const auto& [kind, substitutes] : eeDict) {
        for (const EnemyKind substitute : substitutes) adds.push_back(Open(0, {substitute}));
    }
}

// Each member draws from numbers of its own, by its place in the tables, so that a kind built from now on, which gives
// some members substitutes, moves no other member's draws.
void EnemyDecorator::UpdateEnemyDictWithElements(GroupDict& dict) const {
    // One draw from the shared stream for a whole table, however many members it has.
    const uint64_t salt = Random::Of(Purpose::People).Next();
    uint64_t place = 0;
    for (auto& [slot, groups] : dict) {
        for (Group& group : groups) {
            for (EnemyKind& member : group.enemyList) {
                const Kinds* substitutes = eeDict.Find(member);
                // The count also rises for members without substitutes, so a member's number
                // depends on its place alone.
                Rng draws(Rng::Mix(salt ^ Rng::Mix(++place)));
                // If the Knight's variant is built, three Knights all stay neutral with a chance
                // of 0.45 x 0.45 x 0.45, about 9%. A Ghoul has no entry in eeDict and never
                // changes.
                if (substitutes && (Level::useRandomElementalEnemies || draws.Value() < elementalReplacementChance))
                    member = draws.PickByID(*substitutes, &EnemyKind::Key);
            }
        }
    }
}

std::vector<std::pair<EnemyKind, Kinds>> EnemyDecorator::OwnKinds() const {
    std::vector<std::pair<EnemyKind, Kinds>> own;
    for (const auto& [element, variants, zoneEnemy] : Families()) {
        if (element != Level::element) continue;
        for (size_t i = 0; i < archetypes.size(); ++i) {
            // Checks the template too, so a variant that is named but not built is never asked
            // for.
            if (BelongsOnThisFloor(variants[i])) own.push_back({variants[i], {archetypes[i]}});
        }
        if (BelongsOnThisFloor(zoneEnemy)) own.push_back({zoneEnemy, {Blob, EnemyTurret}});
    }
    return own;
}

// The 55% draw of each member leaves some floors with only two or three of their own kinds. A kind that is missing
// takes the place of a member of its archetype, or else of one that is of no kind of the floor's, or else of a second
// of a kind that is there twice. It goes by the order of the groups, so both devices would agree.
void EnemyDecorator::BringOutOwnKinds() {
    const auto own = OwnKinds();
    const auto isOwn = [&](EnemyKind kind) {
        return std::ranges::any_of(own, [&](const auto& o) { return o.first == kind; });
    };
    // Points into the waiting groups, so writing through a pointer changes what will be spawned.
    // The groups and their lists must not grow or move while these are in use.
    std::vector<EnemyKind*> members;
    for (WaitingGroup& waitingGroup : *waiting) {
        for (EnemyKind& member : waitingGroup.group.enemyList) members.push_back(&member);
    }
    const auto present = [&] {
        std::map<EnemyKind, int> counts;
        for (const EnemyKind* member : members) {
            if (isOwn(*member)) ++counts[*member];
        }
        return counts;
    };
    const auto firstMember = [&](auto&& fits) -> EnemyKind* {
        const auto found = std::ranges::find_if(members, [&](const EnemyKind* member) { return fits(*member); });
        return found != members.end() ? *found : nullptr;
    };
    // A floor with only three kinds of its own aims at three; with none, the loop below does not
    // run.
    const size_t wanted = std::min<size_t>(ownKindsWanted, own.size());
    for (const auto& [kind, replaces] : own) {
        // Counted afresh for each kind, because the swap before may have added one kind or reduced
        // another.
        const auto counts = present();
        if (counts.size() >= wanted) return;
        if (counts.contains(kind)) continue;
        EnemyKind* slot = firstMember([&](EnemyKind member) { return Contains(replaces, member); });
        // If the groups hold Ghoul, Ghoul and Knight and the variant of Rogue is missing, there is
        // no Rogue to replace, so the first Ghoul becomes it.
        if (!slot) slot = firstMember([&](EnemyKind member) { return !isOwn(member); });
        // Requiring more than one keeps this step from removing a kind that is there only once,
        // which would gain nothing.
        if (!slot)
            slot = firstMember([&](EnemyKind member) { return counts.contains(member) && counts.at(member) > 1; });
        // Without a slot the kind stays missing. The swap is charged to no budget: a Blob worth
        // 0.5 can become a variant worth 4.
        if (slot) *slot = kind;
    }
}

void EnemyDecorator::CleanAllEnemyGroupDicts() {
    Kinds allowed = EnemyValuesDict().Keys();
    // Leaves the neutral kinds and those of the floor's element, as far as they are built.
    std::erase_if(allowed, std::not_fn(BelongsOnThisFloor));
    for (GroupDict* dict : {&enemyAddsGroupDict, &enemyCoreGroupDict, &enemySurvGroupDict}) {
        // The footprint stays as a key even if its list ends up empty, which is why
        // ChooseFootprint checks for that.
        for (auto& [slot, groups] : *dict)
            std::erase_if(groups, [&](const Group& group) { return !group.IsAllowed(allowed); });
    }
}
