/*
 * Runs area effects against spawned enemies and judges them by the health lost, by positions and
 * by whether the effect still exists. A test copies an effect from its template, gives its attack
 * a record through SetAttackInfo, lets game time pass and then reads the results. A Ref that turns
 * false is how the tests see that an effect has removed itself. Settings that steer an effect are
 * mostly written between the copy and the next run of frames, so that it starts out with them.
 * Many totals are exact sums of hits worth 10, so a single extra or missing tick fails the test.
 */
#include "areaeffects/air/tornado.h"
#include "areaeffects/air/tornado_kick.h"
#include "areaeffects/air/wind_field.h"
#include "areaeffects/air/wind_strikes.h"
#include "areaeffects/beams/element_beams.h"
#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/earth/boulder_drop.h"
#include "areaeffects/earth/earth_boss_cube.h"
#include "areaeffects/earth/earth_drill.h"
#include "areaeffects/earth/earth_explosion.h"
#include "areaeffects/earth/earth_pillar.h"
#include "areaeffects/fire/dragon_breath.h"
#include "areaeffects/fire/fire_aura.h"
#include "areaeffects/fire/fire_blast.h"
#include "areaeffects/fire/fire_pillar.h"
#include "areaeffects/fire/fire_zone.h"
#include "areaeffects/fire/flak_field.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "areaeffects/seekers/seeker.h"
#include "areaeffects/wards/fire_ward.h"
#include "areaeffects/water/aqua_blitz_ball.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "core/stats/var_stat.h"
#include "core/status/dot_manager.h"
#include "core/util/shared.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/sound/sounds.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

class AreaEffectTest : public AttackTest {
protected:
    // Works for kinds that keep their attack in a member called attack. Tornado and TornadoKick
    // keep theirs in attackBox, so their tests make the copy and arm it by hand.
    template <class Kind>
    static Ref<Kind> Cast(Vec2 position = {}, const Template* source = Kind::Template()) {
        const auto effect = Spawning::MakeCopy<Kind>(source, nullptr, position);
        effect->attack->SetAttackInfo("Red", "Hit10");
        return effect;
    }

    // Throws a seeker from the origin towards the point. Its three seconds of life are longer than
    // the waits in the tests below, so a seeker that vanishes there did not simply run out of
    // time.
    static Ref<Seeker> ThrowSeeker(Vec2 point) {
        const auto seeker = Cast<Seeker>({}, Template::Find("AreaEffects/Seeker"));
        *seeker->attack->atkInfo->targetNames = {"EnemyHurtBox"};
        // Seekers thrown through this helper share one cluster, which is what makes them divide
        // the targets between them.
        seeker->SetClusterID("Cast");
        seeker->SetThrowPosition(point);
        seeker->SetDuration(3);
        return seeker;
    }
};

// Reads the damage after the effect has removed itself, so the total covers its whole life, late
// ticks and final burst included.
TEST_F(AreaEffectTest, EachKindStrikesAsOftenAsItShouldAndRemovesItself) {
    struct Case {
        const Template* source;
        int damage;  // At 10 a hit, and 20 for a final burst.
    };
    const Case cases[] = {
        {FlameBurst::Template(), 10},      {EarthBurst::Template(), 10},     {IceBurst::Template(), 10},
        {ChaoticBurst::Template(), 10},    {AquaBeam::Template(), 200},      {FireBeam::Template(), 200},
        {IceBeam::Template(), 100},        {FirePillar::Template(), 50},     {FireZone::Template(), 100},
        {FlakField::Template(), 70},       {FireBlast::Template(), 20},      {LightningBurst::Template(), 10},
        {LightningStrike::Template(), 10}, {EarthExplosion::Template(), 10}, {EarthPillar::Template(), 10},
        {WindBeam::Template(), 200},       {StunBurst::Template(), 10},      {WindWall::Template(), 10},
    };
    // The cases lie 20 units apart along x, which keeps the target of one out of reach of the
    // next. Each target stands one unit up because an unturned beam points up the y axis.
    Vec2 place;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source->Id());
        place.x += 20;
        const auto target = SpawnEnemy(place + Vec2(0, 1));
        // The table mixes unrelated kinds, so the copy is held as a plain scene object and its
        // attack is looked up among the children.
        const Ref<SceneObject> effect = Spawning::MakeCopy(c.source, nullptr, place);
        effect->GetInChildren<Attack>()->SetAttackInfo("Red", "Hit10");
        // An ice beam waits to be started, and without this call it would not run its course. For
        // the other kinds the lookup comes back empty and nothing is called.
        if (const auto waiting = effect->Get<IceBeam>()) waiting->StartBeam();
        EXPECT_TRUE(RunUntil([&] { return !effect; }));
        EXPECT_EQ(HealthLost(*target), c.damage);
    }
}

