#pragma once

#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "net/records.h"
#include "relics/stores/store_item.h"

class Fields;
class Player;
class SpriteRenderer;
class Template;

// The stand that offers one arcana: for gold to use in this run, or for platinum to unlock it, or its signature, for
// good. It draws its card only when a player comes near, so that the offer suits what the players hold by then.
class SkillStoreItem : public StoreItem {
public:
    using SpawnEventHandler = Event<SkillStoreItem*>;

    static constexpr int signatureCost = 50, empoweredBaseCost = 100, empoweredCostIncrease = 50;
    static constexpr float ownedEmpowerChance = 0.45f, chaosChance = 0.35f, winItemChance = 0.75f;
    static constexpr int chaosLoopReq = 1;

    static const ::Template* Template();
    // At every scene load.
    static void ResetSpawnedSkills();
    static void SpawnSpellBookNpc();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    bool Buy(Player* player) override;
    bool HasOffer() const override { return initialized; }

    const std::string& SkillID() const { return skillID; }
    // The host tells the guest, where it can only empty the offer.
    void SetSkillID(std::string_view value);
    // Chooses the offer, and says whether there was one.
    bool SetSkillIDFromList(bool locked = false);
    // Sets the stand up for its offer.
    void Initialize();
    void WriteTexts() override;
    void SetCardSprite() const;
    // A stand of the same kind takes its place, and draws an offer of its own.
    Ref<SkillStoreItem> Restock();
    void AnnounceSpawnEvent() { spawnEventHandlers(this); }

    float rollRadius = 14;
    bool signatureOnly = false, isEmpowered = false;
    bool ignoreEmpoweredReqs = false;  // An empowered stand offers neither a held arcana nor a chaos one.
    bool isShufflerItem = false;
    bool initialized = false, inRange = false;
    bool isOwnedEmpowered = false, isChaosSpell = false, lockedSkillSelected = false;
    Color newSkillColor{0, 0.72f, 1, 1};
    int currentIndex = 0;  // Names it on both devices; 0 while it has no number.
    StoreItemInfo storeItemInfo;
    Ref<SpriteRenderer> standardSR, empoweredSR, sigSR;

    static inline SpawnEventHandler spawnEventHandlers;
    static inline int empoweredBuyCount = 0;  // The run's reset clears it; nothing counts it.
    // Of this floor.
    static inline std::vector<std::string> currentSkillIDs;
    static inline std::vector<Ref<SkillStoreItem>> currentSkills;
    static inline bool spellBookNpcSpawned = false, shufflerHasChaos = false, audioPlayed = false;

private:
    void SetNetIndex();
    void SocketSend();
    void SocketRec();
    void ReceiveOffer(const std::string& offer);
    bool PlayerIsInRange() const;
    void RollOffer();
    std::string TryChaosOffer();
    std::string TryOwnedOffer();
    void SetPrice();
    bool SellUnlock(Player& player);
    bool SellForGold(Player& player);
    void Remove();

    std::string skillID;
};
