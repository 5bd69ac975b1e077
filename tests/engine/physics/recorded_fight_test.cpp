// A crowded fight of the engine's own making, played from one seed and compared, a digest every few frames, with the
// recording in recorded_fight.txt. The physics step, the contacts and their order must give the same game bit for bit
// whatever is done to make them cheaper; a change to the rules on purpose records it again:
//
//     QUORVANE_RECORD=1 build-dev/bin/tests --gtest_filter=RecordedFight.*

#include <bit>
#include <cstdlib>
#include <fstream>

#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/scene/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene_object.h"
#include "physics_fixture.h"

namespace {

constexpr int frames = 900;
// Gives 900 / 15 = 60 digests. It divides the frames evenly, so the last frame is covered too.
constexpr int framesPerDigest = 15;
constexpr int chaserCount = 40, shotCount = 240;
constexpr float arenaHalf = 18.0f;

// Folds the bits of what happens into one number, in the order it happens.
class Digest {
public:
    // Shifts the bytes out, lowest first, rather than reading memory, so the machine's byte order
    // does not matter. Multiplying after each byte makes the result depend on the order of the
    // values.
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (value >> (8 * i)) & 0xff;
            hash *= 0x100000001b3u;
        }
    }
    // Takes the bits and not a rounded value, so the smallest difference counts, even that between
    // 0 and -0.
    void Add(float value) { Add(uint64_t{std::bit_cast<uint32_t>(value)}); }
    void Add(Vec2 value) {
        Add(value.x);
        Add(value.y);
    }
    void Add(std::string_view text) {
        // Goes through unsigned char so that the result is the same whether or not the platform's
        // char is signed.
        for (char c : text) Add(uint64_t{static_cast<unsigned char>(c)});
    }
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 0xcbf29ce484222325u;
};

// One digest shared by the callbacks of every chaser and shot, so it also records the order of
// events between objects. Fight's constructor clears it.
Digest& Events() {
    static Digest digest;
    return digest;
}

// The fight's own clock, which starts with it whatever ran before in the process.
int firstStep = 0, firstFrame = 0;
// Counts steps, not real time, so a slow machine plays the same fight.
float FightTime() { return static_cast<float>(Time::Step() - firstStep) * Time::StepLength(); }

// Walks towards a point that wanders round the arena, and is pushed about by the others and by shots.
class Chaser : public Component {
public:
    void FixedUpdate() override {
        const float now = FightTime();
        // Stays within 9 of the centre on each axis, well inside the arena's 18.
        const Vec2 goal = Vec2(std::sin(now * 0.7f + phase), std::cos(now * 0.5f + phase)) * 9.0f;
        // Full speed until the goal is within one unit, then slower in proportion: half speed at
        // half a unit.
        Get<Body>()->SetVelocity((goal - Position()).ClampedLength(1.0f) * speed);
    }
    void OnCollisionEnter(const Collision& collision) override {
        // Each kind of callback leads with its own number, 1 to 4, so that different events with
        // the same name fold differently.
        Events().Add(uint64_t{1});
        Events().Add(collision.other.Object().Name());
        Events().Add(collision.normal);
    }
    void OnTriggerEnter(Collider& other) override {
        ++hits;
        Events().Add(uint64_t{2});
        Events().Add(other.Object().Name());
        Get<Body>()->AddImpulse((Position() - other.Object().Position()).Normalized() * 0.5f);
    }

    float phase = 0, speed = 3;
    int hits = 0;
};

// Flies straight; a wall ends it, a chaser is struck and the shot flies on, struck again only after it rearms.
class Shot : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        Events().Add(uint64_t{3});
        Events().Add(other.Object().Name());
        // A wall ends the shot without counting as a strike.
        if (other.Object().GetLayer() == Layer("Wall")) return Object().Destroy();
        // Equality asks for destruction once, even if further strikes are counted before the shot
        // is gone.
        if (++strikes == 3) Object().Destroy();
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override {
        Events().Add(uint64_t{4});
        Events().Add(other.Object().Name());
    }
    void Update() override {
        // Each shot rearms every 20 frames, spread by its age so that they do not all do it
        // together: shot 45 does so at frames 5, 25, 45 and so on, counted from the start of the
        // fight.
        if ((Time::Frame() - firstFrame) % 20 == age % 20) Get<CircleCollider>()->Rearm();
    }

    // Here age is the shot's number in order of firing, set by AddShot, and does not grow.
    int strikes = 0, stays = 0, age = 0;
};

class Fight {
public:
    Fight() {
        // Seeding comes before anything is drawn, and the events and clocks are reset before
        // anything is built, so that tests run earlier in the process leave no trace in the
        // digests.
        Random::Seed(7);
        Events() = {};
        firstStep = Time::Step();
        firstFrame = Time::Frame();
        const Ref<PolygonCollider> walls = MakeSolid<PolygonCollider>("Walls", {}, "Wall");
        const Vec2 inner(arenaHalf, arenaHalf), outer = inner + Vec2(4, 4), pillar(0.8f, 0.8f);
        // The outlines nest under the even-odd rule: the outer square is filled, the inner one
        // opens the arena, and a pillar within both is filled again.
        std::vector<Outline> paths{Square(-outer, outer), Square(-inner, inner)};
        for (int i = 0; i < 6; ++i) {
            // Pillars stand at x = -12, -7, -2, 3, 8 and 13, in turn at y = 5 and y = -5.
            const Vec2 at(-12.0f + 5.0f * static_cast<float>(i), i % 2 == 0 ? 5.0f : -5.0f);
            paths.push_back(Square(at - pillar, at + pillar));
        }
        walls->SetPaths(paths);
        for (int i = 0; i < chaserCount; ++i) AddChaser(i);
    }