// A drill strikes what it rides into, then grinds it as often as it is told, a tick apart; crumbling stops it at once.
TEST_F(AreaEffectTest, ADrillGrindsItsCountOfHitsAndCrumblingCutsItShort) {
    // Contact costs 10 and the full grind adds five ticks, 10 + 5 * 10 = 60. Cut short after 0.2
    // s, one tick has landed, 10 + 10 = 20.
    Vec2 place;
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort);
        place.x += 20;
        const auto target = SpawnEnemy(place + Vec2(0, 1.1f));
        const auto drill = Cast<EarthDrill>(place);
        RunFrames(3);
        ASSERT_EQ(HealthLost(*target), 10);
        drill->StartInterval();
        RunSeconds(cutShort ? 0.2f : 1);
        if (cutShort) drill->Reset();
        // This further second shows that nothing is added after the last tick or after the
        // crumbling. A drill that has finished its grind stays in place, so it still needs the
        // Reset below before it goes.
        RunSeconds(1);
        EXPECT_EQ(HealthLost(*target), cutShort ? 20 : 60);
        if (!cutShort) drill->Reset();
        RunFrames(2);
        EXPECT_FALSE(drill);
    }
}

// The boss's cubes hang until he bursts them; another's, set to drop, fall back by themselves and burst.
TEST_F(AreaEffectTest, AStoneCubeFallsBackAndBurstsOnlyIfItIsSetToDrop) {
    for (const bool autoDrop : {false, true}) {
        // The cube that hangs is still there on the second pass, so the one that drops is placed
        // five units away from it.
        const auto cube =
            Spawning::MakeCopy<EarthBossCube>(EarthBossCube::Template(), nullptr, Vec2(autoDrop ? 5.0f : 0, 0));
        cube->autoDrop = autoDrop;
        RunSeconds(1.5f);
        // Compares two truths: the cube must be gone exactly when autoDrop was set.
        EXPECT_EQ(!cube, autoDrop);
    }
}

// One enemy stands just close enough to be struck at once, the other just too far. The second
// burst, twice the size and at the same spot, must add nothing to either total.
TEST_F(AreaEffectTest, ABurstStrikesItsRadiusOnlyAtFirst) {
    const auto inside = SpawnEnemy({2.8f, 0}), late = SpawnEnemy({-3, 0});
    FlameBurst::CreateBurst({}, "Red", "Hit10", 1, 2.5f);
    FlameBurst::CreateBurst({}, "", "", 1, 5);
    RunSeconds(0.2f);
    // Moves the late enemy to the very centre while the burst may still be visible. It loses
    // nothing, so the time for striking is over within 0.2 s.
    late->SetPosition({});
    RunSeconds(0.5f);
    EXPECT_EQ(HealthLost(*inside), 10);
    EXPECT_EQ(HealthLost(*late), 0);
}

// A burst made as a sight seeks nothing; given a record once it has started, it strikes what it already covers.
TEST_F(AreaEffectTest, ABurstArmedAfterItStartsStrikesWhatItCovers) {
    const auto target = SpawnEnemy({1, 0});
    const auto burst = FlameBurst::CreateBurst({}, "", "", 1, 2.5f);
    // The burst has to be running before it is armed. Arming it earlier would test an ordinary
    // burst, not one that must look again at what it overlaps.
    RunFrames(2);
    EXPECT_EQ(HealthLost(*target), 0);
    burst->attack->SetAttackInfo("Red", "Hit10");
    RunSeconds(0.5f);
    EXPECT_EQ(HealthLost(*target), 10);
}

TEST_F(AreaEffectTest, AStrikeThatCallsABurstStrikesOnlyThroughIt) {
    const auto target = SpawnEnemy({0, 0.5f});
    const auto strike = Spawning::MakeCopy<LightningStrike>(LightningStrike::Template(), nullptr, {});
    strike->attack->SetAttackInfo("Red", "Hit25");
    // Set before the first frame, since the burst is expected to exist one frame later. If strike
    // and burst both hit, the target would lose 50 and not 25.
    strike->spawnLightningBurst = true;
    RunFrames(1);
    const auto bursts = Scenes::FindComponents<LightningBurst>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_FALSE(bursts[0]->playAudio);
    RunSeconds(1);
    EXPECT_EQ(HealthLost(*target), 25);
}

