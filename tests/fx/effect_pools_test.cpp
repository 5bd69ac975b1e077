/*
 * Plays the catalogued pooled effects and the status visuals in a running engine and checks what
 * can be seen of them. The catalogue test fills the pools first, then takes one item per entry,
 * plays it through PlayAny and calls the returned ending. The other tests cover how many frames a
 * spread filling takes and how a status visual depends on its entity. ShowsSomething is the shared
 * measure of being seen.
 */
#include "fx/effect_pools.h"
#include "core/entity/component_base.h"
#include "core/entity/entity.h"
#include "core/pools/pool_manager.h"
#include "core/status/status_look.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/elements/earth_effects.h"
#include "fx/markers/emote_emitter.h"
#include "play_any.h"
#include "support/combat_fixture.h"
#include "support/engine_fixture.h"

namespace {

class EffectPoolsTest : public CombatTest {
protected:
    // An active object counts as seen if a particle system found in its tree holds a particle, or
    // a sprite renderer there is enabled, has a sprite and is not fully transparent.
    static bool ShowsSomething(const Component& item) {
        if (!item.Object().IsActive()) return false;
        const auto emits = [](const ParticleSystem* each) { return each->ParticleCount() > 0; };
        const auto shows = [](const SpriteRenderer* each) {
            return each->Enabled() && each->sprite && each->color.a > 0;
        };
        return std::ranges::any_of(item.GetAllInChildren<ParticleSystem>(), emits) ||
               std::ranges::any_of(item.GetAllInChildren<SpriteRenderer>(), shows);
    }
};

TEST_F(EffectPoolsTest, EveryEffectRestsUnseenShowsWhenPlayedAndEndsByItself) {
    const auto host = MakeObjectWith<ComponentBase>();
    host->StartRoutine(EffectPools::Load(false));
    RunFrames(3);

    for (const EffectPools::Entry& entry : EffectPools::Catalogue()) {
        if (entry.itemCount == 0 || !Template::Find(entry.templateId)) continue;
        SCOPED_TRACE(entry.templateId);
        auto item = PoolManager::GetPoolItem<Component>(entry.Name());
        ASSERT_TRUE(item);
        EXPECT_EQ(item->ClassName(), entry.component);
        // Read before PlayAny, which changes the look, but judged only once PlayAny has returned
        // an ending.
        const bool shownAtRest = ShowsSomething(*item);
        const auto owner = SceneObject::Create("Owner");
        const auto end = PlayAny(item, *owner);
        if (!end) continue;

        EXPECT_FALSE(shownAtRest);
        RunFrames(2);
        EXPECT_TRUE(RunUntil([&] { return ShowsSomething(*item); }, 0.5f));
        (*end)();
        owner->Destroy();
        // These two need only stop showing; the others must also switch their object off.
        const bool staysAwake = item.As<FloorCrackEffect>() || item.As<EmoteEmitter>();
        EXPECT_TRUE(RunUntil([&] { return staysAwake ? !ShowsSomething(*item) : !item->Object().IsActive(); }, 3));
    }
}

TEST_F(EffectPoolsTest, FillingCanBeSpreadOverFrames) {
    const RoutineHandle loading = MakeObjectWith<ComponentBase>()->StartRoutine(EffectPools::Load(true));
    // The routine must still run after frame 120 and be over by frame 127, so a change in the
    // catalogue or filling pace can move this window.
    RunFrames(120);
    EXPECT_TRUE(loading);
    RunFrames(7);
    EXPECT_FALSE(loading);
}

TEST_F(EffectPoolsTest, StatusVisualsFollowTheirEntityAndGoWithIt) {
    for (const char* status : {"Burn", "Poison", "Shock", "Slow", "BabylonScales", "Chaos", "CreepingTendril", "Root",
                               "SkillLock", "MindControlCloud"}) {
        SCOPED_TRACE(status);
        const Ref<Entity> target = SpawnDummy({5, 5});
        const auto visual = Instantiate<BaseEffect>(Format("Effects/{}Effect", status));
        visual->entity = target;
        RunSeconds(0.4f);
        EXPECT_TRUE(ShowsSomething(*visual));
        EXPECT_NEAR_VEC2(visual->Position(), target->Position(), 1);
        target->DestroyObject();
        // The reference turns false only when the visual is destroyed, so hiding it would not
        // pass.
        EXPECT_TRUE(RunUntil([&] { return !visual; }, 2));
    }
}

}  // namespace
