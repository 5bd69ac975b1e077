/*
 * Components for trying out effects, sounds, portals and notices in test scenes. They run on their
 * own from Start and Update, or when a player's floor contact enters their trigger. The longest is
 * WinTokenTest, whose trigger starts a routine that plays the victory sequence step by step and
 * then reloads the scene. SoundDesignTest resets all game data as soon as it starts, so a scene
 * that contains it costs the current progress.
 */
#include "ui/developer/test_behaviours.h"

#include "core/animation/animation_tools.h"
#include "core/combat/health.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/particle_settings.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/ordered_map.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "fx/particles/particle_effect.h"
#include "fx/sprites/animated_effects.h"
#include "game/game_screens.h"
#include "game/level_loading.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "game/sound/sounds.h"
#include "game/time/time_scale_controller.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "rooms/portals/portal.h"
#include "ui/hud/overlay_effects.h"
#include "ui/hud/unlock_notifier.h"

REGISTER_COMPONENT(TestOnGUI);
REGISTER_COMPONENT(DeathSoundTest);
REGISTER_COMPONENT(SDTestPortals);
REGISTER_COMPONENT(SoundDesignTest);
REGISTER_COMPONENT(UnlockNotifierTest);
REGISTER_COMPONENT(WinTokenTest);

namespace {

// Both name and tag must match, so a player's other colliders do not set off the triggers below.
bool IsPlayerFloorContact(const Collider& other) {
    return other.Object().Name() == "AllyFloorContact" && other.Object().Tag() == "Player";
}

}  // namespace

// -- A box to look at

void TestOnGUI::Start() { Instantiate("UI/TestOnGUI", {.parent = &Object()}); }

// -- Sounds of dying

void DeathSoundTest::Update() {
    const Ref<Animator> anim = Get<Animator>();
    // Repeating one animation takes precedence over alternating, and with neither flag set nothing
    // is played.
    if (repeatOne) {
        if (AnimPlayed(anim, animEndTime)) anim->Play(animName, 0);
        return;
    }
    if (!alternate) return;
    // `playFirst` tells which animation is running now. It is flipped as the other one starts, so
    // the matching end time is tested on the next frame.
    if (playFirst && AnimPlayed(anim, animEndTime)) {
        playFirst = false;
        anim->Play(animName2, 0);
    } else if (!playFirst && AnimPlayed(anim, animEndTime2)) {
        playFirst = true;
        anim->Play(animName, 0);
        // The time freeze comes as the second animation gives way to the first, and only with a
        // player near.
        if (InRange()) TimeScaleController::StandardFreezeIntoEaseOutTimeScale();
    }
}

// True if any player is strictly closer than 8. The distance is taken in three dimensions, so
// depth counts: offsets of 6 and 6 in the plane already give about 8.5, which is out of range.
bool DeathSoundTest::InRange() const {
    constexpr float range = 8;
    return std::ranges::any_of(Roster::activePlayers, [&](const Player* player) {
        return player && (player->Object().Position3() - Object().Position3()).Length() < range;
    });
}

// -- Portals

void SDTestPortals::Awake() {
    // Set in Awake, so these coordinates replace whatever the fields held before.
    remoteEnemySpawnPosition = {62, -21};
    portalEntrySpawnPosition = {10, -25};
    portalExitSpawnPosition = {64, -14};
    entryVector = {3, 0};
    offsetVector = {0, 0};
}

// The portal becomes a child of this object, unlike the enemies made by CreateEnemy. Its target
// and colour are set after it has been instantiated.
void SDTestPortals::CreatePortal(Vec2 start, Vec2 end, Color color) {
    const Ref<Portal> portal = Instantiate<Portal>(Portal::Template(), {.position = start, .parent = &Object()});
    portal->targetLocation = end;
    portal->color = color;
}

void SDTestPortals::CreateEnemy(Vec2 point, const ::Template* enemy) { Instantiate(enemy, {.position = point}); }

// -- Sound design

void SoundDesignTest::Start() { GameDataManager::ResetAllData(); }

void SoundDesignTest::Update() {
    // Tries again each frame until a player exists, then stops for good.
    if (skillsUnlocked) return;
    static const BoolVarStatMod undying("DEBUG", true, 10);
    for (Player* player : Roster::activePlayers) {
        if (!player) continue;
        // Set inside the loop, so all players present in this frame are still prepared, but one
        // who joins later is not.
        skillsUnlocked = true;
        player->health->deathProof.AddMod(undying);
        for (const auto& [id, skill] : player->skillsDict) {
            if (!skill) continue;
            skill->isUnlocked = true;
            // Written to the skill's data, not to its running cooldown.
            if (skill->skillData) skill->skillData->SetValue("cooldown", 0.25f);
        }
        // Takes the player off the list of allies, so code that walks that list passes the player
        // by. The loop runs over `activePlayers`, so erasing here does not disturb it.
        std::erase(Roster::allies, &player->Object());
    }
}

// -- An unlock to look at

void UnlockNotifierTest::OnTriggerEnter(Collider& other) {
    // There is no latch here, so the notice is given again on each entry.
    if (!IsPlayerFloorContact(other) || !GameScreens::unlockNotifier) return;
    GameScreens::unlockNotifier->Notify("ShootFireball", UnlockNotifier::NoticeType::Spell);
}

// -- The victory