// The wall is one unit thick around y = 5.5, so its near face lies at y = 5, and that is the
// length the beam must stop at.
TEST_F(AreaEffectTest, ABeamEndsAtAWallAndGrowsAgainOncePastIt) {
    AddWall({0, 5.5f}, {4, 1});
    const auto sheltered = SpawnEnemy({0, 7});
    const auto beam = Cast<FireBeam>();
    RunSeconds(0.5f);
    EXPECT_NEAR(beam->attackCollider->Size().y, 5, 0.02f);
    EXPECT_EQ(HealthLost(*sheltered), 0);

    // Turned by 90 degrees, the beam points left and is clear of the wall. It grows by about 4.8
    // in 0.1 s, so it reaches some 9.8 first. In 0.3 s it could reach 5 + 14.4 = 19.4, but it
    // stops at its full range of 16.
    beam->Object().SetAngle(90);
    RunSeconds(0.1f);
    EXPECT_NEAR(beam->currentRange, 5 + 4.8f, 0.5f);
    RunSeconds(0.2f);
    EXPECT_NEAR_VEC2(beam->beamTipTrans->Position(), Vec2(-16, 0), 0.01f);
    // The knockback direction has to turn with the beam, or foes would still be pushed along the
    // old line.
    EXPECT_NEAR_VEC2(beam->attack->knockbackOverwriteVector, Vec2::Left, 0.01f);
}

TEST_F(AreaEffectTest, AWardPulsesWeakensAndCanBeBroken) {
    const auto enemy = SpawnEnemy({4, 0});
    const auto ward = Cast<FireWard>();
    // Length and empowerment are set before the first frame runs. The weakness already counts for
    // the first pulse: 10 becomes 12, and five pulses make 60.
    ward->duration = 3.5f;
    ward->isEmpowered = true;
    RunSeconds(0.5f);
    EXPECT_EQ(enemy->dotManager->ActiveDotCount(), 2);
    ASSERT_TRUE(RunUntil([&] { return !ward; }));
    EXPECT_EQ(HealthLost(*enemy), 5 * 12) << "five pulses, each strengthened by the weakness that it brings";

    // Stands 20 units away, out of reach of the enemy from the first half. The two frames let the
    // ward start before the blow, which is dealt straight to its health and not through a
    // collision.
    const auto broken = Cast<FireWard>({20, 0});
    RunFrames(2);
    AttackInfo blow = MakeHit(50);
    broken->health->TakeDamage(blow);
    EXPECT_TRUE(RunUntil([&] { return !broken; }, 1.1f));
}

// Three seekers meet two targets, so one has to wait. After 0.45 s the spare still hovers at its
// throw point, and it then goes for the near enemy once that one has been struck. That makes two
// hits on the near enemy and one on the far one.
TEST_F(AreaEffectTest, SeekersOfOneClusterShareOutTheTargets) {
    const auto near = SpawnEnemy({4, 0}), far = SpawnEnemy({0, 7});
    const auto first = ThrowSeeker({1, 0}), second = ThrowSeeker({1, 0.5f}), spare = ThrowSeeker({1, -0.5f});
    RunSeconds(0.45f);
    EXPECT_NEAR_VEC2(spare->Position(), Vec2(1, -0.5f), 0.1f);
    ASSERT_TRUE(RunUntil([&] { return !first && !second && !spare; }, 2));
    EXPECT_EQ(HealthLost(*near), 20) << "the third took the first target to come free";
    EXPECT_EQ(HealthLost(*far), 10);
}

// No enemy exists yet when the first seeker is thrown into the middle of the pit, so the ground
// alone ends it.
TEST_F(AreaEffectTest, ASeekerDiesInAPitOrWithItsTarget) {
    AddGround("Pit", {-5, 0}, {3, 3});
    const auto fallen = ThrowSeeker({-5, 0});
    EXPECT_TRUE(RunUntil([&] { return !fallen; }, 1.2f));

    const auto enemy = SpawnEnemy({9, 0});
    const auto hunter = ThrowSeeker({1, 0});
    // Half a second gives the hunter time to pick the enemy as its target, while the eight units
    // between them keep it from arriving first.
    RunSeconds(0.5f);
    enemy->DestroyObject();
    RunFrames(3);
    EXPECT_FALSE(hunter);
}

