/*
 * Joins two sources of knowledge about relics: the factories that code registers under an id, and
 * the rows of a data table that is read when first needed. Prototypes builds one item for each id
 * that has both, and keeps them until a stale flag says that the registrations or the rows have
 * changed. The rows are checked against the file's version after each engine reset and parsed
 * again only if it differs. The content check at the end holds registrations, rows, icons, texts
 * and store prices against one another.
 */
#include "relics/relic_registry.h"

#include <map>
#include <optional>
#include <set>

#include "core/util/shared.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"
#include "engine/base/color.h"
#include "engine/base/data.h"
#include "engine/base/log.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"
#include "relics/item.h"
#include "relics/item_category.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic_stand_ins.h"

namespace {

// The source location is kept so that the content check can point a complaint at the place of
// registration.
struct Registration {
    RelicRegistry::Factory factory;
    std::source_location where;
};

// Whatever changes the registrations or the rows must set prototypesAreStale; only Prototypes
// clears it. It starts out true so that the first call builds the map.
struct Registry {
    OrderedMap<std::string, Registration> registrations;
    OrderedMap<std::string, Shared<Item>> prototypes;
    bool prototypesAreStale = true;
};

// Built on first use, so that an Add which runs during static initialisation in another source
// file finds it ready, whatever the order in which the files are initialised.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

constexpr std::string_view tablePath = "Data/Loot/Relics.json", tableFolder = "Data/Loot/Relics";

std::vector<std::string> Words(const Data& list) {
    std::vector<std::string> words;
    for (const Data& word : list.Items()) words.push_back(word.String());
    return words;
}

// A field that names no category or source is left as it was; the content check tells of it.
RelicRow ReadRow(const Data& record) {
    RelicRow row{.id = record["id"].String()};
    row.category = ParseEnum<ItemCategory>(record["category"].String()).value_or(row.category);
    row.source = ParseEnum<RelicRow::Source>(record["source"].String()).value_or(row.source);
    row.tier = record["tier"].Int(row.tier);
    row.notForSale = record["notForSale"].Bool();
    // Assigned only if the record holds a number; otherwise the row keeps its own default.
    if (record["price"].IsNumber()) row.price = record["price"].Int();
    row.members = Words(record["members"]);
    row.parts = Words(record["parts"]);
    row.oneOf = record["oneOf"].String();
    return row;
}

// Read at the first use, and again after the engine is reset if the file's bytes have changed.
struct ReadRows {
    std::vector<RelicRow> rows;
    std::string version;   // of the file's bytes, as Assets tells it
    bool checked = false;  // since the last reset
};
// Empty until the first call of Rows. A new read replaces the whole value, so references, spans
// and row pointers handed out earlier do not outlive it.
std::optional<ReadRows> read;

// Drops only the mark, not the rows: if the file proves unchanged, Rows goes on using them, and
// pointers into them stay good.
void ForgetRows() {
    if (read) read->checked = false;
}
ENGINE_HOOK(Phase::Reset, 0, ForgetRows);

const std::vector<RelicRow>& Rows() {
    if (read && read->checked) return read->rows;
    std::string version = Assets::Version(tablePath);
    // Same bytes as before the reset: neither the rows nor the prototypes need building again.
    if (read && read->version == version) {
        read->checked = true;
        return read->rows;
    }
    // Marked as checked before the parse, so a table that turns out empty is not read again at
    // every call. Another read takes both a reset and a changed version.
    ReadRows& fresh = read.emplace(ReadRows{.version = std::move(version), .checked = true});
    const Data table = Assets::ReadData(tablePath);
    for (const Data& record : table["relics"].Items()) fresh.rows.push_back(ReadRow(record));
    // Read once: a read before the archives are mounted would leave the game without relics for good.
    if (fresh.rows.empty()) Log::Error("{} lists no relics", tablePath);
    // The prototypes follow the table's ids and order, so they are out of date even if no
    // registration has changed.
    TheRegistry().prototypesAreStale = true;
    return fresh.rows;
}

}  // namespace

// A second registration under the same id replaces the first. The result is always true, which
// lets a call serve as the initialiser of a static variable.
bool RelicRegistry::Add(std::string_view id, Factory factory, std::source_location where) {
    TheRegistry().registrations[std::string(id)] = {std::move(factory), where};
    TheRegistry().prototypesAreStale = true;
    return true;
}

// The member's initialiser does the saving: constructing a Saved copies all registrations as they
// stand.
struct RelicStandIns::Saved {
    OrderedMap<std::string, Registration> registrations = TheRegistry().registrations;
};

