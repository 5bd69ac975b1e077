#pragma once

#include <array>

#include "core/util/particle_settings.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class AudioSource;
class Fields;
class Light;
class MuseumNpc;
class NpcWizard;
class ParticleSystem;
class Player;
class Routine;
class SceneObject;
class Sprite;
class SpriteRenderer;
struct Vec2;

// The museum where a new player learns the game. It keeps the crowd murmuring, sets the two practising casters going,
// turns five arcana over on the exhibit, and when the last guide has spoken, breaks the relic out of its glass in
// lightning and light and sends the players home.
class MuseumTutorial : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    Routine StartAdventure();
    // Hides the skip button and starts the adventure of the museum that is loaded, if one is, once: both players may
    // end the last guide's talk, on two devices, each sending its word.
    static void BeginAdventure();
    // Whether the museum that is loaded has begun its adventure.
    static bool AdventureBegun();
    // Whether the player stands within that reach of the last guide of the museum that is loaded, whose talk sends the
    // players home.
    static bool ByLastGuide(const Player& player, float reach);

    static inline ParticleSystemOverride pSysOverride;

    std::array<std::string, 5> skillIDs{"ShootFireball", "ShootArrow", "SummonBoulderShield", "ShootBoltClaymore",
                                        "SummonIceWave"};
    bool npcWizLoopStarted = false;
    bool playCrowdAudio = false;
    // The guide whose talk ends the visit, which tells the museum of itself.
    Ref<MuseumNpc> lastGuide;

private:
    Routine ArcanaDisplayLoop();
    void Lightning();
    void EmitGlass(std::string_view pool, int count, Vec2 position) const;

    static Ref<MuseumTutorial> Loaded();

    bool showNodeMap = false, adventureBegun = false;
    Ref<SceneObject> playerWinItemTrans, playerWinItemSpriteTrans, auraEmitter;
    Ref<Animator> playerWinItemAnim;
    Ref<SpriteRenderer> playerWinItemSprite, glassSpriteBot, glassSpriteTop, glassSpriteTopBG;
    Ref<Light> playerWinItemLight, stageLight;
    Ref<ParticleSystem> sparkleEmitter;
    std::vector<const Sprite*> glassSprites;
    Ref<NpcWizard> npcWizDash, npcWizFireArc;
    Ref<AudioSource> crowdAudio;
};
