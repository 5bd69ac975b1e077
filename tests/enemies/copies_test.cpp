#include <map>
#include <set>

#include "allies/minions/fire_minion.h"
#include "areaeffects/fire/fire_blast.h"
#include "areaeffects/lances/lance_strike.h"
#include "areaeffects/lances/lance_wave.h"
#include "areaeffects/waves/combustion_wave.h"
#include "areaeffects/waves/fire_waves.h"
#include "attacks/projectiles/earth/poison_shots.h"
#include "attacks/projectiles/fire/fire_boomerang.h"
#include "attacks/projectiles/fire/fire_shots.h"
#include "attacks/projectiles/fire/fireballs.h"
#include "attacks/projectiles/plain/shuriken.h"
#include "attacks/projectiles/projectile.h"
#include "attacks/thrown/thrown_coffin_block.h"
#include "attacks/thrown/thrown_fire.h"
#include "core/combat/attack.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "enemies/skills/skill_state.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/roster.h"
#include "player/player.h"
#include "support/enemy_fixture.h"
#include "support/engine_fixture.h"

namespace {

using Copies = EnemyTest;

// A guest's copy of an enemy runs a link delay behind the host's, or ahead when a word from the host is late. A skill
// that looses its shots in volleys or waves had the copy drop the volleys still to come as the host's word moved it
// on, while the host's shots struck the guest's player unseen; and a copy ahead of a host whose shot a blow cut short
// loosed shots that the host never did.
struct Shot {
    std::string kind, skill;
    int lag;       // Frames that the copy enters after the host's enemy; below 0, before.
    int cutAfter;  // The host's enemy is struck once this many volleys have gone (and, from a copy ahead, one more); -1
                   // never.
    bool straight = true;

    friend void PrintTo(const Shot& row, std::ostream* out) {
        *out << row.kind << "'s " << row.skill << ", " << row.lag << " frames late, cut after " << row.cutAfter;
    }
};

// The shots of an enemy that have been seen flying, the way each first went, and the frame it came to an end in.
struct Flown {
    std::map<int, Vec2> ways;
    std::map<int, int> endedAt;
    std::map<int, Ref<Projectile>> seen;

