/*
 * Maps arcana IDs to the factories that make their states, and reads the order of the spell book's
 * pages from data. Add fills the map, BuiltIDs merges it with the book's order, and AddStatesTo
 * walks the result to give one player's state machine its arcana. ArcanaStandIns copies the whole
 * map and later puts the copy back. The content check compares map, book, icons and records.
 */
#include <map>

#include "core/fsm/fsm.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"
#include "engine/base/data.h"
#include "engine/render/sprite.h"
#include "player/player.h"
#include "player/skills/arcana_stand_ins.h"
#include "player/skills/skill_state.h"

namespace {

constexpr std::string_view spellBookPath = "Data/Player/SpellBook.json";

auto& Factories() {
    // Made on first use, so Add works during static initialisation whichever source file runs
    // first. std::less<> lets a string_view be looked up without building a string.
    static std::map<std::string, ArcanaRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

bool ArcanaRegistry::Add(std::string_view id, Factory factory) {
    Factories()[std::string(id)] = std::move(factory);
    return true;
}

struct ArcanaStandIns::Saved {
    std::map<std::string, ArcanaRegistry::Factory, std::less<>> factories = Factories();
};

ArcanaStandIns::ArcanaStandIns() : saved(std::make_unique<Saved>()) {}
ArcanaStandIns::~ArcanaStandIns() { Factories() = std::move(saved->factories); }

bool ArcanaRegistry::IsBuilt(std::string_view id) { return Factories().contains(id); }

std::vector<std::string> ArcanaRegistry::RegisteredIDs() {
    std::vector<std::string> ids;
    for (const auto& [id, factory] : Factories()) ids.push_back(id);
    return ids;
}

const std::vector<std::string>& ArcanaRegistry::SpellBookOrder() {
    // Read once per run and then kept; later changes to the file are not seen.
    static const std::vector<std::string> order = [] {
        std::vector<std::string> ids;
        const Data book = Assets::ReadData(spellBookPath);
        for (const auto& [school, pages] : book.Members()) {
            for (const Data& id : pages.Items()) ids.push_back(id.String());
        }
        return ids;
    }();
    return order;
}

std::vector<std::string> ArcanaRegistry::BuiltIDs() {
    std::vector<std::string> ids;
    for (const std::string& id : SpellBookOrder()) {
        if (IsBuilt(id)) ids.push_back(id);
    }
    // Arcana without a page follow in the map's sorted order. With pages C, A, B and factories A,
    // C, D, the result is C, A, D.
    for (const auto& [id, factory] : Factories()) {
        if (!Contains(SpellBookOrder(), id)) ids.push_back(id);
    }
    return ids;
}

void ArcanaRegistry::AddStatesTo(Player& player) {
    // Needs player.fsm to be made already. BuiltIDs gives only registered IDs, so at() finds each
    // of them.
    for (const std::string& id : BuiltIDs()) player.fsm->AddState(Factories().at(id)(id, player.fsm.get(), &player));
}

CONTENT_CHECK(ArcanaHavePagesRowsPricesIconsAndTexts) {
    const std::vector<std::string>& order = ArcanaRegistry::SpellBookOrder();
    std::vector<std::string> seen;
    for (const std::string& id : order) {
        // BuiltIDs would repeat such an ID, and AddStatesTo would make two states for it.
        check.Require(!Contains(seen, id), id, "has two pages in the spell book, Data/Player/SpellBook.yaml");
        check.Require(ArcanaRegistry::IsBuilt(id), id,
                      "has a page in the spell book, Data/Player/SpellBook.yaml, and nothing registers it (register "
                      "it, or list it in not_built_yet.txt)");
        seen.push_back(id);
    }
    for (const auto& [id, factory] : Factories()) {
        check.RequireNotListed(id);
        check.Require(Contains(order, id), id, "has no page in the spell book, Data/Player/SpellBook.yaml");
        check.Require(Sprite::Find("UI/Skills/" + id), id, "has no icon");
        check.RequireRecord("Data/Player/Skills.json", "ID", id);
        check.RequireRecord("Data/Loot/StorePrices.json", "name", id);
        check.RequireRecord("Data/UI/SkillsInfo_eng.json", "skillID", id);
    }
}
