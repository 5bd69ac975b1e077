#pragma once

#include <memory>
#include <string>

#include "core/timers/timer_id.h"

struct AttackInfo;
class SceneObject;
class StunEffect;
template <class T>
class Ref;

// The count and the clock of a stagger that every further hit lengthens a little less, with stars over the victim.
// Mini-bosses and the boss dummy are staggered this way.
class StaggerCombo {
public:
    static constexpr int minComboCount = 5;  // From this many hits a stagger is a combo.

    StaggerCombo(float baseDuration, float maxDuration, float increaseMultiplier = 1)
        : baseDuration(baseDuration), maxDuration(maxDuration), increaseMultiplier(increaseMultiplier) {}

    void SetDurations(float base, float max) { baseDuration = base, maxDuration = max; }
    // A fresh stagger counts one hit; a continued one counts the hit if `Counts` says so, and adds a share of the base
    // time that shrinks with the count.
    void CountHit(bool first, const AttackInfo* hit, bool hostsWord);
    // A blow counts towards a combo; a status effect's tick does not, nor a stagger that no record of a hit came
    // with, as where the game sends a foe reeling by itself. A guest's copy reels at the host's word, which stands
    // for the host's hit: the record of that may come after it, or not at all.
    static bool Counts(const AttackInfo* hit, bool hostsWord);
    // Stars that last as long as the stagger, or those that show already, set to its new end.
    void ShowStars(Ref<StunEffect>& stars, SceneObject& victim, float height, float fullStunOverride) const;
    // The stars go, with their recovery puff if asked.
    static void HideStars(Ref<StunEffect>& stars, bool recover);
    // On the notice board while it goes on, from the fifth hit.
    void BroadcastCount() const;
    // On the stage title once it is over, if it was a combo, in place of the count on the notice board, which would
    // lie under it; true if it was.
    bool AnnounceCombo() const;
    // The count as the notice board shows it, and its call once it is over.
    static std::string CountText(int hits);
    static void Announce(int hits);

    bool IsOver() const;
    float RemainingTime() const;
    bool IsCombo() const { return hitCounter >= minComboCount; }

    int hitCounter = 0;
    int stopwatchID = noTimer;

private:
    float baseDuration, maxDuration, increaseMultiplier;
};