RelicStandIns::RelicStandIns() : saved(std::make_unique<Saved>()) {}
RelicStandIns::~RelicStandIns() {
    TheRegistry().registrations = std::move(saved->registrations);
    TheRegistry().prototypesAreStale = true;
}

bool RelicRegistry::IsBuilt(std::string_view id) { return TheRegistry().registrations.contains(id); }

// Runs the factory at each call and gives null for an id that is not registered.
Shared<Item> RelicRegistry::Create(std::string_view id) {
    const Registration* registration = TheRegistry().registrations.Find(id);
    return registration ? registration->factory() : nullptr;
}

std::vector<std::string> RelicRegistry::RegisteredIDs() {
    std::vector<std::string> ids = TheRegistry().registrations.Keys();
    // Makes the result independent of the order in which the relics were registered.
    std::ranges::sort(ids);
    return ids;
}

// The map is in table order and leaves out rows without a registration as well as registrations
// without a row. It is refilled in place, so a caller that keeps an item past a rebuild needs its
// own Shared copy.
const OrderedMap<std::string, Shared<Item>>& RelicRegistry::Prototypes() {
    Registry& registry = TheRegistry();
    Rows();  // which makes them stale if it reads the table anew
    // The flag is cleared before the factories run, so one that calls Prototypes itself gets the
    // map as filled so far instead of starting another rebuild.
    if (!std::exchange(registry.prototypesAreStale, false)) return registry.prototypes;
    registry.prototypes.clear();
    for (const RelicRow& row : Table()) {
        if (IsBuilt(row.id)) registry.prototypes[row.id] = Create(row.id);
    }
    return registry.prototypes;
}

std::span<const RelicRow> RelicRegistry::Table() { return Rows(); }

// Searches the rows in order and returns the first match. The pointer leads into the table's own
// storage and lasts until the table is read anew.
const RelicRow* RelicRegistry::FindRow(std::string_view id) {
    const auto found = std::ranges::find(Rows(), id, &RelicRow::id);
    return found == Rows().end() ? nullptr : &*found;
}

namespace {

// A sprite's silhouette, row by row: which pixels show. Two icons that differ only in colour have the same one.
std::string ShapeOf(const Sprite& sprite) {
    const Rect& region = sprite.Region();
    // The size goes in front because the pixels follow without row breaks: a 2x8 and a 4x4 icon
    // both give 16 marks, which could otherwise be equal.
    std::string shape = Format("{}x{}:", region.width, region.height);
    for (int row = 0; row < static_cast<int>(region.height); ++row) {
        for (int column = 0; column < static_cast<int>(region.width); ++column) {
            const Color color =
                sprite.GetTexture().GetPixel(static_cast<int>(region.x) + column, static_cast<int>(region.y) + row);
            // Alpha must be above one half, so a pixel at exactly 0.5 counts as empty.
            shape += color.a > 0.5f ? '#' : '.';
        }
    }
    return shape;
}

constexpr std::string_view iconFolder = "Items/ItemIcons";

// Lists the names an enum accepts, for complaints about a word that is none of them.
template <NamedEnum E>
std::string Names() {
    std::vector<std::string> names;
    for (const E value : EnumValues<E>()) names.push_back(EnumName(value));
    return Join(names, ", ");
}

std::set<std::string> IDsIn(const Data& table, std::string_view listKey, std::string_view idKey) {
    std::set<std::string> ids;
    for (const Data& record : table[listKey].Items()) ids.insert(record[idKey].String());
    return ids;
}

// What a relic's row says of it against what its class made of the prototype.
std::string FlagsDiffer(const RelicRow& row, const Item& prototype) {
    using enum RelicRow::Source;
    // HubCursed implies both flags: such a row expects isCursed and hubOnly, a Cursed row only
    // isCursed, a Combined or Group row only combineOnly, and a Tiered row none of them. The first
    // difference found is the one returned, and an empty string means that row and prototype
    // agree.
    const bool hubOnly = row.source == HubCursed, cursed = hubOnly || row.source == Cursed;
    const bool combineOnly = row.source == Combined || row.source == Group;
    if (prototype.category != row.category)
        return Format("is on the shelf {} but its row says {}", prototype.category, row.category);
    if (prototype.isCursed != cursed || prototype.hubOnly != hubOnly || prototype.combineOnly != combineOnly)
        return Format("is made otherwise than its row's source, {}, says", row.source);
    if (prototype.notForSale != row.notForSale) return "is for sale or not otherwise than its row says";
    return {};
}

}  // namespace