void WinTokenTest::Bind(Fields& f) {
    f("spriteTrans", spriteTrans)("glassSpriteBot", glassSpriteBot)("glassSpriteTop", glassSpriteTop);
    f("glassSprites", glassSprites)("ChaosLightningCrackle", ChaosLightningCrackle);
    f("DisplayGlassShatter", DisplayGlassShatter)("CrestSpinUp", CrestSpinUp);
    f("LightBeamWindup", LightBeamWindup)("LightFillScreen", LightFillScreen);
}

void WinTokenTest::Awake() {
    anim = Get<Animator>();
    // Shared by the glass effects of the shatter step. An alpha of 127 out of 255 is about half
    // transparent.
    pSysOverride.startColor = Color::FromBytes(219, 201, 158, 127);
    pSysOverride.startLifetime = 0.66f;
    pSysOverride.radius = 2;
}

void WinTokenTest::Start() { anim->Play("Float", 0); }

void WinTokenTest::OnTriggerEnter(Collider& other) {
    // The latch keeps a second player, or a second entry, from starting another sequence alongside
    // the first.
    if (triggered || !IsPlayerFloorContact(other)) return;
    triggered = true;
    StartRoutine(StartAdventure());
}

void WinTokenTest::Sound(const std::string& id) const { Sounds::PlayAudioWithDistance(id, Position()); }

void WinTokenTest::Burst(int count, Vec2 offset) const {
    EmitEffect("ChaosLightningBurst", {count, Position() + offset});
}

// Plays the victory in order: crackling, shattering glass, spin, light beams, flood of light and
// reload. Each co_await gives control back to the game, so the steps spread over many frames.
Routine WinTokenTest::StartAdventure() {
    const auto glass = [&](size_t stage) {
        // A stage without a sprite leaves the glass as it is, so a short list is harmless.
        if (stage < glassSprites.size()) glassSpriteTop->sprite = glassSprites[stage];
    };
    Sound(ChaosLightningCrackle);
    Burst(1);
    glass(0);
    // The bursts grow from 1 to 3 while the pauses up to the shatter add up to 1.4 seconds: 0.5,
    // 0.15, 0.25, 0.25 and 0.25.
    co_await Seconds(0.5f);
    Sound(ChaosLightningCrackle);
    Burst(2);
    glass(1);
    co_await Seconds(0.15f);
    Sound(ChaosLightningCrackle);
    Burst(3);
    co_await Seconds(0.25f);
    anim->Play("Flash", 0);
    glassSpriteBot->Object().SetActive(false);
    co_await Seconds(0.25f);
    Sound(ChaosLightningCrackle);
    // The glass stays fully flashed for the last quarter second and is set back to 0 when it
    // breaks.
    glassSpriteTop->GetMaterial().flashAmount = 1;
    Burst(2);
    Burst(3, {0, 1});
    Burst(2, {0, -1});
    co_await Seconds(0.25f);

    Sound(DisplayGlassShatter);
    glassSpriteTop->GetMaterial().flashAmount = 0;
    glass(2);
    // Falls back to the token's own position if no sprite transform is bound.
    const Vec2 sprite = spriteTrans ? spriteTrans->Position() : Position();
    EmitEffect("GlassBreakEffect", {8, Position() + Vec2(0, 1), pSysOverride});
    EmitEffect("GlassBreakEffectLarge", {4, sprite + Vec2(0, 1), pSysOverride});
    EmitEffect("GlassBreakEffectLarge", {8, sprite, pSysOverride});
    EmitEffect("GlassBreakEffect", {15, Position(), pSysOverride});
    Sounds::PlayAudioWithDistance("Shatter", sprite);
    anim->Play("Float", 0);
    co_await Seconds(1);

    Sound(CrestSpinUp);
    anim->Play("SpinUp", 0);
    while (!AnimPlayed(anim)) co_await NextFrame();
    co_await Seconds(0.25f);
    // Position() is read anew by each later effect, so the beams start from the raised spot.
    Object().Translate({0, 2});
    anim->Play("Flash", 0);
    co_await Seconds(0.25f);
    co_await Seconds(0.2f);

    Sound(LightBeamWindup);
    // Three volleys, seven beams in all.
    for (const int beams : {3, 2, 2}) {
        Rng& looks = Random::Looks();
        const float base = looks.Range(0.0f, 360.0f);
        for (int k = 0; k < beams; ++k) {
            // Spreads a volley evenly around the circle and then shifts each beam by up to 45
            // degrees. With three beams and a base of 100 the directions are 100, 220 and 340
            // before the shift, so neighbours stay at least 30 degrees apart.
            const float angle =
                base + 360.0f / static_cast<float>(beams) * static_cast<float>(k) + looks.Range(-45.0f, 45.0f);
            PlayAnimEffect("LightBeam", Position(),
                           {.randomStartingRange = {0, 0.15f},
                            .animSpeed = looks.Range(0.5f, 1.25f),
                            .localEulerAngles = Vec3(0, 0, angle)});
        }
        co_await Seconds(looks.Range(0.08f, 0.15f));
    }
    co_await Seconds(0.15f);

    Sound(LightFillScreen);
    if (const Ref<OverlayEffects> overlay = GameScreens::overlayEffects) {
        // Waits until the flood has finished; without an overlay the sequence goes straight on.
        co_await StartRoutine(overlay->FloodFrom(&Object()));
    }
    co_await Seconds(1);
    // Loads the active scene again, which brings the token back untriggered for another run.
    LoadLevel(std::string(Scenes::Active()));
}
