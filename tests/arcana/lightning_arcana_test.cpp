#include <algorithm>

#include "arcana/arcana_fixture.h"
#include "areaeffects/lightning/lightning_stream.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_device.h"
#include "engine/input/input_feed.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/particles/trails.h"
#include "game/roster.h"
#include "player/player.h"
#include "support/engine_fixture.h"

namespace {

using LightningArcanaTest = ArcanaTest;

// Whether any pooled lightning line has a living piece within the radius of a point.
bool LineNear(Vec2 point, float radius) {
    for (const auto& root : Scenes::Roots()) {
        for (const auto& trail : root->GetAllInChildren<SectionedTrailEmitter>(Inactive::Include)) {
            ParticleSystem* emitter = trail->effectEmitter.Get();
            if (!emitter) continue;
            const ParticleList& pieces = emitter->Particles();
            for (size_t i = 0; i < pieces.Size(); ++i) {
                const ParticleValues at = pieces.Values();
                const Vec2 where = at.local[i] ? emitter->Object().Position() : at.position[i];
                if (Distance(where, point) < radius) return true;
            }
        }
    }
    return false;
}

// A teleport strike whose only foe is gone before the echoes come has a chain that never struck: the lines back to
// the caster start where the chain began, far from the world's origin.
TEST_F(LightningArcanaTest, AnEchoChainThatNeverStruckDrawsItsLineFromWhereItBegan) {
    player->SetPosition({30, 30});
    player->FaceTarget({100, 30});
    const Ref<Entity> foe = AddTarget({1.6f, 0});
    Equip("TeleStrike", true);
    Tap(button);
    ASSERT_EQ(State(), "TeleStrike");
    ASSERT_TRUE(RunUntil([&] { return foe->health->CurrentHealthValue() < targetHealth; }, 2));
    std::erase_if(Roster::enemies, [&](const Ref<SceneObject>& enemy) { return enemy.Get() == &foe->Object(); });
    bool lineFromOrigin = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            lineFromOrigin = lineFromOrigin || LineNear(Vec2::Zero, 6);
            return State() != "TeleStrike";
        },
        3));
    RunFrames(5);
    EXPECT_FALSE(lineFromOrigin || LineNear(Vec2::Zero, 6));
    EXPECT_TRUE(LineNear(player->Position(), 4));
}

// Two dashes leave three posts; when the chain's time is up each post after the first looses a bolt back to the one
// before it, every bolt striking once more for each post that stood before the last.
TEST_F(LightningArcanaTest, ATetherDashChainStrikesHarderForEachPost) {
    Equip("ChainedDash");
    for (const Vec2 way : {Vec2{1, 0}, Vec2{0, 1}}) {
        InputFeed::VirtualPad().SetLeftStick(way);
        Tap(button);
        ASSERT_EQ(State(), "ChainedDash");
        ASSERT_TRUE(RunUntil([&] { return State() != "ChainedDash" && State() != "PlayerSlide"; }, 1));
    }
    InputFeed::VirtualPad().SetLeftStick({});
    std::vector<Ref<LightningStream>> streams;
    ASSERT_TRUE(RunUntil([&] { return !(streams = Scenes::FindComponents<LightningStream>()).empty(); }, 3));
    ASSERT_EQ(streams.size(), 2u);
    for (const auto& stream : streams) EXPECT_EQ(stream->hitCount, 6);
}

}  // namespace