// A relic's facts are its class and registration, its row, its icon and its texts: each is held against the others.
CONTENT_CHECK(RelicsHaveRowsIconsAndTexts) {
    std::map<std::string, std::string> iconOwners;  // By the icon's silhouette.
    const std::set<std::string> named = IDsIn(Assets::ReadData("Data/UI/ItemsInfo_eng.json"), "itemInfos", "itemID");
    for (const auto& [id, registration] : TheRegistry().registrations) {
        const std::string place = ContentCheck::Place(registration.where);
        check.RequireNotListed(id);
        const RelicRow* row = RelicRegistry::FindRow(id);
        if (!row) check.Fail(place, id, Format("is registered but has no row in {}", tableFolder));
        // Made straight from the factory, since Prototypes would leave out a relic that has no
        // row.
        const Shared<Item> prototype = registration.factory();
        if (prototype->ID != id)
            check.Fail(place, id, Format("is registered for a relic whose id is '{}'", prototype->ID));
        if (row) {
            if (const std::string differ = FlagsDiffer(*row, *prototype); !differ.empty())
                check.Fail(ContentCheck::Locate(tableFolder, id), id, differ);
        }
        const Sprite* icon = Sprite::Find(Format("{}/{}", iconFolder, id));
        if (!icon) check.Fail(place, id, Format("has no icon in Sprites/{}", iconFolder));
        if (icon) {
            // The first icon of a shape stays its owner: if A, B and C look alike, B and C are
            // each reported against A.
            const auto [owner, isNew] = iconOwners.try_emplace(ShapeOf(*icon), id);
            if (!isNew)
                check.Fail(ContentCheck::Locate("Sprites/" + std::string(iconFolder), id), id,
                           Format("has the same silhouette as the icon of {}", owner->second));
        }
        if (!named.contains(id)) check.Fail(place, id, "has no name and description under items: in Texts");
        // Only a tiered relic that is for sale needs a price; those from other sources pass
        // without one.
        const bool sold = row && row->source == RelicRow::Source::Tiered && !row->notForSale;
        if (sold && !row->price)
            check.Fail(ContentCheck::Locate(tableFolder, id), id, "is sold but its row has no price");
    }

    // Collected in full before the loop, as a row may name members or parts that come further down
    // the table.
    std::set<std::string> rowIDs;
    for (const RelicRow& row : RelicRegistry::Table()) rowIDs.insert(row.id);
    const Data table = Assets::ReadData(tablePath);
    // Goes back to the raw records because ReadRow puts a default in place of an unknown category
    // or source, which would hide the mistake.
    for (const Data& record : table["relics"].Items()) {
        const RelicRow row = ReadRow(record);
        // The place is that of the row being read, while the id may be that of a member or part it
        // lists.
        const auto fail = [&](std::string_view id, std::string_view complaint) {
            check.Fail(ContentCheck::Locate(tableFolder, row.id), id, complaint);
        };
        if (!ParseEnum<ItemCategory>(record["category"].String()))
            fail(row.id, Format("has no category of {}", Names<ItemCategory>()));
        if (!ParseEnum<RelicRow::Source>(record["source"].String()))
            fail(row.id, Format("has no source of {}", Names<RelicRow::Source>()));
        const bool tiered = row.source == RelicRow::Source::Tiered;
        // Being tiered and having a tier in range must go together: a tiered row with tier -1
        // fails, and so does an untiered one with tier 0.
        if (tiered != (row.tier >= 0 && row.tier < LootManager::maxItemTier))
            fail(row.id, tiered ? Format("is tiered but has no tier of 0 to {}", LootManager::maxItemTier - 1)
                                : "has a tier but is not tiered");
        // Equal answers are the mistake: no members in a group, or members in something that is
        // not one.
        if (row.members.empty() == (row.source == RelicRow::Source::Group))
            fail(row.id, "lists members but is no group, or is a group that lists none");
        for (const std::vector<std::string>* ids : {&row.members, &row.parts}) {
            for (const std::string& id : *ids) {
                if (!rowIDs.contains(id)) fail(id, Format("is in {} but has no row", row.id));
            }
        }
    }

    // A relic's price may stand in one place only, so an entry here is refused even if it matches
    // the row.
    for (const std::string& id : IDsIn(Assets::ReadData("Data/Loot/StorePrices.json"), "storePrices", "name")) {
        if (rowIDs.contains(id))
            check.Fail(ContentCheck::Locate("Data/Loot/StorePrices", id), id, "is a relic: its price is in its row");
    }
}
