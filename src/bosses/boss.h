#pragma once

#include <deque>

#include "core/entity/target_info.h"
#include "core/stats/stat_mod.h"
#include "core/util/generic_dictionary.h"
#include "enemies/enemy.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/fields.h"

class EnemyHealthBar;
class FireWall;
class OverdriveEffects;
class Rng;
class SceneObject;
class SpriteRenderer;
class SyncedNumVarStat;
class Template;
template <class T>
class GenericPool;

// The base of the element bosses. Its room wakes it from "Intro" and sends it to "Outro" after its death. Between the
// two it loops: "Ready", the skills of one pattern, "Idle". It can be staggered only while it idles.
class Boss : public Enemy {
public:
    // boss_states.h
    class BossIntroState;
    class BossIdleState;
    class BossReadyState;
    class BossHurtState;
    class BossDeadState;
    // boss_skill.h
    class BossSkillState;
    class BossUltimateState;
    class BossDashSkillState;

    using Pattern = std::vector<Ref<BossSkillState>>;
    using BossSpawnEvent = Event<Boss*>;
    using BossComboEvent = Event<Boss*, int>;  // boss, hits
    using BossDeadEvent = Event<Boss*>;

    static constexpr int BaseHealthValue = 1500, DiffHealthInc = 125;

    // One of its attack patterns, as its template gives it: the skills by their state names, and the difficulty from
    // which it is played. A boss rush plays them all.
    struct PatternRow {
        std::vector<std::string> skills;
        int fromDifficulty = 0;

        void Bind(Fields& f) { f("skills", skills)("fromDifficulty", fromDifficulty); }
    };

    // A factor on how long every boss is staggered.
    static SyncedNumVarStat& BaseHurtDurationMultiplier();

    void Bind(Fields& f) override;
    void InitComponents() override;
    // Also makes the patterns of this fight.
    void Start() override;
    void OnDestroy() override;
    // The sprite that shows the boss herself, which is drawn again above the effects with its ring.
    virtual Ref<SpriteRenderer> FigureSprite() const { return spriteRenderer; }
    // Draws one of the players in range, so that two share the blows. With none in range it keeps the last.
    const TargetInfo& UpdateTargetInfo(float rangeOverride = 0, bool reqLOS = false) override;
    // The same, drawn from those numbers, as the look'th of those known by the key: what runs on after its state, as
    // the meteor rain, keeps its own draws and looks.
    const TargetInfo& DrawTarget(Rng& draws, uint32_t lookKey, int look, float rangeOverride = 0, bool reqLOS = false);
    // Where its target stands at this moment, its feet or its hurt box. Call it with a live target.
    Vec2 LookAtTarget(bool hurtBox);
    // On a guest's copy, where the host's boss saw its target at one of its looks (a draw of a target, or a look
    // at where it stands): the look'th of those known by the key, which is the seed of the state that made them.
    // On a guest's copy that is about to look, whether it should wait a little longer for the host's aim of that look:
    // a copy is a moment behind the host, and the word of a look taken mid-skill can come after the copy's own clock
    // has reached it. Without a key, of its state's next look.
    bool WaitsForHostsLook();
    bool WaitsForHostsLook(uint32_t lookKey, int look);
    // On a guest's copy, puts it there at once, where the host's boss stands by the skill's own reckoning, to glide on
    // after the host's from there.
    void PutCopyAt(Vec2 place) const;
    // It stood at `from` as it looked.
    void HearHostsAim(uint32_t lookKey, int look, const std::string& targetName, Vec2 position, Vec2 hurtBoxPosition,
                      Vec2 from);

    const std::string& BossDisplayName() const { return bossDisplayName; }
    // The room calls it when the introductions are over.
    virtual void ExitIntro() {}
    // Goes on with the pattern, or idles at its end.
    virtual void TransitionToNextState();
    // On a guest's copy, the host's choice of the skill to come: its pattern, its place in that and whether it is the
    // ultimate. It comes just before the host's word to move on to it. False, with no change, for one that this boss
    // has no room for.
    bool FollowHostsPlan(int patternIndex, int skillIndex, bool ultimate);

