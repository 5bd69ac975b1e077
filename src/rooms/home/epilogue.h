#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Fields;
class Npc;
struct PlayerRunData;
class Routine;
class SceneObject;
class Sprite;
class SpriteRenderer;

// The museum of the run just won. On its first frame it fills the exhibits from the run's record: the winner's
// starting outfit, relic and four arcana on a statue, paintings of the special characters met on the way, a room of the
// arcana held at the end, a podium of the relics held at the end, the partner's statue, and a clock with the run's
// time. Then the players wake on the floor, the museum's usher speaks, they get up, the credits music starts, and they
// are free to walk, each holding the museum's four arcana. In two-device play the host starts the wake-up on both.
class Epilogue : public Component {
public:
    static constexpr int relicRoomCount = 12;

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    // Runs the wake-up on this device, at the host's word.
    void NetOnWakeup();

    // The clock's fields for a run of that many seconds: whole hours up to 99, then minutes and seconds.
    struct ClockFace {
        std::string hours, minutes, seconds;
    };
    static ClockFace ClockOf(float totalSeconds);

    bool wakeUpEventStarted = false, wakeUpEventDone = false;

private:
    Routine WakeUpPlayers();
    static void LoadPlayerMuseumSpells();
    void LoadStartOutfit(SceneObject* spriteTrans, const std::string& outfitID, bool enhanced) const;
    void LoadStartRelic() const;
    void LoadStartSpells() const;
    void LoadNpcSprites() const;
    void LoadSpellRoom();
    void LoadRelicRoom() const;
    void LoadCoopRoom() const;
    void SetRunTimeClock() const;
    static void LoadSprite(SceneObject* trans, const std::string& id, bool isRelic);

    // -- Set by the scene
    Ref<SceneObject> outfitSpriteTrans, relicSpriteTrans, startBasicSpriteTrans, startDashSpriteTrans,
        startStandardSpriteTrans, startSignatureSpriteTrans;
    std::vector<Ref<SpriteRenderer>> npcPaintingSprites;
    const Sprite* paintingCoveredSprite = nullptr;
    std::vector<Ref<SpriteRenderer>> spellRoomGlassSprites, spellRoomIconSprites;
    const Sprite* spellCoveredSprite = nullptr;
    Ref<SceneObject> otherStatuesTrans, otherDataTrans, otherOutfitSpriteTrans, otherRelicSpriteTrans,
        otherSignatureSpriteTrans;
    Ref<Npc> epilogueWorkerNpc;

    PlayerRunData* winnerData = nullptr;
    int spellRoomCount = 0;
};
