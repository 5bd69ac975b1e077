#pragma once

#include <string>

#include "allies/npc/npc.h"
#include "engine/base/ref.h"

class Fields;
class ParticleEffect;
class Routine;
class SceneObject;

// Sets easy mode on or off for free, or sells a hard run.
class DifficultyNpc : public Npc {
public:
    void Start() override;
    // What a device asked for, as both devices apply it once the host has passed it on: 1 easy mode off, 2 on, 3 the
    // hard run, 4 the random build, 5 the jeweler's sale.
    static void ApplyLevelSet(int code);
    // On the host, for the guest's ask: charges the party's platinum the host's own trader's price, and pays the
    // jeweler's gold in. Throws WireError where no trader here asks that price, the party cannot pay it or what sells
    // once has been sold.
    static void ChargeGuest(int code, int cost);
    // On the host, as it takes either device's purchase: what sells once is sold from then on, so that the other
    // device's purchase of it, which may come before this one has reached both, is turned away.
    static void MarkSold(int code);
    // The host's choices, as the guest takes them after each load.
    static void ApplyHostLevelSet(bool isEasyMode, bool hardRunBought, bool jewelerSold);

    int cost = 10;
    // Once per hub visit.
    static inline bool difficultySet = false;

protected:
    bool HandleConditionalInteraction() override;
    bool HandleConditionalTwoBtnAction() override;

private:
    static void SetEasyMode(bool on);
    void SellHardRun();
};

// Sells the boss rush, which opens its teleporter.
class BossRushNpc : public Npc {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void EnableTeleporter();
    // The other device's player bought the rush: this seller opens its own teleporter too.
    void OnPartnerBought();

    Ref<SceneObject> bossRushTP, bossRushTPDisabled;
    int cost = 10;

protected:
    bool HandleConditionalInteraction() override;

private:
    void OpenRush();
};

// Sells a run with a random build.
class RandomBuildNpc : public Npc {
public:
    int cost = 10;
    // On the host, sold to either device and not yet given to the run: the word of the sale has yet to come back.
    static inline bool sold = false;

protected:
    bool HandleConditionalInteraction() override;
};

// The element seer: for platinum, the next run begins in the element that it foresees.
class ElementSeerNpc : public Npc {
public:
    void Start() override;
    void LockLevel(const std::string& levelName);
    // On the host, a purchase from either device: the party pays the host's own seer's price, once a visit, for one of
    // the five elements. Throws WireError for one that it turns down.
    static void ChargeFor(const std::string& levelName);
    // The purchase that the host took, on both devices.
    void OnNetLockLevel(const std::string& levelName);

    int cost = 10;
    // Once per hub visit.
    static inline bool levelLocked = false;

protected:
    bool HandleConditionalInteraction() override;

private:
    void Foresee(const std::string& levelName);
};

// Once the game has been won, turns the hourglass for another loop of the run.
class LoopNpc : public Npc {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void Exiting() override;
    // On the host, deals the next loop and tells both devices of it; on a guest, waits for that word.
    void LoadLoop();
    // The other device's player bought the loop: this keeper ends any talk here and turns its own hourglass too.
    void OnPartnerBought();
    // Both devices, as the loop begins: into its first tier.
    static void EnterLoop(const std::string& scene);

    int platCost = 25;
    bool loopReady = false;
    bool loopStarted = false;
    Ref<SceneObject> hourglassTrans;

protected:
    bool HandleConditionalInteraction() override;

private:
    // Bought: the hourglass sounds and the keeper shows it, and the players are held for the loop.
    void ReadyLoop();
    void TurnHourglass();
    Routine InitiateLoop();

    Ref<ParticleEffect> sparkleEmitter;
};