    virtual void AllowHurtState(bool status);
    virtual void AllowKnockback(bool status);
    virtual void SetInvulnerable(bool status);
    virtual void OverdriveBurst(int particleCount);

    // Pools of what it looses many of, one for each kind, under its objects (bosses/boss_pools.h defines them).
    template <class T>
    void CreateBossPool(const Template* source, int count);
    template <class T>
    GenericPool<T>* GetBossPool() const;
    // None once the boss is dead.
    template <class T>
    Ref<T> GetBossPoolItem() const;

    // Flames that spring up wherever the boss is, one every `rate` seconds.
    Ref<FireWall> CreateFireTrail(int count, float rate);
    static void PlayFireEffect(Vec2 position);

    static inline BossSpawnEvent globalBossSpawnEventHandlers;
    static inline BossComboEvent bossComboEventHandlers;
    static inline BossDeadEvent bossDeadEventHandlers;

    Ref<SceneObject> bossObjects;  // Holds all that it spawns, and goes when it dies.
    Ref<SceneObject> attackOriginTrans, leftArmTrans, rightArmTrans;
    Ref<EnemyHealthBar> healthBar;
    Ref<OverdriveEffects> overdriveEffects;
    Vec2 stageCenter;

    // Set by its template: its health at difficulty 0, what each level adds, and its patterns.
    int baseHealth = BaseHealthValue;
    int healthPerDifficulty = DiffHealthInc;
    std::vector<PatternRow> patterns;
    // The part of the view that it fills about its feet, in units, which the camera keeps clear of the interface: by
    // default a figure with its wings spread; a template gives a smaller one its own, so that the camera does not hold
    // the players back for room above its head that shows nothing of it.
    Rect drawnArea{-0.9f, -0.3f, 1.8f, 3.6f};

    // The first pattern ends in the ultimate whenever that is ready.
    static constexpr int bossUltimateAttackPatternIndex = 0;
    // Those of `patterns` that this fight plays.
    std::vector<Pattern> attackPatternList;
    int attackPatternIndex = 0;
    int attackIndex = -1;
    int attackIndexCurrentMax = attackIndexMin;  // How many of a pattern's skills are played.

    Ref<BossReadyState> bossReadyState;
    Ref<BossHurtState> bossHurtState;
    Ref<BossUltimateState> bossUltimateState;
    bool ultUsed = false;
    float forceUltHealthPercentage = 0.6f;  // Below it, an ultimate that has not come yet is due.
    bool powerUpEffectActive = false;       // The armour's outline is on, and stays through a pattern.

protected:
    virtual void CreateBossObjects();
    // The host's choice, for its guest's copy.
    void TellCopyOfPlan(bool ultimate) const;
    // The players in range at its latest draw of a target.
    const ObjectList& BossTargetList() const { return bossTargetList; }

    std::string bossDisplayName;
    bool transitionToIntro = true;
    bool applyHealthModifier = true;

private:
    static constexpr int attackIndexMin = 3, attackIndexAbsMax = 5;

    void InitAttackPatterns();

    // Where the host's boss saw its target.
    struct HostsAim {
        uint32_t key = 0;
        int look = 0;
        std::string target;
        Vec2 position, hurtBoxPosition, from;
    };
    static constexpr size_t aimsKept = 16;
    // The longest that a copy waits for the host's aim before it looks for itself.
    static constexpr float aimPatience = 0.5f;

    // The count of its looks in the current state.
    int NextLook();
    // The host's aim of that look, if it has come; the copy then stands where the host's boss stood.
    const HostsAim* TakeHostsAim(uint32_t key, int look);
    void TellCopyOfAim(uint32_t key, int look, const SceneObject& target, Vec2 position, Vec2 hurtBoxPosition) const;

    GenericTypeKeyDict bossPoolDict;
    std::deque<HostsAim> hostsAims;
    uint32_t lookSeed = 0;
    int looksInState = 0;
    std::pair<uint32_t, int> awaitedLook{0, -1};
    float awaitedSince = 0;
    ObjectList bossTargetList;
    BoolVarStatMod bossIgnoreMod{"BossIgnoreMod", true, 0};
};
