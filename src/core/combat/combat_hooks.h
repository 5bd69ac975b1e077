#pragma once

#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

struct AttackInfo;
class BaseEffect;
class Entity;
class FrozenOverlay;
class SceneObject;
class StunEffect;

// The points at which the game's areas take part in the rules of a hit. The foundation calls them and knows nothing
// of players' meters and statistics, easy mode, relics, the screen or the other device; the game sets them as it
// starts (game/foundation_hooks.cpp). An empty hook leaves its part out, as in a test of the foundation alone.
struct CombatHooks {
    // -- The players

    // The player of that number (0 or 1), if there is one.
    static inline Entity* (*player)(int playerID) = nullptr;
    // That entity's player number, or -1 if it is no player.
    static inline int (*playerID)(const Entity& entity) = nullptr;
    // Whether the players fight each other.
    static inline bool (*isVersus)() = nullptr;

    // -- Numbers

    // Easy mode's factors, 1 outside it: on an enemy's health as it starts, and on the damage of a hit that is not a
    // player's.
    static inline float (*enemyHealthFactor)() = nullptr;
    static inline float (*enemyDamageFactor)() = nullptr;
    // Whether every hit of that attacker counts as critical, though without the extra damage.
    static inline bool (*alwaysCritical)(const Entity& attacker) = nullptr;

    // -- What a hit leaves behind

    // A hit that took health, for the run's statistics.
    static inline void (*countHit)(const Health& target, const AttackInfo& hit, Entity* attacker) = nullptr;
    // Whether the attacker is a player whose overdrive meter has room; and filling it.
    static inline bool (*hasOverdriveRoom)(const Entity& attacker) = nullptr;
    static inline void (*grantOverdrive)(Entity& attacker, float amount) = nullptr;
    // The versus arena's factor on the overdrive that a blow to the other player earns.
    static inline float (*versusOverdriveFactor)() = nullptr;

    // Turns an enemy to the players' side, or back, resetting its cooldowns if asked. False for any other entity.
    static inline bool (*charm)(Entity& entity, bool charmed, bool resetCooldowns) = nullptr;

    // -- The other device

    // On the host: a hit's report for the guest, and an owner's health, each frame.
    static inline void (*sendHit)(const Health& target, const Health::DamageInfo& report) = nullptr;
    // On the host: a blow that the target evaded, and whether it was a player's.
    static inline void (*sendEvasion)(const Health& target, bool playersBlow) = nullptr;
    static inline void (*sendHealth)(const Health& owner) = nullptr;
    // The push of a hit on the guest's player, which the guest's device moves.
    static inline void (*pushGuest)(Vec2 knockback) = nullptr;
    // A death, through the older room code.
    static inline void (*sendDeathToRoom)(const std::string& name) = nullptr;

    // -- Looks

    // The splash of a water or lightning hit.
    static inline void (*showElementSplash)(ElementType subElement, bool isStatusEffect, Vec2 from, Vec2 at) = nullptr;
    static inline void (*showHitSpark)(HitSparkType type, Vec2 from, Vec2 at, bool onPlayer) = nullptr;
    // The burst of a status that a hit left beside that of its own element.
    static inline void (*showSecondaryStatus)(const Entity& target, ElementType element) = nullptr;
    // The colour of a poison's fumes, the side of a scales' look, and the drops of a tendril that lets go.
    static inline void (*tintPoison)(BaseEffect& look, PoisonType type) = nullptr;
    static inline void (*markScales)(BaseEffect& look, bool isBuff) = nullptr;
    static inline void (*splashDrops)(Vec2 at) = nullptr;
    // The ice round a frozen actor, and its end: it breaks up, or just goes where another freeze follows.
    static inline Ref<FrozenOverlay> (*encaseInIce)(SceneObject& actor) = nullptr;
    static inline void (*letIceGo)(FrozenOverlay& ice, bool refreeze) = nullptr;
    // The stars over a stunned actor for so many seconds, at that offset; their new length after a further hit; and
    // their end, with the look of recovering or without.
    static inline Ref<StunEffect> (*showStars)(SceneObject& actor, float seconds, Vec2 offset) = nullptr;
    static inline void (*restretchStars)(StunEffect& stars, float seconds) = nullptr;
    static inline void (*hideStars)(StunEffect& stars, bool recover) = nullptr;
    // The red border of a hurt player's screen, from that point of its fade.
    static inline void (*flashHurtBorder)(int playerID, float startTime) = nullptr;
    // Whether the loading screen is up, which keeps heals quiet.
    static inline bool (*loading)() = nullptr;

    // The player number of an entity, -1 for none or without the hook.
    static int PlayerID(const Entity* entity) { return entity && playerID ? playerID(*entity) : -1; }
};
