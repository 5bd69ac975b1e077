/*
 * Dresses a beaten boss in the palette of its element and plays its clips as a guest. Awake
 * recolours it, Start puts it on its standing clip unless an entrance is under way, the beginning
 * of its dialog strikes a pose found by dialog id, and Exiting returns it to Idle. Without an
 * animator it simply plays nothing.
 */
#include "allies/npc/boss_npc.h"

#include "allies/npc/npc.h"
#include "bosses/ice/ice_boss.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "fx/particles/particle_effect.h"
#include "game/sound/sounds.h"

REGISTER_COMPONENT(BossNpc);

namespace {

struct Pose {
    std::string_view dialogID, clip;
};
constexpr Pose poses[] = {
    {"EarthBoss-Ending", "FlexDown"},      {"FinalBoss-Ending", "IdleArmsCrossed"},
    {"LightningBossA-Ending", "FistPump"}, {"LightningBossB-Ending", "CrossArms"},
    {"IceBoss-Ending", "Laugh"},           {"FireBoss-Ending", "PointDown"},
    {"AirBoss-Ending", "TauntEnd"},
};

}  // namespace

void BossNpc::Bind(Fields& f) {
    Npc::Bind(f);
    f("element", element)("idleClip", idleClip);
    f.Method("Unfortify", this, &BossNpc::Unfortify).Method("FortifyStatus", this, &BossNpc::FortifyStatus);
}

// Its sprites take the palette row of its element, as the boss's own did in its fight.
void BossNpc::Awake() {
    Npc::Awake();
    const int* row = Enemy::elementToPalette().Find(element);
    // Inactive children are included, so parts that are shown later have the right colours too. An
    // element without a row leaves the sprites as they came.
    for (SpriteRenderer* renderer : GetAllInChildren<SpriteRenderer>(Inactive::Include)) {
        if (row && renderer->GetMaterial().palette) renderer->GetMaterial().paletteIndex = static_cast<float>(*row);
    }
}

void BossNpc::Start() {
    Npc::Start();
    overheadPromptHeight = 3;
    // An entrance that the parade began as it brought the guest on goes on; otherwise it stands by.
    const Clip* playing = anim ? anim->CurrentClip() : nullptr;
    // Any clip but the animator's default counts as an entrance. With no animator, no current clip
    // or no clip set this is false.
    const bool entering = playing && anim->Clips() && playing->name != anim->Clips()->defaultClip;
    if (!idleClip.empty() && !entering) Play(idleClip);
}

// An unknown id gives an empty view, which the caller takes to mean that no pose is struck.
std::string_view BossNpc::PoseOf(std::string_view dialogID) {
    const auto found = std::ranges::find(poses, dialogID, &Pose::dialogID);
    return found == std::end(poses) ? std::string_view{} : found->clip;
}

bool BossNpc::HandleConditionalInteraction() {
    // Struck at the first index alone, so that later lines do not start the pose over.
    if (CurrentDialogIndex() == 0) {
        if (const std::string_view pose = PoseOf(myDialogID); !pose.empty()) Play(pose);
    }
    // The pose is only a side effect: the answer is false whether or not one was struck.
    return false;
}

void BossNpc::Exiting() {
    // Goes to Idle by name and not to idleClip, which is for standing by during the parade.
    Play("Idle");
    Npc::Exiting();
}

void BossNpc::Play(std::string_view clip, float normalizedTime) const {
    if (anim) anim->Play(clip, normalizedTime);
}

void BossNpc::Unfortify() {
    const Vec2 at = Position();
    // Three bursts climb the body at heights of 0, 2 and 3.5, thinning from 20 pieces to 15 and
    // 12, so the whole shell seems to break at once.
    EmitEffect("IcicleBreakEffect",
               {.particleCount = 20, .position = at, .overrides = IceBoss::unfortifyEffectOverrides});
    EmitEffect("IcicleBreakEffect",
               {.particleCount = 15, .position = at + Vec2(0, 2), .overrides = IceBoss::unfortifyEffectOverrides});
    EmitEffect("IcicleBreakEffect",
               {.particleCount = 12, .position = at + Vec2(0, 3.5f), .overrides = IceBoss::unfortifyEffectOverrides});
    Sounds::PlayAudioWithDistance("Shatter", at, nullptr, 24, 0.5f);
}