TEST_F(AreaEffectTest, ACircleBlastPushesOutwardBeforeItBreathesAhead) {
    LoadSkills(R"({"ID": ["Blast"], "damage": [10], "knockbackOverwrite": [true], "targetNames": ["EnemyHurtBox"]})",
               "Green");
    const auto behind = SpawnEnemy({0, -3});
    const auto blast = Spawning::MakeCopy<FireBlast>(FireBlast::Template());
    // The record must be in place before CircleBlast, which switches its knockbackOverwrite off
    // for the circle. The flag is back on by 0.6 s, when the breath ahead has taken over.
    blast->attack->SetAttackInfo("Green", "Blast");
    blast->CircleBlast();
    EXPECT_FALSE(blast->attack->atkInfo->knockbackOverwrite);
    RunSeconds(0.6f);
    EXPECT_TRUE(blast->attack->atkInfo->knockbackOverwrite);
    // The enemy stands behind a blast that breathes upward, so this damage comes from the circle,
    // at least three hits of 10.
    EXPECT_GE(HealthLost(*behind), 30);
    EXPECT_TRUE(RunUntil([&] { return !blast; }, 2.2f));
}

// Its vacuum draws foes in, the farther ones harder; its blast, which takes hold of the hits again, throws them out,
// the nearer ones harder.
TEST_F(AreaEffectTest, ADragonBreathDrawsTheFarHarderAndThenThrowsTheNearHarder) {
    // The offsets work out to y = 0.85 and y = 4.35, the same places to which the watcher below
    // returns the two dummies.
    const Ref<Entity> near = SpawnDummy({0, 1.5f - 0.65f}), far = SpawnDummy({0, 5 - 0.65f});
    const auto breath = Cast<DragonBreath>();
    breath->attackVector = {0, 1, 0};
    struct Pushes {
        float pull = 0, push = 0;  // The strongest of each.
    } nearest, farthest;
    // Runs as the condition of RunUntil, so it samples both dummies again and again until the
    // breath is gone. reverseKBMod tells the vacuum from the blast, and the extreme speed of each
    // phase is kept.
    const auto watch = [&] {
        if (!breath) return true;
        for (auto [entity, pushes] : {std::pair{near, &nearest}, {far, &farthest}}) {
            const float speed = entity->rigidbody2D->Velocity().y;
            if (breath->reverseKBMod) {
                pushes->pull = std::min(pushes->pull, speed);
            } else {
                pushes->push = std::max(pushes->push, speed);
            }
            // Speed and place are put back after each sample. Otherwise pushes would pile up and
            // the dummies would drift, and the strengths could no longer be compared at fixed
            // distances.
            entity->rigidbody2D->SetVelocity(Vec2::Zero);
            entity->SetPosition(entity == near ? Vec2(0, 0.85f) : Vec2(0, 4.35f));
        }
        return false;
    };
    EXPECT_TRUE(RunUntil(watch, 5));
    // A pull runs down the y axis and is negative, so the smaller number is the harder pull.
    EXPECT_LT(farthest.pull, nearest.pull);
    EXPECT_LT(nearest.pull, 0);
    EXPECT_GT(nearest.push, farthest.push);
    EXPECT_GT(farthest.push, 0);
    EXPECT_GT(HealthLost(*near), 50) << "five ticks of the vacuum and the blast";
}

TEST_F(AreaEffectTest, AnAuraStrikesUntilItIsDisabled) {
    const auto enemy = SpawnEnemy({1, 0});
    const auto aura = Cast<FireAura>();
    RunSeconds(1.3f);
    // Two strikes have landed by now. The total is read after the aura has gone, so a strike after
    // the disabling would show up in it.
    aura->Disable();
    RunSeconds(1.1f);
    EXPECT_FALSE(aura);
    EXPECT_EQ(HealthLost(*enemy), 20);
}

TEST_F(AreaEffectTest, ABoulderStrikesSmallAndWeakAsItRisesAndWideAndHardAsItLands) {
    const auto under = SpawnEnemy({0.6f, 0}), beside = SpawnEnemy({-1.7f, 0});
    const auto boulder = Cast<BoulderDrop>();
    // This moment lies between the two strikes: the rise has hit for 10 close by, and the landing
    // follows within the next 0.1 s. It adds 20 to both enemies, so the one beside, missed at
    // first, ends at 20 and the other at 30.
    RunSeconds(0.44f);
    EXPECT_EQ(HealthLost(*under), 10);
    EXPECT_EQ(HealthLost(*beside), 0);
    EXPECT_TRUE(boulder->waitComplete);
    EXPECT_FALSE(boulder->fallComplete);
    RunSeconds(0.1f);
    EXPECT_EQ(HealthLost(*under), 10 + 20);
    EXPECT_EQ(HealthLost(*beside), 20);
    EXPECT_TRUE(RunUntil([&] { return !boulder; }, 1.1f));
}

