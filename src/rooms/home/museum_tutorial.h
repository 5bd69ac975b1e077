#pragma once

#include <array>

#include "core/util/particle_settings.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class AudioSource;
class Fields;
class Light;
class NpcWizard;
class ParticleSystem;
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
    // Hides the skip button and starts the adventure of the museum that is loaded, if one is.
    static void BeginAdventure();

    static inline ParticleSystemOverride pSysOverride;

    std::array<std::string, 5> skillIDs{"ShootFireball", "ShootArrow", "SummonBoulderShield", "ShootBoltClaymore",
                                        "SummonIceWave"};
    bool npcWizLoopStarted = false;
    bool playCrowdAudio = false;

private:
    Routine ArcanaDisplayLoop();
    void Lightning();
    void EmitGlass(std::string_view pool, int count, Vec2 position) const;

    bool showNodeMap = false;
    Ref<SceneObject> playerWinItemTrans, playerWinItemSpriteTrans, auraEmitter;
    Ref<Animator> playerWinItemAnim;
    Ref<SpriteRenderer> playerWinItemSprite, glassSpriteBot, glassSpriteTop, glassSpriteTopBG;
    Ref<Light> playerWinItemLight, stageLight;
    Ref<ParticleSystem> sparkleEmitter;
    std::vector<const Sprite*> glassSprites;
    Ref<NpcWizard> npcWizDash, npcWizFireArc;
    Ref<AudioSource> crowdAudio;
};
