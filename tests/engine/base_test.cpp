#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

#include "engine/base/data.h"
#include "engine/base/event.h"
#include "engine/base/fast_turn.h"
#include "engine/base/math.h"
#include "engine/base/named_enum.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/stable_hash.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"

using testing::ElementsAre;

namespace {

struct Listener : Referable {
    virtual void Double(int& value) { value *= 2; }
    void AddOne(int& value) { ++value; }
    void LeaveAndRaiseAgain(int& value) {
        event->Remove(this, &Listener::LeaveAndRaiseAgain);
        event->Raise(value);
    }

    Event<int&>* event = nullptr;
};

struct Tripler : Listener {
    void Double(int& value) override { value *= 3; }
};

int Raised(const Event<int&>& event) {
    int value = 1;
    event(value);
    return value;
}

TEST(Event, KeepsOrderAndKnowsHandlersByOwnerAndMethod) {
    Event<int&> event;
    Tripler listener;
    event.Add(&listener, &Listener::Double);
    event.Add(&listener, &Listener::AddOne);
    EXPECT_EQ(Raised(event), 4);
    event.Add(&listener, &Tripler::Double);
    EXPECT_EQ(Raised(event), 6);
    event.Remove(static_cast<Listener*>(&listener), &Listener::Double);
    EXPECT_EQ(Raised(event), 2);
}

TEST(Event, AllowsReentryAndSkipsOwnersThatAreGone) {
    Event<int&> event;
    {
        Listener listener;
        listener.event = &event;
        event.Add(&listener, &Listener::LeaveAndRaiseAgain);
        event.Add(&listener, [](int& value) { value += 10; });
        EXPECT_EQ(Raised(event), 21);
    }
    EXPECT_FALSE(event.HasHandlers());
    EXPECT_EQ(Raised(event), 1);
}

// An event's list is changed in place only while nothing else holds it: a copy of the event, as a clone's field gets,
// changes apart from it.
TEST(Event, ACopyChangesApartFromTheOriginal) {
    Event<int&> original;
    Listener listener;
    original.Add(&listener, &Listener::Double);
    Event<int&> copy = original;
    copy.Add(&listener, &Listener::AddOne);
    EXPECT_EQ(Raised(original), 2);
    EXPECT_EQ(Raised(copy), 3);
    original.Remove(&listener, &Listener::Double);
    EXPECT_EQ(Raised(original), 1);
    EXPECT_EQ(Raised(copy), 3);
}

TEST(OrderedMap, ANewKeyTakesTheMostRecentlyFreedPlace) {
    OrderedMap<std::string, int> map{{"z", 1}, {"y", 2}, {"x", 3}, {"w", 4}};
    for (const auto& [key, value] : map) {
        if (value % 2 == 1) map.erase(key);
    }
    map["a"] = map["b"] = 0;
    EXPECT_THAT(map.Keys(), ElementsAre("a", "y", "b", "w"));
}

NAMED_ENUM(Compass, West = 1, East, South = -4);

TEST(NamedEnum, GoesBothWays) {
    EXPECT_EQ(Format("{}", Compass::East), "East");
    EXPECT_EQ(ParseEnum<Compass>("South"), Compass::South);
    EXPECT_EQ(ParseEnum<Compass>("Up"), std::nullopt);
}

TEST(Data, RoundTripsInOrderAndRefusesBadText) {
    const std::string json = R"({"b":[1,0.1,"火"],"a":null})";
    EXPECT_EQ(Data::Parse(json)->Json(), json);
    EXPECT_EQ(Data(0.1f).Json(), "0.1");
    EXPECT_FALSE(Data::Parse("{\"a\":"));
    EXPECT_FALSE(Data::Parse(std::string(5000, '[') + std::string(5000, ']')));
}

TEST(Math, RoundsHalvesToEvenAndGuardsConversions) {
    EXPECT_EQ(Math::RoundToInt(2.5f), 2);
    EXPECT_EQ(Math::CeilToInt(100 * 1.2f), 121);
    EXPECT_EQ(Math::ToInt(std::nanf("")), 0);
    EXPECT_EQ(Math::ToInt(Math::Infinity), std::numeric_limits<int>::max());
}

TEST(FastTurn, StaysWithinFourTenMillionthsOfTheTrueTurnEverywhere) {
    // Densely over a few turns, where the quarters meet, then sparsely out to a million degrees either way.
    const auto worstOver = [](double from, double to, double step) {
        double worst = 0.0;
        for (double degrees = from; degrees <= to; degrees += step) {
            const auto angle = static_cast<float>(degrees);
            const Vec2 turn = FastTurn(angle);
            const double radians = static_cast<double>(angle) * (3.14159265358979323846 / 180.0);
            worst = std::max(worst, std::hypot(turn.x - std::cos(radians), turn.y - std::sin(radians)));
        }
        return worst;
    };
    EXPECT_LT(worstOver(-720.0, 720.0, 0.0037), 4e-7);
    EXPECT_LT(worstOver(-1e6, 1e6, 1.37), 4e-7);
    for (const float quarter : {0.0f, 90.0f, 180.0f, 270.0f, -90.0f, 3600.0f}) {
        const Vec2 turn = FastTurn(quarter), exact = Vec2::FromAngle(quarter);
        EXPECT_EQ(std::abs(turn.x), std::abs(std::round(exact.x))) << quarter;
        EXPECT_EQ(std::abs(turn.y), std::abs(std::round(exact.y))) << quarter;
        EXPECT_EQ(turn, exact) << quarter;
    }
}

TEST(Quat, EulerAnglesReadBackAndLookAlongAimsForward) {
    EXPECT_LT((Quat::Euler(20, 200, -45).EulerAngles() - Vec3(20, 200, 315)).Length(), 1e-2f);
    const Quat aim = Quat::LookAlong({0.6f, -0.8f, 0}, Vec3::Forward);
    EXPECT_EQ(aim * Vec3::Forward, Vec3(0.6f, -0.8f, 0));
    EXPECT_EQ(aim * Vec3::Up, Vec3::Forward);
}

// Seeds that two devices, or a saved game on another build, must share come from it, so its digests are fixed.
TEST(StableHash, GivesTheSameDigestsOnEveryBuild) {
    EXPECT_EQ(StableHash(""), 0xcbf29ce484222325u);
    EXPECT_EQ(StableHash("a"), 0xaf63dc4c8601ec8cu);
    EXPECT_EQ(StableHash("foobar"), 0x85944171f73967e8u);
    EXPECT_EQ(StableHash("bar", StableHash("foo")), StableHash("foobar"));
}

TEST(Strings, Utf8RoundTripsAndSurvivesTruncation) {
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("aé火😀")), "aé火😀");
    EXPECT_EQ(DecodeUtf8("a\xe7\x81"), U"a\ufffd");
}

}  // namespace

