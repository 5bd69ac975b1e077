#pragma once

#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/ordered_map.h"

class Cooldown;
class Entity;
class IState;
class Routine;
class StatData;

// One actor's cooldowns by skill id. For an id that it lacks, reads give false or 0 and the rest does nothing.
class CooldownManager {
public:
    // Takes the place of an earlier cooldown of that id.
    Cooldown& Add(std::string_view givenID, float givenTime, Shared<StatData> givenData = {},
                  IState* givenSS = nullptr);
    Shared<Cooldown> Find(std::string_view cooldownID) const;

    // Whether the skill is ready.
    bool CheckCooldown(std::string_view cooldownID) const;
    float GetRemainingTime(std::string_view cooldownID) const;
    float GetMaxTime(std::string_view cooldownID) const;
    // How full a charge skill is, from 0 to 1; 0 for any other.
    float GetTotalChargeSkillProgress(std::string_view cooldownID) const;

    // For a plain cooldown. An override above 0 replaces its length this once.
    void StartCooldownTimer(std::string_view cooldownID, float cooldownOverride = -1);
    // For a charge skill, after taking a charge: the owner starts this routine, which brings the charges back.
    Routine StartChargeCounter(std::string_view cooldownID) const;

    // Shortens by seconds or, when normalised, by a share of the running cycle. A player is shown an hourglass.
    void LowerCoolDownTimer(std::string_view cooldownID, float reductionAmount, Entity* player = nullptr,
                            bool showCooldownPing = true, bool useNormalizedVal = false);
    void LowerAllCoolDownTimers(float reductionAmount, Entity* player = nullptr, bool showCooldownPing = true,
                                bool useNormalizedVal = false);
    void ResetCooldown(std::string_view cooldownID);
    void ResetCooldowns();

    void AnnounceStartCDEvent(std::string_view cooldownID) const { startCDEventHandlers(std::string(cooldownID)); }
    void AnnounceStartChargeEvent(std::string_view cooldownID) const {
        startChargeEventHandlers(std::string(cooldownID));
    }

    OrderedMap<std::string, Shared<Cooldown>> cooldowns;
    // Both pass the skill's id.
    Event<const std::string&> startCDEventHandlers;
    Event<const std::string&> startChargeEventHandlers;
};
