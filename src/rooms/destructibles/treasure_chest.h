#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/element_type.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "rooms/destructibles/destructible.h"

struct AttackInfo;
class Collider;
class CompassIndicatorTrigger;
class ElementalSpriteSelector;
class Entity;
class Fields;
class SceneObject;
class Sprite;
class Template;

// The names end those of the chest's clips.
NAMED_ENUM(TreasureChestType, Standard, Mini, MiniBoss, Boss, Elemental, Party);

// A chest that drops its table for whoever breaks it open. It gets its type from that table's name, and in its first
// frame may turn into a rarer chest or a mimic.
class TreasureChest : public Destructible {
public:
    static constexpr float partyChance = 0.02f, elementalChance = 0.1f, mimicChance = 0.13f;

    static const ::Template* Template();
    static Ref<TreasureChest> Spawn(std::string_view lootTable, Vec2 position, SceneObject* parent = nullptr);

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider&) override {}
    void InitFSM() override;
    // Opens it, once.
    void Break() override;

    void SetChestType();
    void PlaySpawnEffect();

    TreasureChestType chestType = TreasureChestType::Standard;
    bool opened = false;  // It is scenery, and stands open from the start.
    bool preventElemental = false, preventMimic = false;
    Ref<CompassIndicatorTrigger> compassTrigger;

protected:
    static constexpr Vec2 lidOffset{0, 1.2f};

    virtual void DropContents();
    // Numbers it in two-device play.
    void SendInfo();
    void Appear() const;
    // The chest's own numbers for one part of it. On two devices they begin from where it stands, alike on both; alone,
    // from a number that the chests' stream gives it as it first draws.
    Rng Draws(std::string_view part);

private:
    std::optional<uint64_t> ownSeed;
    class TreasureDeadState;

    // True if something else has taken its place.
    bool RollChange();
};

// A chest that opens only for hits of the elements shown above it, in that order and each from another arcana.
class TreasureChestElemental : public TreasureChest {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;

    void OnDamageTaken(AttackInfo& hit, Entity* attacker);
    void ResetElementSequence(bool initializing = false);
    void AdvanceElementSequence();

    std::vector<ElementType> eleReqArray;
    size_t currentReqIndex = 0;

protected:
    void DropContents() override;

private:
    Ref<SceneObject> Slot(size_t index) const;

    std::array<const Sprite*, 5> spriteArray{};  // Fire, Air, Earth, Lightning and Water.
    Ref<ElementalSpriteSelector> eleSpriteSelector;
    std::string currentSkillKey;
    std::vector<std::string> skillUseHistory;
};

// A chest that showers a themed set of arcana and relics that nobody holds yet.
class TreasureChestParty : public TreasureChest {
public:
    static constexpr int maxDropCount = 8, healthDropCount = 3;
    static constexpr float empChance = 0.35f;

    static const ::Template* Template();

    void Start() override;

protected:
    void DropContents() override;
};
