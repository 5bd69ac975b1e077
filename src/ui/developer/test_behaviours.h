#pragma once

#include "core/util/particle_settings.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "fx/sprites/randomizers.h"

class Animator;
class Collider;
struct Color;
class Fields;
class Routine;
class SceneObject;
class Sprite;
class SpriteRenderer;
class Template;

// The small pieces that developers put in test scenes to try out a sound, a notice, portals or the victory. Nothing
// in the game places them.

// A box in the top left corner, to see that the interface draws.
class TestOnGUI : public Component {
public:
    void Start() override;
};

// Takes turns between two clips, and hits the brakes on time when a player is near as the first comes round.
class DeathSoundTest : public AnimationRandomizer {
public:
    void Update() override;
    bool InRange() const;
};

// Makes portals and enemies where a test needs them.
class SDTestPortals : public Component {
public:
    void Awake() override;
    void CreatePortal(Vec2 start, Vec2 end, Color color);
    void CreateEnemy(Vec2 point, const ::Template* enemy);

    Vec2 remoteEnemySpawnPosition, portalEntrySpawnPosition, portalExitSpawnPosition, entryVector, offsetVector;
    float offsetValue = 30, entryWidth = 5, entryHeight = 2;
    int maxPortalCount = 7;
};

// Erases all saved data and makes the players unkillable with every arcana quick to cool. Never in a shipped scene.
class SoundDesignTest : public Component {
public:
    void Start() override;
    void Update() override;

    bool skillsUnlocked = false;
};

// Announces the fireball as unlocked when a player steps on it.
class UnlockNotifierTest : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

// A token that, when a player touches it, cracks, shatters, spins up, bursts into beams and floods the screen white,
// then reloads the scene.
class WinTokenTest : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    bool triggered = false;
    std::string ChaosLightningCrackle = "ChaosLightningCrackle", DisplayGlassShatter = "DisplayGlassShatter",
                CrestSpinUp = "CrestSpinUp", LightBeamWindup = "LightBeamWindup", LightFillScreen = "LightFillScreen";

private:
    Routine StartAdventure();
    void Sound(const std::string& id) const;
    void Burst(int count, Vec2 offset = {}) const;

    Ref<Animator> anim;
    ParticleSystemOverride pSysOverride;
    Ref<SceneObject> spriteTrans;
    Ref<SpriteRenderer> glassSpriteBot, glassSpriteTop;
    std::vector<const Sprite*> glassSprites;
};