    static bool Flying(const Projectile& shot) {
        const Attack* hitBox = shot.attackBox;
        return !shot.IsSpent() && shot.Enabled() && shot.moveSpeed > 0 &&
               (!hitBox || (hitBox->Object().IsActiveSelf() && hitBox->collider->Enabled()));
    }
    void Watch(const Enemy& shooter, int frame) {
        // Those that are spent are no longer found.
        for (const auto& [id, shot] : seen) {
            if (!shot || !Flying(*shot)) endedAt.try_emplace(id, frame);
        }
        for (const Ref<Projectile>& shot : Scenes::FindComponents<Projectile>()) {
            if (shot->parentEntity != &shooter || !Flying(*shot)) continue;
            const int id = shot.InstanceId();
            seen.try_emplace(id, shot);
            ways.try_emplace(id, shot->moveVector.Normalized());
        }
    }
    // Ended in that frame: taken back, not spent.
    std::vector<Vec2> WaysBut(int frame) const {
        std::vector<Vec2> kept;
        for (const auto& [id, way] : ways) {
            const auto ended = endedAt.find(id);
            if (ended == endedAt.end() || ended->second != frame) kept.push_back(way);
        }
        return kept;
    }
};

std::string Describe(const std::vector<Vec2>& ways) {
    std::string text;
    for (const Vec2 way : ways) text += Format("({:.3f}, {:.3f}) ", way.x, way.y);
    return text;
}

class CopiesLoose : public Copies, public testing::WithParamInterface<Shot> {};

TEST_P(CopiesLoose, WhatTheHostsEnemyLoosedAndNothingElse) {
    const Shot& row = GetParam();
    // The two stand either side of the player, so that the copy's shots go the host's ways mirrored.
    const Ref<Enemy> host = SpawnEnemy(row.kind, {8, 0}), copy = SpawnEnemy(row.kind, {-8, 0});
    copy->fsm->isNetEnemy = true;
    const Ref<Enemy::SkillState> hostsSkill = host->fsm->GetState<Enemy::SkillState>(row.skill);
    const Ref<Enemy::SkillState> copysSkill = copy->fsm->GetState<Enemy::SkillState>(row.skill);
    ASSERT_TRUE(hostsSkill && copysSkill);
    const int hostEnters = std::max(0, -row.lag), copyEnters = std::max(0, row.lag);
    // Shots pass through the player, so that none is spent before it is counted.
    player->hurtBoxCollider->SetEnabled(false);

    Flown hosts, copies;
    std::string word;
    int frame = 0, hostsCount = 0;
    for (; frame < 60 * 8 && word.empty(); ++frame) {
        for (const auto& [enemy, enters] : {std::pair{host, hostEnters}, {copy, copyEnters}}) {
            if (frame != enters) continue;
            enemy->SetClosestTargetInfo(Entity::GetTargetInfoFromObject(&player->Object(), 8));
            enemy == host ? host->fsm->ChangeState(row.skill, true) : (void)copy->fsm->ChangeNetState(row.skill);
            ASSERT_TRUE(enemy->IsInState(row.skill)) << enemy->enemyTypeString;
        }
        // A copy ahead has loosed one more by then.
        const bool copyPassed = row.lag >= 0 || copysSkill->volleys > row.cutAfter;
        if (frame > hostEnters && host->IsInState(row.skill) && hostsSkill->volleys == row.cutAfter && copyPassed)
            host->fsm->ChangeState("Hurt");
        copy->delayNoConnectTime = Enemy::proxyGraceTime;  // The proxy's sign of life.
        RunFrames(1);
        hosts.Watch(*host, frame);
        copies.Watch(*copy, frame);
        // The word of the host's next state goes as the host leaves, or casts again, and comes after the word of
        // the skill.
        const bool left = !host->IsInState(row.skill) || hostsSkill->volleys < hostsCount;
        if (!left) hostsCount = hostsSkill->volleys;
        if (frame > copyEnters && frame >= hostEnters && left) word = host->fsm->CurrentStateName();
    }
    ASSERT_FALSE(word.empty()) << "the host's enemy never left " << row.skill;
    copy->hostVolleys = hostsCount;
    ASSERT_TRUE(copy->fsm->ChangeNetState(word));
    RunFrames(1);
    copies.Watch(*copy, frame);

    std::vector<Vec2> shown = copies.WaysBut(frame), loosed;
    for (const auto& [id, way] : hosts.ways) loosed.push_back(way);
    if (row.cutAfter != 0) EXPECT_FALSE(loosed.empty());
    ASSERT_EQ(shown.size(), loosed.size()) << "the host's enemy loosed " << hostsCount << " volleys";
    if (!row.straight) return;
    for (const Vec2 way : loosed) {
        const Vec2 mirrored(-way.x, way.y);
        EXPECT_TRUE(std::ranges::any_of(shown, [&](Vec2 seen) { return Distance(seen, mirrored) < 0.02f; }))
            << "no shot of the copy's goes " << mirrored.x << ", " << mirrored.y << " but " << Describe(shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopiesLoose,
    testing::Values(Shot{"SkeletonMage", "NeutralMageAttack", 0, -1},
                    // The host's word finds the copy with its fan half made, or before it.
                    Shot{"SkeletonMage", "NeutralMageAttack", 50, -1},
                    Shot{"SkeletonMage", "NeutralMageDelayAttack", 50, -1},
                    // Struck before its fan went, the host's enemy loosed nothing; the copy, ahead, had.
                    Shot{"SkeletonMage", "NeutralMageAttack", -20, 0}, Shot{"SuperMage", "SuperMageAttack", 100, -1},
                    Shot{"SuperMage", "SuperMageCircleAttack", 10, 1},
                    Shot{"SuperMage", "SuperMageCircleAttack", -15, 1}, Shot{"SuperMage", "SuperMageQuickShot", 60, -1},
                    Shot{"FlameMage", "FlameMageFireArc", 60, -1, false},
                    Shot{"FlameMage", "FlameMageIgnitionOrb", 60, -1, false}, Shot{"Archer", "Attack", 90, -1},
                    Shot{"Archer", "Attack", -20, 0}, Shot{"FlameArcher", "Attack", 90, -1},
                    Shot{"SuperArcher", "Attack", 120, -1}, Shot{"SuperArcher", "SuperArcherSpreadShot", 230, -1},
                    Shot{"SuperArcher", "SuperArcherStrafeShot", 100, -1, false}),
    [](const auto& info) {
        const Shot& row = info.param;
        const std::string lag = row.lag < 0 ? "Ahead" + std::to_string(-row.lag) : "Behind" + std::to_string(row.lag);
        return row.kind + row.skill + lag + (row.cutAfter >= 0 ? "Cut" + std::to_string(row.cutAfter) : "");
    });

// A strike that the host's enemy makes once or a few times in a state: a throw, a wave, a wall of fire, a summons. A
// copy still winding up as the host's word moves it on dropped it, and the guest never saw what struck its player.
struct StrikeRow {
    std::string kind, state;
    // The ids of what the strike makes that are there now.
    std::function<std::vector<int>()> made;

    friend void PrintTo(const StrikeRow& row, std::ostream* out) { *out << row.kind << " in " << row.state; }
};

template <class T>
std::vector<int> Present() {
    std::vector<int> ids;
    for (const Ref<T>& made : Scenes::FindComponents<T>()) ids.push_back(made.InstanceId());
    return ids;
}

std::vector<int> Summoned(std::string_view kind) {
    std::vector<int> ids;
    for (const Ref<SceneObject>& object : Roster::enemies) {
        if (object && object->Get<Enemy>()->enemyTypeString == kind) ids.push_back(object.InstanceId());
    }
    return ids;
}

// Runs until the enemy leaves the state, or enters it again, counting what is made meanwhile.
struct HostsRun {
    int frames = 0, volleys = 0, made = 0;
    std::string next;
};

// How the copy runs against the host's enemy: in step with it; so far behind that it has barely begun as the host's
// word moves it on; or ahead of a host whose enemy a blow struck as it began.
enum class Pace { InStep, FarBehind, Ahead };

std::string PaceName(Pace pace) {
    constexpr std::array names = {"InStep", "FarBehind", "Ahead"};
    return names[static_cast<size_t>(pace)];
}

class CopiesStrike : public Copies, public testing::WithParamInterface<std::tuple<StrikeRow, Pace>> {
protected:
    static int NewlyMade(std::set<int>& seen, const StrikeRow& row) {
        int count = 0;
        for (const int id : row.made()) count += seen.insert(id).second ? 1 : 0;
        return count;
    }
};

TEST_P(CopiesStrike, AsTheHostsEnemyDidAndOnlyOnce) {
    const auto& [row, pace] = GetParam();
    const Vec2 place(6, 0);
    std::set<int> seen;
    for (const int id : row.made()) seen.insert(id);

    const Ref<Enemy> host = SpawnEnemy(row.kind, place);
    const auto aim = [&](Enemy& enemy) {
        enemy.SetClosestTargetInfo(Entity::GetTargetInfoFromObject(&player->Object(), Distance(place, {})));
    };
    aim(*host);
    // From its first state, so that a change back to this one shows.
    host->fsm->ChangeState(host->fsm->defaultStateName);
    host->fsm->ChangeState(row.state, true);
    ASSERT_TRUE(host->IsInState(row.state));
    const auto* hostsState = host->fsm->currentState.Get();
    HostsRun hosts;
    for (; hosts.frames < 60 * 8 && hosts.next.empty(); ++hosts.frames) {
        RunFrames(1);
        hosts.made += NewlyMade(seen, row);
        if (pace == Pace::Ahead) host->fsm->ChangeState("Hurt");
        if (host->fsm->currentState != hostsState || hostsState->WasReentered())
            hosts.next = host->fsm->CurrentStateName();
    }
    ASSERT_FALSE(hosts.next.empty()) << "the host's enemy never left " << row.state;
    // The host's enemy counted as it left, and kept the count, for want of a proxy to send it.
    hosts.volleys = host->volleysOnLeaving;
    ASSERT_GE(hosts.volleys, 0);
    host->Object().DestroyNow();
    // Summons come through a card first.
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        hosts.made += NewlyMade(seen, row);
    }
    if (pace != Pace::Ahead) ASSERT_GT(hosts.made, 0) << "the host's enemy made nothing";

    const Ref<Enemy> copy = SpawnEnemy(row.kind, place);
    copy->fsm->isNetEnemy = true;
    aim(*copy);
    ASSERT_TRUE(copy->fsm->ChangeNetState(row.state));
    std::set<int> copies;
    const auto watchCopy = [&] {
        copy->delayNoConnectTime = Enemy::proxyGraceTime;
        RunFrames(1);
        for (const int id : row.made()) {
            if (seen.insert(id).second) copies.insert(id);
        }
    };
    // In step, the host's word comes as the copy's own state runs out; far behind, just after it began; ahead, once
    // the copy has made more than the host's enemy did.
    const auto wordIsDue = [&](int frame) {
        switch (pace) {
            case Pace::InStep: return frame >= hosts.frames;
            case Pace::FarBehind: return frame >= 1;
            case Pace::Ahead: return std::ssize(copies) > hosts.made || frame >= 60 * 8;
        }
        return true;
    };
    for (int frame = 0; !wordIsDue(frame); ++frame) watchCopy();
    copy->hostVolleys = hosts.volleys;
    const std::vector<int> before = row.made();
    ASSERT_TRUE(copy->fsm->ChangeNetState(hosts.next));
    // What the copy takes back goes at once; what it keeps may run out by itself later.
    RunFrames(1);
    const std::vector<int> after = row.made();
    const auto takenBack = std::ranges::count_if(
        before, [&](int id) { return copies.contains(id) && std::ranges::find(after, id) == after.end(); });
    for (int frame = 0; frame < 90; ++frame) watchCopy();
    EXPECT_EQ(std::ssize(copies) - takenBack, hosts.made);
}

INSTANTIATE_TEST_SUITE_P(
    Copies, CopiesStrike,
    testing::Combine(testing::Values(StrikeRow{"FlameArcher", "FlameArcherThrowFlame", Present<ThrownFireTrail>},
                                     StrikeRow{"FlameArcher", "FlameArcherFireBoomerang", Present<FireBoomerang>},
                                     StrikeRow{"FlameKnight", "FlameKnightCombustionWave", Present<CombustionWave>},
                                     StrikeRow{"FlameKnight", "FlameKnightFireWall", Present<FireWall>},
                                     StrikeRow{"FlameLancer", "FlameLancerThrownFireball", Present<ThrownFireball>},
                                     StrikeRow{"FlameLancer", "FlameLancerFlameSlash", Present<FlameSlash>},
                                     StrikeRow{"FlameRogue", "FlameRogueFireShuriken", Present<Shuriken>},
                                     StrikeRow{"FlameRogue", "FlameRogueFireBlast", Present<FireBlast>},
                                     StrikeRow{"Lancer", "NeutralLancerLeapAttack", Present<LanceStrike>},
                                     StrikeRow{"FlameZoneEnemy", "Attack", Present<ThrownFireball>},
                                     StrikeRow{"EnemyTurret", "Attack", Present<EnemyFireball>},
                                     StrikeRow{"PoisonPlant", "Attack", Present<PoisonBall>},
                                     StrikeRow{"SuperRogue", "SuperRogueShuriken", Present<Shuriken>},
                                     StrikeRow{"SuperLancer", "SuperLancerHundredLance", Present<LanceStab>},
                                     StrikeRow{"SuperCoffin", "Attack", Present<ThrownCoffinBlock>},
                                     StrikeRow{"FlameSummoner", "FlameSummonerMinion", Present<FireMinion>},
                                     StrikeRow{"Summoner", "SummonChargeOrbs",
                                               [] { return Summoned("OrbChargeFamiliar"); }}),
                     testing::Values(Pace::InStep, Pace::FarBehind, Pace::Ahead)),
    [](const auto& info) {
        const StrikeRow& row = std::get<0>(info.param);
        return row.kind + row.state + PaceName(std::get<1>(info.param));
    });

}  // namespace
