#include <gmock/gmock.h>

#include <map>

#include "enemies/enemy_kind.h"
#include "engine/assets/content_check.h"
#include "engine/base/strings.h"

namespace {

using testing::HasSubstr;

// A map keyed by kinds, as the populator's are, walks them by name whatever order they were named in, so that two
// builds whose files make their tables in another order still draw the same floors.
TEST(EnemyKinds, AreOneValueForOneNameAndOrderByName) {
    const EnemyKind late("Rogue"), early(std::string("Archer"));
    EXPECT_EQ(EnemyKind(std::string("Ro") + "gue"), late);
    EXPECT_NE(late, early);
    EXPECT_EQ(std::hash<EnemyKind>()(EnemyKind("Archer")), std::hash<EnemyKind>()(early));
    EXPECT_FALSE(EnemyKind(""));
    EXPECT_EQ(EnemyKind().Key(), "");

    const std::map<EnemyKind, int> counts = {{late, 1}, {early, 2}, {EnemyKind("Knight"), 3}};
    std::vector<std::string_view> walked;
    for (const auto& [kind, count] : counts) walked.push_back(kind.Key());
    EXPECT_THAT(walked, testing::ElementsAre("Archer", "Knight", "Rogue"));
}

// A kind that code names and nothing registers fails the content check at the line that names it; the built kinds of
// the game's own tables pass.
TEST(EnemyKinds, TheCheckFailsOnANamedKindThatNothingRegisters) {
    const int line = __LINE__ + 1;
    const EnemyKind unbuilt("Mirewisp");
    std::vector<std::string> faults;
    for (const std::string& fault : ContentCheck::RunAll()) {
        if (Contains(fault, "'Enemies/")) faults.push_back(fault);
    }
    EXPECT_THAT(faults,
                testing::ElementsAre(HasSubstr(Format(
                    "enemy_kind_test.cpp:{}: 'Enemies/Mirewisp' is named here, but no class registers it", line))));
}

}  // namespace
