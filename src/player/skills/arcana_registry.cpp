#include <map>

#include "core/util/collections.h"
#include "engine/assets/content_check.h"
#include "engine/render/sprite.h"
#include "player/skills/skill_state.h"

namespace {

constexpr std::string_view tableIDs[] = {
#define ARCANA(id, Class) id,
#include "player/skills/arcana_table.inc"
#undef ARCANA
};

auto& Factories() {
    static std::map<std::string, ArcanaRegistry::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

bool ArcanaRegistry::Add(std::string_view id, Factory factory) {
    Factories()[std::string(id)] = std::move(factory);
    return true;
}

bool ArcanaRegistry::IsInTable(std::string_view id) { return Contains(tableIDs, id); }

bool ArcanaRegistry::IsBuilt(std::string_view id) { return Factories().contains(id); }

std::vector<std::string> ArcanaRegistry::BuiltIDs() {
    std::vector<std::string> ids;
    for (const std::string_view id : tableIDs) {
        if (IsBuilt(id)) ids.emplace_back(id);
    }
    return ids;
}

void ArcanaRegistry::AddStatesTo(Player& player) {
    for (const std::string& id : BuiltIDs()) player.fsm->AddState(Factories().at(id)(id, player.fsm.get(), &player));
}

CONTENT_CHECK(ArcanaHaveRowsIconsAndTexts) {
    for (const auto& [id, factory] : Factories()) {
        check.Require(ArcanaRegistry::IsInTable(id), id, "is not in arcana_table.inc");
        check.Require(Sprite::Find("UI/Skills/" + id), id, "has no icon");
        check.RequireRecord("Data/Player/Skills.json", "ID", id);
        check.RequireRecord("Data/UI/SkillsInfo_eng.json", "skillID", id);
    }
}
