// The lightning arcana that strike at arm's length or lay a field about the caster.

#include "arcana/arcana_fixture.h"
#include "arcana/bases/melee_states.h"
#include "areaeffects/lightning/electric_aura.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/lightning/lightning_weapons.h"
#include "areaeffects/lightning/mag_sphere.h"
#include "areaeffects/lightning/shock_lace.h"
#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/geometry.h"
#include "core/skills/cooldown.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "engine/physics/body.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "support/engine_fixture.h"

class LightningStream;

namespace {

using LightningCloseTest = ArcanaTest;

// The hits that a foe takes, by the level of the record that struck it.
class HitLog {
public:
    HitLog(Entity& foe, std::string_view skillID) : skillID(skillID) {
        foe.health->takeDamageEventHandlers.Add(this, [this](AttackInfo& hit, Entity*) {
            if (hit.skillID == this->skillID) ++byLevel[hit.skillLevel];
        });
    }
    int At(int level) const { return byLevel.contains(level) ? byLevel.at(level) : 0; }
    int Total() const {
        int total = 0;
        for (const auto& [level, count] : byLevel) total += count;
        return total;
    }

private:
    std::string skillID;
    std::map<int, int> byLevel;
};

template <class Kind>
std::vector<Ref<Kind>> AllOf() {
    std::vector<Ref<Kind>> found;
    for (const auto& root : Scenes::Roots()) {
        if (const auto kind = root->Get<Kind>()) found.push_back(kind);
    }
    return found;
}

// Each foe the whip catches is struck from the ground at each of three ticks; empowered, a bolt falls on each of them
// after the third.
TEST_F(LightningCloseTest, AShockWhipStrikesEachCaughtFoeThreeTimesAndEmpoweredCallsABoltOnEach) {
    for (const bool empowered : {false, true}) {
        SCOPED_TRACE(empowered);
        for (const auto& target : std::exchange(targets, {})) target->DestroyObject();
        player->SetPosition({-4, 1});
        const Ref<Entity> near = AddTarget({1.3f, 0}), far = AddTarget({3.7f, 0});
        // Rooted, so that the lunge does not bunch them under one another's bursts.
        for (const auto& foe : targets) foe->rigidbody2D->SetKind(Body::Kind::Kinematic);
        HitLog nearHits(*near, "UseShockWhip"), farHits(*far, "UseShockWhip");
        Equip("UseShockWhip", empowered);
        Tap(button);
        ASSERT_EQ(State(), "UseShockWhip");
        ASSERT_TRUE(ComesToRest());
        RunSeconds(0.5f);
        for (const HitLog* log : {&nearHits, &farHits}) {
            EXPECT_EQ(log->At(empowered ? 2 : 1), 1);
            EXPECT_EQ(log->At(3), 3);
            EXPECT_EQ(log->At(4), empowered ? 1 : 0);
        }
    }
}

// However long the button is held, the fist pummels its foe once for each of its hits: six, eight empowered and
// fifteen as the ultimate.
TEST_F(LightningCloseTest, ALightningFistHitsAsManyTimesAsItsCastAllows) {
    struct Case {
        bool empowered, ultimate;
        int hits;
    };
    for (const Case c : {Case{false, false, 6}, Case{true, false, 8}, Case{true, true, 15}}) {
        SCOPED_TRACE(c.hits);
        for (const auto& target : std::exchange(targets, {})) target->DestroyObject();
        player->SetPosition({-4, 1});
        const Ref<Entity> foe = AddTarget({2.2f, 0});
        foe->health->ignoreKnockbackVarStat.Initialize(true);
        HitLog hits(*foe, "UseLightningFist");
        Equip("UseLightningFist", c.empowered, c.ultimate);
        Hold(button);
        ASSERT_EQ(State(), "UseLightningFist");
        ASSERT_EQ(skill->isUltimate, c.ultimate);
        RunSeconds(1);
        Hold(button, false);
        ASSERT_TRUE(ComesToRest());
        RunSeconds(2.5f);
        EXPECT_EQ(hits.Total(), c.hits);
        EXPECT_TRUE(RunUntil([] { return AllOf<LightningFist>().empty(); }, 3));
    }
}

// A fist that is never let loose gives up after five seconds.
TEST_F(LightningCloseTest, AFistNeverLetLooseIsDisabledAfterFiveSeconds) {
    const auto fist = Instantiate<LightningFist>(LightningFist::Template(), {.position = Vec2(0, 5)});
    RunSeconds(4.8f);
    EXPECT_FALSE(fist->destroyQueued);
    RunSeconds(0.4f);
    EXPECT_TRUE(fist->destroyQueued);
}

// The sword's first foe is ringed with swords two units out that carry the sword's record at level 2; the ultimate
// spends both charges on four rings, and its swords strike at level 4 once they dash.
TEST_F(LightningCloseTest, ALightningSwordRingsItsFirstFoeWithSummons) {
    struct Case {
        bool ultimate;
        size_t summons;
    };
    for (const Case c : {Case{false, 5}, Case{true, 20}}) {
        SCOPED_TRACE(c.ultimate);
        for (const auto& target : std::exchange(targets, {})) target->DestroyObject();
        player->SetPosition({-4, 1});
        const Ref<Entity> foe = AddTarget({2, 0});
        foe->health->ignoreKnockbackVarStat.Initialize(true);
        HitLog hits(*foe, "UseLightningSword");
        Equip("UseLightningSword", true, c.ultimate);
        Tap(button);
        ASSERT_EQ(skill->isUltimate, c.ultimate);
        ASSERT_TRUE(RunUntil([] { return !AllOf<LightningSwordSummon>().empty(); }, 1));
        RunFrames(2);
        const auto summons = AllOf<LightningSwordSummon>();
        EXPECT_EQ(summons.size(), c.summons);
        for (const auto& summon : summons) {
            EXPECT_EQ(summon->attack->atkInfo->skillLevel, 2);
            EXPECT_EQ(summon->targetTrans, foe->hurtBoxTransform);
        }
        EXPECT_NEAR(Distance(summons.front()->Position(), foe->hurtBoxTransform->Position()), 2, 0.25f);
        if (c.ultimate) EXPECT_EQ(skill->cooldownRef->ChargesMissing(), 2);
        ASSERT_TRUE(RunUntil([] { return AllOf<LightningSwordSummon>().empty(); }, 3));
        EXPECT_GT(hits.At(c.ultimate ? 4 : 2), 0);
        EXPECT_EQ(hits.At(4) > 0, c.ultimate);
    }
}

// While the aura is on, only the finishing blow of the basic combo looses the bolt at a foe out of the aura's reach.
TEST_F(LightningCloseTest, AnElectricAuraBoltsOnlyOnTheLastBlowOfTheCombo) {
    Equip("UseLightningFistBasic");
    const auto basic = skill.As<Player::MeleeAttackState>();
    ASSERT_TRUE(basic);
    const ControlType basicButton = button;
    AddTarget({0, 4.5f});
    Equip("UseElectricAura");
    Tap(button);
    ASSERT_TRUE(RunUntil([&] { return State() == "Idle"; }, 2));
    // The hit of the combo during which the first bolt burst appeared.
    int boltedAt = 0;
    const auto watch = [&] {
        for (const auto& burst : AllOf<LightningBurst>()) {
            const auto& record = burst->attack->atkInfo;
            if (!boltedAt && record && record->skillID == "UseElectricAura" && record->skillLevel == 2)
                boltedAt = basic->comboCounter;
        }
    };
    for (int frame = 0; frame < 180 && !boltedAt; ++frame) {
        Hold(basicButton, frame % 6 != 0);
        watch();
    }
    Hold(basicButton, false);
    EXPECT_EQ(boltedAt, basic->maxComboCount);
}

// An empowered aura bursts as it starts and again at every re-arm, three quarters of a second apart; a plain one
// bursts only as it starts.
TEST_F(LightningCloseTest, AnEmpoweredAuraBurstsAtEveryRearm) {
    for (const bool empowered : {false, true}) {
        SCOPED_TRACE(empowered);
        const auto aura = Instantiate<ElectricAura>(ElectricAura::Template(), {.position = Vec2(0, 5)});
        aura->Init(player->skillCategory, "UseElectricAura", 2, empowered);
        std::set<int> bursts;
        ASSERT_TRUE(RunUntil(
            [&] {
                for (const auto& burst : AllOf<LightningBurst>()) {
                    if (burst->attack->atkInfo && burst->attack->atkInfo->skillID == "UseElectricAura")
                        bursts.insert(burst.InstanceId());
                }
                return !aura;
            },
            3));
        EXPECT_EQ(bursts.size(), empowered ? 3u : 1u);
        RunSeconds(1.5f);
    }
}

// Shots of others are taken over, turned round the caster and against its foes; the caster's own, an ultimate's and,
// outside versus, the partner's pass untouched.
TEST_F(LightningCloseTest, AMagSphereTakesOverOnlyForeignShots) {
    struct Case {
        const char* whose;
        bool foe, ultimate, ownShot, taken;
    };
    const std::string mine = player->skillCategory;
    const std::string partner = mine + "Partner";
    const Case cases[] = {{"a foe's", true, false, false, true},
                          {"a foe's ultimate", true, true, false, false},
                          {"the caster's", false, false, true, false},
                          {"the partner's", false, false, false, false}};
    Equip("UseMagSphere");
    Tap(button);
    ASSERT_TRUE(RunUntil([] { return !AllOf<MagSphere>().empty(); }, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.whose);
        const auto shot = Projectile::CreateProjectile<Projectile>(c.ownShot ? player.Get() : nullptr,
                                                                   Template::Find("Projectiles/BaseArrow"),
                                                                   player->Position() + Vec2(-3, 0));
        shot->attackBox->SetAttackInfo(c.foe ? "EnemyScaled" : mine,
                                       c.foe ? "NeutralArcherAttack" : "UseLightningShuriken", 1, c.ultimate);
        if (c.ownShot) shot->parentObject = player->Object();
        if (!c.foe && !c.ownShot) shot->attackBox->atkInfo->skillCategory = partner;
        shot->Aim(Vec2::Up);
        RunFrames(6);
        const AttackInfo& record = *shot->attackBox->atkInfo;
        EXPECT_EQ(record.skillCategory == mine && !c.ownShot, c.taken);
        EXPECT_EQ(Contains(*record.targetNames, "EnemyHurtBox"), c.taken || !c.foe);
        EXPECT_EQ(Contains(*record.targetNames, "AllyHurtBox"), c.foe && !c.taken);
        // Shot straight up beside the caster, it is bent round towards the caster.
        EXPECT_EQ(shot->moveVector.x > 0.01f, c.taken);
        shot->Object().Destroy();
    }
}

// A second sphere puts an end to the first.
TEST_F(LightningCloseTest, ASecondMagSphereReplacesTheFirst) {
    Equip("UseMagSphere");
    Tap(button);
    ASSERT_TRUE(RunUntil([] { return !AllOf<MagSphere>().empty(); }, 1));
    const Ref<MagSphere> first = AllOf<MagSphere>().front();
    ASSERT_TRUE(ComesToRest());
    skill->cooldownRef->Reset();
    Tap(button);
    RunFrames(2);
    EXPECT_FALSE(first);
    EXPECT_EQ(AllOf<MagSphere>().size(), 1u);
}

// The posts go round the ring counter-clockwise from the aim; each stream leaps four to seven posts on and never ends
// where the last one began.
TEST_F(LightningCloseTest, AShockLaceLeapsAcrossItsRing) {
    const auto lace = Instantiate<ShockLace>(ShockLace::Template(), {.position = Vec2(0, 4)});
    lace->SetSkillInfo(player->skillCategory, "UseShockLace", Vec2::Right);
    lace->nodeCount = lace->atkCount = 12;
    ASSERT_TRUE(RunUntil([&] { return lace->placeCompleted; }, 1));
    for (int k = 0; k < 12; ++k) {
        const Vec2 expected = Geometry::GetRotatedCircleVector(12, k, Vec2::Right) * lace->atkRadius;
        const Vec2 node = lace->vectorArr.at(static_cast<size_t>(k)) - ShockLace::positionOffset;
        EXPECT_LT(Distance(node, Vec2(0, 4) + expected), 0.01f) << k;
    }
    std::vector<int> starts{lace->currentIndex};
    Ref<LightningStream> last;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (lace->currentLightningStream != last) {
                last = lace->currentLightningStream;
                starts.push_back(lace->currentIndex);
            }
            return lace->atkCompleted;
        },
        4));
    ASSERT_EQ(starts.size(), 13u);
    EXPECT_EQ(starts.front(), 11);
    for (size_t i = 1; i < starts.size(); ++i) {
        const int step = (starts[i] - starts[i - 1] + 12) % 12;
        EXPECT_GE(step, 4) << i;
        EXPECT_LE(step, 8) << i;
        if (i >= 2) EXPECT_NE(starts[i], starts[i - 2]) << i;
    }
}

}  // namespace