    void RunFrame() {
        // References to destroyed shots read as null. They are dropped before the count is made
        // up, and the rest keep their order, on which the digest depends.
        std::erase_if(shots, [](const Ref<Shot>& shot) { return !shot; });
        while (std::ssize(shots) < shotCount) AddShot();
        Engine::RunFrame();
    }

    uint64_t StateDigest() const {
        Digest digest;
        digest.Add(Events().Value());
        for (const Ref<Chaser>& chaser : chasers) {
            digest.Add(chaser->Position());
            digest.Add(chaser->Get<Body>()->Velocity());
            digest.Add(uint64_t(chaser->hits));
        }
        for (const Ref<Shot>& shot : shots) {
            // A shot destroyed in the frame just run stays in the list until the next RunFrame.
            if (!shot) continue;
            digest.Add(shot->Position());
            digest.Add(uint64_t(shot->stays));
        }
        digest.Add(Random::RulesDigest());
        return digest.Value();
    }

private:
    void AddChaser(int i) {
        const Ref<SceneObject> chaser = SceneObject::Create(Format("Chaser{}", i));
        chaser->SetPosition(Vec2(Random::Looks().Range(-15.0f, 15.0f), Random::Looks().Range(-15.0f, 15.0f)));
        const Ref<Chaser> steering = chaser->Add<Chaser>();
        steering->phase = Random::Looks().Range(0.0f, 6.0f);
        steering->speed = Random::Looks().Range(2.0f, 4.0f);
        chaser->Add<Body>()->SetDrag(4);
        // The body and the Chaser sit on the parent and the colliders on two children, solid feet
        // and a trigger to be hit; contacts of both are reported to the body's object.
        const Ref<SceneObject> feet = SceneObject::Create("Feet", &*chaser);
        feet->SetLayer("EnemyFloorContact");
        feet->Add<CircleCollider>()->SetRadius(0.35f);
        const Ref<SceneObject> hurt = SceneObject::Create("Hurt", &*chaser);
        hurt->SetLayer("Enemy");
        hurt->SetLocalPosition(Vec2(0, 0.4f));
        const Ref<BoxCollider> box = hurt->Add<BoxCollider>();
        box->SetSize({0.8f, 1.0f});
        box->SetTrigger(true);
        chasers.push_back(steering);
    }

    void AddShot() {
        const Ref<SceneObject> shot = SceneObject::Create(Format("Shot{}", shotsFired));
        shot->SetLayer("Attack");
        shot->SetPosition(Vec2(Random::Looks().Range(-16.0f, 16.0f), Random::Looks().Range(-16.0f, 16.0f)));
        const Ref<Shot> flight = shot->Add<Shot>();
        // The same number that its name was made from, so Shot0 has age 0; counted up only here.
        flight->age = shotsFired++;
        const Ref<Body> body = shot->Add<Body>();
        body->SetKind(Body::Kind::Kinematic);
        body->SetVelocity(Random::Looks().Direction() * Random::Looks().Range(4.0f, 14.0f));
        const Ref<CircleCollider> circle = shot->Add<CircleCollider>();
        circle->SetRadius(Random::Looks().Range(0.1f, 0.4f));
        circle->SetTrigger(true);
        shots.push_back(flight);
    }

    std::vector<Ref<Chaser>> chasers;
    std::vector<Ref<Shot>> shots;
    int shotsFired = 0;
};

std::vector<std::string> PlayedDigests() {
    Fight fight;
    std::vector<std::string> digests;
    // Starts at 1 so that the first digest falls after 15 full frames and the last after frame
    // 900.
    for (int frame = 1; frame <= frames; ++frame) {
        fight.RunFrame();
        if (frame % framesPerDigest == 0) digests.push_back(Format("{:016x}", fight.StateDigest()));
    }
    return digests;
}

}  // namespace

TEST(RecordedFight, PlaysTheSameBitForBitAsRecorded) {
    const std::vector<std::string> played = PlayedDigests();
    // The variable's presence is what counts, whatever its value. The file is overwritten and the
    // test skips, which also returns before the comparison.
    if (std::getenv("QUORVANE_RECORD")) {
        std::ofstream out(RECORDED_FIGHT);
        for (const std::string& digest : played) out << digest << '\n';
        GTEST_SKIP() << "recorded " << RECORDED_FIGHT;
    }
    std::ifstream in(RECORDED_FIGHT);
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);) recorded.push_back(line);
    // A recording that cannot be opened yields no lines and fails here. Equal lengths also keep
    // the loop below in range.
    ASSERT_EQ(recorded.size(), played.size()) << "the recording in " << RECORDED_FIGHT << " is of another length";
    for (size_t i = 0; i < played.size(); ++i) {
        // Names the end of the stretch, not the exact frame: if the fourth digest is the first to
        // differ, it says 60 and the fights parted somewhere in frames 46 to 60.
        ASSERT_EQ(played[i], recorded[i])
            << "the fight parts from its recording by frame " << (i + 1) * framesPerDigest;
    }
}