TEST_F(AreaEffectTest, ATornadoStrikesOnceATickAndItsLastTickHarder) {
    // Levels 1 and 2 are the ordinary and the last tick; 3 and 4 the same for an ultimate.
    LoadSkills(
        R"({"ID": ["Spin"], "damage": [1, 10, 100, 300], "criticalHitChance": [0], "targetNames": ["EnemyHurtBox"]})",
        "Green");
    // The level values differ so much that a total gives away which levels struck. Five ticks with
    // a special last one make 4 * 1 + 10 = 14, and a single tick counts as the last and deals 10.
    // A critical chance of zero keeps the sums exact.
    struct Case {
        int maxHitCount;
        bool specialLastHit, ultimate;
        int damage;
    };
    const Case cases[] = {
        {5, true, false, 4 + 10},
        {5, false, false, 5},
        {1, true, false, 10},
        {2, true, true, 100 + 300},
    };
    Vec2 place;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxHitCount);
        place.x += 20;
        const auto target = SpawnEnemy(place);
        const auto tornado = Spawning::MakeCopy<Tornado>(Tornado::Template(), nullptr, place);
        tornado->attackBox->SetAttackInfo("Green", "Spin", 1, c.ultimate);
        tornado->maxHitCount = c.maxHitCount;
        tornado->specialLastHit = c.specialLastHit;
        // A tick takes 0.125 s and the 0.05 s on top lets the last one land, so five ticks are
        // given 0.675 s.
        RunSeconds(0.125f * static_cast<float>(c.maxHitCount) + 0.05f);
        EXPECT_TRUE(tornado->AttackComplete());
        EXPECT_EQ(HealthLost(*target), c.damage);
        EXPECT_TRUE(RunUntil([&] { return !tornado; }, 1)) << "its last clip removes it";
    }
}

TEST_F(AreaEffectTest, AStoppedTornadoDissipatesAndARefreshedOneStrikesAgain) {
    const auto target = SpawnEnemy({});
    const auto tornado = Spawning::MakeCopy<Tornado>(Tornado::Template());
    tornado->attackBox->SetAttackInfo("Red", "Hit10");
    // With a special last hit the final tick would use another level. Without it the total simply
    // counts strikes: 20 is two, and the refresh for three more brings it to 50.
    tornado->specialLastHit = false;
    RunSeconds(0.2f);
    tornado->StopTornado();
    RunFrames(2);
    EXPECT_TRUE(tornado->AttackComplete());
    EXPECT_EQ(HealthLost(*target), 20);
    // Comes two frames after the stop, while the tornado is still dissipating and has not yet been
    // removed.
    tornado->RefreshTornado(3);
    RunSeconds(0.4f);
    EXPECT_EQ(HealthLost(*target), 50);
}

// A ball that was never loosed bursts, and is heard, where it waits: as loud as a sound made there, where one at the
// world's origin would be heard everywhere at full volume.
TEST_F(AreaEffectTest, ABlitzBallNeverFiredBurstsWhereItWaits) {
    Instantiate("SoundManager");
    const Vec2 waiting{100, 100};
    // The listener's distance decides the volume, so the camera stands 12 units from the ball and
    // far from the world's origin. A sound made at the wrong place would differ in loudness.
    MakeObjectWith<Camera>(waiting + Vec2(12, 0));
    const auto ball = Spawning::MakeCopy<AquaBlitzBall>(AquaBlitzBall::Template(), nullptr, waiting);
    RunFrames(1);
    // Finds a source that is sounding this clip at the moment of the call, or returns an empty Ref
    // if there is none.
    const auto playing = [] {
        for (const Ref<AudioSource>& source : Scenes::FindComponents<AudioSource>())
            if (source->IsPlaying() && source->Clip() && source->Clip()->Name() == "WaterExplode") return source;
        return Ref<AudioSource>();
    };
    // Read before Reset, after which the ball can no longer be relied on to tell where it was.
    const Vec2 burstAt = ball->Position();
    ball->Reset();
    const Ref<AudioSource> burst = playing();
    ASSERT_TRUE(burst);
    // Kept as a number, and the source is stopped, before the same clip is played again for
    // comparison. The second playback then cannot alter the first reading.
    const float volume = burst->Volume();
    burst->Stop();
    const Ref<AudioSource> there =
        Sounds::PlayAudioWithDistance("WaterExplode", burstAt, nullptr, Sounds::standardMaxDistance, -1, 1, true);
    ASSERT_TRUE(there);
    EXPECT_FLOAT_EQ(volume, there->Volume());
}

