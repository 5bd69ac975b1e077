#pragma once

#include <optional>

#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/control.h"
#include "playtest/bot/route.h"

class Collider;
class Enemy;
class Health;
class InputDevice;
class Player;
class SceneObject;

// A player that touches nothing but the virtual gamepad and tries to get on: it fights what is near with whichever
// arcana is ready, dashing out of the way of a blow, a shot, a line of bursts or a blast that comes at it and circling
// a boss that is in the midst of a skill, opens chests, picks up drops and, when hurt, the health orbs nearby, buys a
// potion when it has lost more than one gives back, hears out whoever calls, and walks to the way on. One that sweeps
// seeks out every foe of the scene, however far, before it takes the way on.
class Bot {
public:
    explicit Bot(bool sweeps = false);

    // Sets the pad for the next frame.
    void Think();
    // Logs the longest that the player stood within a unit of one spot, in seconds of game time, and where.
    void ReportStandingStill() const;

private:
    static constexpr ControlType basicButton = ControlType::Action3, interactButton = ControlType::Action3,
                                 dashButton = ControlType::Action1, confirmButton = ControlType::Action1,
                                 cancelButton = ControlType::Action2;
    static constexpr ControlType spellButtons[] = {ControlType::Action4, ControlType::Action2, ControlType::LeftBumper,
                                                   ControlType::RightBumper};
    static constexpr int replanFrames = 30, patience = 900, shunFrames = 1800;
    // A dash out of harm's way runs on a few frames. Between two escapes the bot stands its ground a moment, or a hail
    // of shots would keep it from ever closing in; between two dashes from a boss's blows it waits half a second.
    static constexpr int evasionFrames = 12, standGround = 18, dodgePause = 30;
    static constexpr float meleeRange = 2, spellRange = 6, touchRange = 1.2f, talkRange = 2, noticeRange = 12;
    // What is noticed nearby must also be a short walk away: a foe seen through a wall can be a long way round, and
    // one step towards the way on can take it out of notice again, so that the bot would turn back and forth forever.
    static constexpr float longestDetour = 2 * noticeRange;

    // What the pad does in this frame, but for the stick's aim at a cast.
    void Decide();
    void Accompany();
    void NoteHurt();
    void NoteStandingStill();
    void LetBeWhatHoldsItStill();
    void TapEvery(int period, ControlType button);
    // Dashes away from a foe's blow or shot that is about to land, and says whether it did.
    bool Evade();
    // Add to `away` the ways off each kind of threat, each weighed by how near it is: the foes' hit boxes and shots
    // about to pass, the lines of bursts still advancing, the shots still held and the blasts still to go off (which
    // says whether the player stands in one).
    void AwayFromHitBoxes(Vec2 position, Vec2& away);
    void AwayFromWaves(Vec2 position, Vec2& away) const;
    void AwayFromHeldShots(Vec2& away) const;
    bool AwayFromBlasts(Vec2 position, Vec2& away) const;
    // Dashes `away`, or the nearest way to it that is clear, and says whether one was.
    bool DashAway(Vec2 position, Vec2 away);
    // Where the foes' shots about the player will fly, whether loosed or still held, as a mage holds a ring of them
    // before she lets it go: each from where it is, the way it points.
    void LookAtShots();
    // How far the player's hurt box, with the player's feet at `spot`, keeps out of the way of the foes' shots that
    // have still to pass it, in units: below nought, it is in one's way.
    float ClearOfShots(Vec2 spot) const;
    // Whether a walk along `heading` for a moment keeps out of those ways; one that stands still stays where it is.
    bool KeepsOutOfShots(Vec2 heading) const;
    bool KeepsOffABoss();
    // Steps round a boss that it has fought at one spot for long, and says whether it does.
    bool StepsRoundABoss(Vec2 way);
    Ref<Enemy> BusyBossNear(float range) const;
    void Listen();
    // The first arcana that is ready, at `at`.
    void Cast(Vec2 at);
    void Walk();
    void ClearTheWay(InputDevice& walker, Vec2 position, Vec2 heading);
    void CloseIn(Vec2 way);
    void Steer(Vec2 direction);
    void ChooseGoal();
    bool Pursue(SceneObject* target, bool isFoe, float range = touchRange, float longestWalk = Math::Infinity);
    void ShunGoalIfFruitless();
    // Whether a locked room holds the player, its gates shut until it is won.
    bool LockedIn() const;
    bool IsShunned(SceneObject& object) const;
    SceneObject* NearestToHear() const;
    template <class T>
    SceneObject* NearestOf(const std::function<bool(T&)>& wanted, float range = noticeRange) const;
    SceneObject* NearestFoe(float range) const;
    // A foe that a charm has put on the players' side for now.
    SceneObject* NearestCharmed() const;
    SceneObject* DuellingPartner() const;
    void NoteWhatKeepsTheRoomLocked() const;
    SceneObject* BossInTheFight() const;
    SceneObject* PotionWorthBuying() const;

    InputDevice& pad;
    bool sweeps;
    int frame = 0;
    Ref<Player> player;
    Route route, partnerRoute;
    Ref<SceneObject> goal;
    bool fighting = false, fearless = false;
    int lastHealth = 0;
    float reach = touchRange;
    int evadingUntil = 0, nextCast = 0;
    std::optional<Vec2> castAt;  // What a cast of this frame goes at.
    bool dashed = false;         // Whether the player dashes in this frame.
    OrderedMap<Ref<Collider>, Vec2> shotPositions;
    // A foe's shot's way: from where its hit box is, the way it points, how far it goes, how near its middle a hurt
    // box is in it, and whether the shot is still held.
    struct ShotPath {
        Vec2 from, heading;
        float reach, width;
        bool held;
    };
    std::vector<ShotPath> shotPaths;
    int heldBackSince = -1;  // The frame since which a walk has been held back from a shot's way.
    Vec2 steppingRound;
    int steppingRoundUntil = 0;
    std::vector<Vec2> blasts;
    std::string bossSkill;  // The state of the boss it circles, as last seen.
    float circling = 1;     // The way round that it circles a boss: 1 or -1.
    int circlingSince = 0, lastCircled = -2, closeInUntil = 0;
    Vec2 evasion, lastPosition;
    Vec2 stillAt;
    float stillFor = 0;           // Seconds of game time within a unit of `stillAt`.
    Ref<SceneObject> stillAfter;  // The goal that it has stood still after, and what `stillFor` was as it took it up.
    float stillWhenTakenUp = 0;
    int stillSince = 0;
    float longestStill = 0;
    int longestStillFrom = 0;
    Vec2 longestStillAt;
    std::optional<Vec2> teleportedFrom;  // Where the player stood when a teleporter carried it off this frame.
    // How near each goal the bot has come, or how far it has worn it down, at best, since when, and when it last
    // looked as it was after it.
    struct Progress {
        float best = Math::Infinity;
        int since = 0, lastLook = 0;
    };
    OrderedMap<Ref<SceneObject>, Progress> progress;
    OrderedMap<Ref<SceneObject>, int> shunnedUntil;
    OrderedMap<Ref<SceneObject>, bool> heard;
};

// Lets go of every control of the virtual gamepad.
void ReleasePad();

// Keeps that health from all harm, or no longer, as `invulnerable` does, and whether the script keeps it so. A bot that
// cannot be hurt fears nothing: it never steps out of a blow's way nor keeps off a boss, but fights on.
void KeepFromHarm(Health& health, bool kept);
bool IsKeptFromHarm(const Health& health);
