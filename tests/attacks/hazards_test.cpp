#include "attacks/hazards.h"

#include "attacks/projectiles/projectile.h"
#include "core/combat/attack.h"
#include "engine/base/ref.h"
#include "engine/scene/template.h"
#include "support/attack_fixture.h"
#include "support/engine_fixture.h"

namespace {

using Hazards = AttackTest;

// A ledger keeps only while it is told to, takes back the latest volleys first and no more than it holds, and gives
// back a shot that is still its owner's while anything else made goes.
TEST_F(Hazards, ALedgerTakesBackTheLatestVolleysWhateverTheyWere) {
    const Ref<Entity> owner = SpawnDummy({}), other = SpawnDummy({5, 0});
    const Template* arrow = Template::Find("Projectiles/BaseArrow");
    HazardLedger ledger;

    ledger.Restart(false);
    const Ref<SceneObject> unkept = MakeHazard(Attack::CircleTemplate(), nullptr, {1, 0}, {}, &ledger);
    ledger.EndVolley();
    EXPECT_EQ(ledger.TakeBack(1, owner.Get()), 0);

    ledger.Restart(true);
    const Ref<SceneObject> first = MakeHazard(Attack::CircleTemplate(), nullptr, {2, 0}, {}, &ledger);
    ledger.EndVolley();
    const Ref<Projectile> shot = MakeShot(owner.Get(), arrow, {3, 0}, {}, nullptr, &ledger);
    const Ref<Projectile> stolen = MakeShot(owner.Get(), arrow, {3, 1}, {}, nullptr, &ledger);
    stolen->parentEntity = other;  // as a shot that was turned against its maker
    const Ref<SceneObject> zone = MakeHazard(Attack::CircleTemplate(), nullptr, {4, 0}, {}, &ledger);
    ledger.EndVolley();

    EXPECT_EQ(ledger.TakeBack(1, owner.Get()), 1);
    RunFrames(1);
    EXPECT_TRUE(!shot || shot->IsSpent());
    EXPECT_TRUE(stolen && !stolen->IsSpent());
    EXPECT_FALSE(zone);
    EXPECT_TRUE(first && unkept);

    EXPECT_EQ(ledger.TakeBack(3, owner.Get()), 1);
    RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_TRUE(unkept);
}

}  // namespace