// Set on a foe, the kick rides with it and no longer strikes it until its last, harder blow; another foe that it
// catches on the way is carried along just as far.
TEST_F(AreaEffectTest, ATornadoKickRidesItsFoeAndDragsTheOthersItCatches) {
    const auto followed = SpawnEnemy({0, 0});
    const auto caught = SpawnEnemy({0.4f, 0});
    // Lets this enemy be moved by knockback, which it needs in order to be carried along.
    caught->health->ignoreKnockbackVarStat.Initialize(false);
    const auto kick = Spawning::MakeCopy<TornadoKick>(TornadoKick::Template(), nullptr, followed->HurtBoxPosition());
    kick->attackBox->SetAttackInfo("Red", "Hit10");
    RunFrames(2);
    kick->HitTarget(followed);
    // Taken after the kick has had two frames to strike in the ordinary way, so that later
    // comparisons count only what happens during the ride.
    const int followedBefore = HealthLost(*followed);
    RunSeconds(0.2f);
    const Vec2 caughtBefore = caught->Position();
    // The foe jumps two units at once and the kick must catch up within three frames. The caught
    // foe has to make more than 1.5 of those units with it.
    followed->SetPosition(followed->Position() + Vec2(2, 0));
    RunFrames(3);
    EXPECT_NEAR(kick->Position().x, followed->HurtBoxPosition().x, 0.05f);
    EXPECT_GT(caught->Position().x - caughtBefore.x, 1.5f) << "the caught foe is carried by the kick's own move";
    EXPECT_EQ(HealthLost(*followed), followedBefore) << "it no longer strikes the foe it rides";
    ASSERT_TRUE(RunUntil([&] { return kick->hitComplete; }, 2));
    EXPECT_EQ(HealthLost(*followed) - followedBefore, 20) << "the last blow is the harder one, and strikes it too";
    EXPECT_TRUE(RunUntil([&] { return !kick; }, 1)) << "its last clip removes it";
}

// A field of wind sends its gust from one unit short of the foe, on its own side, and none once its wearer is gone.
TEST_F(AreaEffectTest, AWindFieldGustsFromAStepShortOfItsFoeAndNotOnceItsWearerIsGone) {
    for (const bool wearerGone : {false, true}) {
        SCOPED_TRACE(wearerGone);
        // The second pass plays 40 units away from the first.
        const Vec2 place{wearerGone ? 40.0f : 0.0f, 0};
        const auto wearer = SpawnDummy(place);
        const auto foe = SpawnEnemy(place + Vec2(0, 3));
        const auto field = Spawning::MakeCopy<WindField>(WindField::Template(), nullptr, place);
        field->Initialize(wearer, "Red", "Hit10");
        if (wearerGone) {
            wearer->DestroyObject();
            RunFrames(2);
        }
        // Makes the gust certain, so its absence in the second pass can be put down to the missing
        // wearer and not to chance. It is raised after the wearer has been destroyed.
        field->atkChance = 1;
        RunFrames(3);
        if (wearerGone) {
            EXPECT_FALSE(field->currentAirChannel);
            EXPECT_TRUE(Scenes::FindComponents<AirChannel>().empty());
        } else {
            ASSERT_TRUE(field->currentAirChannel);
            // With the foe three units up from the field, the gust has to start two units up, one
            // short of the foe.
            const Vec2 toFoe = (foe->Position() - place).Normalized();
            EXPECT_LT(Distance(field->currentAirChannel->Position(), foe->Position() - toFoe), 0.01f);
            EXPECT_TRUE(RunUntil([&] { return HealthLost(*foe) > 0; }, 0.5f));
        }
        field->DestroyObject();
        // Channels left from the first pass would still be found by the scene-wide search in the
        // second, which expects none at all.
        for (const auto& channel : Scenes::FindComponents<AirChannel>()) channel->DestroyObject();
        RunFrames(2);
    }
}

}  // namespace