// A draw over a catalogue takes one number whatever the catalogue's size, and an entry that joins it changes only the
// draws that it wins itself: the others' choices and orders are as they were, and the generator goes on alike.
TEST(Streams, AnEntryThatJoinsACatalogueChangesOnlyTheDrawsThatItWins) {
    std::vector<std::string> catalogue;
    for (int i = 0; i < 200; ++i) catalogue.push_back(Format("Entry{}", i));
    std::vector<std::string> grown = catalogue;
    grown.insert(grown.begin() + 57, "Newcomer");

    Rng before(11), after(11);
    int won = 0;
    for (int draw = 0; draw < 2000; ++draw) {
        const std::string& old = before.PickByID(catalogue);
        const std::string& now = after.PickByID(grown);
        if (now == "Newcomer") {
            ++won;
        } else {
            ASSERT_EQ(now, old) << "draw " << draw;
        }
    }
    EXPECT_GT(won, 0);
    EXPECT_LT(won, 40);  // about one in 201
    EXPECT_EQ(before, after);

    before.OrderByID(catalogue);
    after.OrderByID(grown);
    std::erase(grown, "Newcomer");
    EXPECT_EQ(grown, catalogue);

    // A draw by place moves every choice after the newcomer's place: the fault that the draws by id mend.
    Rng byPlace(11), byPlaceGrown(11);
    std::vector<std::string> placed = catalogue;
    placed.insert(placed.begin(), "Newcomer");
    int moved = 0;
    for (int draw = 0; draw < 100; ++draw) moved += byPlace.Pick(catalogue) != byPlaceGrown.Pick(placed);
    EXPECT_GT(moved, 25);
}

// Each purpose draws from a stream of its own: what one draws never moves another, a floor begins from its own key
// whatever was drawn before it, and a floor that two devices share begins alike whatever their runs' seeds.
TEST(Streams, APurposesDrawsMoveNoOtherAndAFloorBeginsFromItsKey) {
    const auto firstLayoutDraws = [] {
        std::vector<uint32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(Random::Of(Purpose::Layout).Next());
        return draws;
    };
    Random::Seed(5);
    Random::BeginFloor(3);
    const std::vector<uint32_t> floor3 = firstLayoutDraws();

    Random::Seed(5);
    for (int i = 0; i < 50; ++i) Random::Of(Purpose::Loot).Next(), Random::Of(Purpose::Combat).Next();
    Random::Of(Purpose::TierOrder).Next();
    Random::BeginFloor(3);
    EXPECT_EQ(firstLayoutDraws(), floor3);
    const uint64_t rules = Random::RulesDigest();
    for (int i = 0; i < 50; ++i) Random::Looks().Next();
    EXPECT_EQ(Random::RulesDigest(), rules) << "a look moved a rule";
    Random::Of(Purpose::People).Next();
    EXPECT_NE(Random::RulesDigest(), rules);

    Random::BeginFloor(4);
    EXPECT_NE(firstLayoutDraws(), floor3);
    Random::Seed(6);
    Random::BeginFloor(3);
    EXPECT_NE(firstLayoutDraws(), floor3);

    const auto sharedFloor = [](uint64_t runSeed) {
        Random::Seed(runSeed);
        Random::ShareFloor(99);
        return Random::For(Purpose::Chests, 12).Next();
    };
    EXPECT_EQ(sharedFloor(1), sharedFloor(2));
    EXPECT_NE(Random::For(Purpose::Chests, 12).Next(), Random::For(Purpose::Chests, 13).Next());
    EXPECT_NE(Random::For(Purpose::Chests, 12).Next(), Random::For(Purpose::Stores, 12).Next());
}
