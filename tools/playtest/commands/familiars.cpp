// Familiars that no relic brings yet.

#include "allies/familiars/projectile_familiar.h"
#include "core/entity/entity.h"
#include "core/entity/target_info.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/template.h"
#include "game/roster.h"
#include "player/player.h"
#include "playtest/script.h"

namespace {

Ref<ProjectileFamiliar> wisp;

}  // namespace

// wisp: a frost wisp forms beside the local player and follows it. wisp throw: it throws a ball of ice at the nearest
// enemy from where it floats.
PLAYTEST_COMMAND("wisp") {
    Player& player = Script::LocalPlayer();
    if (!words.Accept("throw")) {
        wisp = Instantiate<ProjectileFamiliar>(ProjectileFamiliar::Template(),
                                               {.position = player.Position() + Vec2(1.5f, 0.5f)});
        wisp->InitParams(&player, player.hurtBoxTransform, wisp->projectileTemplate, player.skillCategory,
                         "FrostWispIceBall");
        return;
    }
    if (!wisp) throw ScriptFailure("there is no wisp");
    const TargetInfo target = Entity::GetClosestTarget(Roster::enemies, wisp->Position(), 14);
    if (!target) throw ScriptFailure("no enemy is near the wisp");
    wisp->QueueAttack(wisp->Position(), target.hurtBoxPosition, target.hurtBoxTransform);
}
