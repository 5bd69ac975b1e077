/*
 * Keeps a hit count and the id of one timer, from which everything else about a stagger is read.
 * CountHit updates both. ShowStars then hands the timer's id to the stars, so it has to come after
 * CountHit, or the stars follow the old timer. Nothing here clears the count at the end: the next
 * first hit sets it back to 1, so AnnounceCombo can still read it when the time is up.
 */
#include "bosses/stagger_combo.h"

#include "core/combat/attack_info.h"
#include "core/pools/pool_manager.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "fx/status/stun_effect.h"
#include "game/game_screens.h"
#include "game/run_counters.h"
#include "game/text/text_manager.h"
#include "ui/hud/game_ui.h"
#include "ui/hud/stage_title.h"

bool StaggerCombo::Counts(const AttackInfo* hit, bool hostsWord) { return hit ? !hit->isStatusEffect : hostsWord; }

void StaggerCombo::CountHit(bool first, const AttackInfo* hit, bool hostsWord) {
    float duration = baseDuration;
    if (first) {
        hitCounter = 1;
    } else {
        if (Counts(hit, hostsWord)) ++hitCounter;
        // With a base of 2, a multiplier of 1 and a maximum of 5, a third hit at 1.5 seconds left
        // gives 2 / 3 + 1.5, about 2.17. A hit that does not count still adds time, at the share
        // of the unchanged count.
        duration =
            std::min(maxDuration, increaseMultiplier * baseDuration / static_cast<float>(hitCounter) + RemainingTime());
    }
    // RemainingTime reads the old timer through stopwatchID, so the id may be replaced only after
    // the sum above.
    stopwatchID = TimerService::Begin(duration);
}

void StaggerCombo::ShowStars(Ref<StunEffect>& stars, SceneObject& victim, float height, float fullStunOverride) const {
    // Stars already up keep the height and the override they were first given; only their timer
    // changes.
    if (stars) return stars->Readjust(-1, stopwatchID);
    stars = PoolManager::GetPoolItem<StunEffect>();
    if (!stars) return;
    stars->fullStunOverride = fullStunOverride;
    stars->Play(stopwatchID, &victim, {0, height});
}

void StaggerCombo::HideStars(Ref<StunEffect>& stars, bool recover) {
    // The caller's reference is emptied before Stop runs, so a second call finds nothing to stop.
    if (const Ref<StunEffect> shown = std::exchange(stars, nullptr)) shown->Stop(recover);
}

void StaggerCombo::BroadcastCount() const {
    if (!IsCombo() || RunCounters::IsBossRush()) return;
    GameUI::BroadcastNoticeMessage(CountText(hitCounter), 3);
}

bool StaggerCombo::AnnounceCombo() const {
    if (!IsCombo()) return false;
    Announce(hitCounter);
    return true;
}

std::string StaggerCombo::CountText(int hits) {
    return Format("{}{}", hits, TextManager::GetUIText("bossRoom-comboCounter"));
}

void StaggerCombo::Announce(int hits) {
    GameUI::EndNotice(CountText(hits));
    if (GameScreens::stageTitleUI) GameScreens::stageTitleUI->AnnounceCombo(hits);
}

bool StaggerCombo::IsOver() const { return TimerService::Check(stopwatchID); }
float StaggerCombo::RemainingTime() const { return TimerService::GetRemainingTime(stopwatchID); }
