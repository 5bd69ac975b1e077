/*
 * Runs treasure chests from their appearance to the loot they spill. Start settles the loot table,
 * the type and the name in that order, then may replace the chest by a rarer one or a mimic before
 * it shows itself. Random choices come from Draws, which gives each purpose its own repeatable
 * sequence. Break runs once and leaves the loot to DropContents, which chest kinds replace. The
 * elemental chest opens through a sequence instead: hits of the right element advance it, a wrong
 * one starts it over, and the last right one calls Break.
 */
#include "rooms/destructibles/treasure_chest.h"

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/globals.h"
#include "core/pools/pool_manager.h"
#include "core/spawning.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "enemies/enemy.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/place_seed.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/stable_hash.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/particles/particle_values.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "fx/markers/emote_emitter.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "fx/particles/particle_override.h"
#include "fx/sprites/elemental_variants.h"
#include "game/roster.h"
#include "game/run_counters.h"
#include "game/sound/sounds.h"
#include "level/minimap/compass_indicator_trigger.h"
#include "level/minimap/compass_indicator_type.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "relics/loot/loot_manager.h"
#include "rooms/destructibles/destructible.h"

class Entity;

const ::Template* TreasureChest::Template() { return ::Template::Find("Environment/Destructibles/TreasureChest"); }
const ::Template* TreasureChestElemental::Template() {
    return ::Template::Find("Environment/Destructibles/TreasureChestElemental");
}
const ::Template* TreasureChestParty::Template() {
    return ::Template::Find("Environment/Destructibles/TreasureChestParty");
}

NET_SENDS(TransportObject, AttackTreasureChestElemental, (const std::string& chestName, bool right));
NET_SENDS(TransportObject, CreateTreasureChest, (const std::string& chestName));

REGISTER_COMPONENT(TreasureChest);
REGISTER_COMPONENT(TreasureChestElemental);

// Takes the place of the base's Dead state and does nothing but call Die.
class TreasureChest::TreasureDeadState : public State<TreasureChest> {
public:
    using State::State;
    void OnEnter() override { parent->Die(); }
};

Ref<TreasureChest> TreasureChest::Spawn(std::string_view lootTable, Vec2 position, SceneObject* parent) {
    const auto chest = Spawning::MakeCopy<TreasureChest>(Template(), parent, position);
    // Start derives the chest's type from the table, so the name has to be in place before Start
    // runs.
    chest->lootTableName = lootTable;
    return chest;
}

void TreasureChest::Bind(Fields& f) {
    Destructible::Bind(f);
    f("opened", opened)("preventElemental", preventElemental)("preventMimic", preventMimic);
    // Exposed under a string name, which must stay the same if the method is renamed.
    f.Method("PlaySpawnEffect", this, &TreasureChest::PlaySpawnEffect);
}

void TreasureChest::InitFSM() {
    Destructible::InitFSM();
    fsm->ReplaceState<TreasureDeadState>("Dead", this);
}

void TreasureChest::Start() {
    // A chest with no table of its own gets the standard one. This must precede SetChestType,
    // which reads the name.
    if (lootTableName.empty() || lootTableName == "Destructible") lootTableName = "TreasureChest";
    SetChestType();
    // The host announces the chest by name just below, so the name must be final by then.
    SendInfo();
    if (const auto self = BattleServerManager::Self(); self && BattleServerManager::IsHost())
        Net::CreateTreasureChest(self, Name());
    // A chest already open is never rolled. When a replacement has been placed, this one goes
    // before the base Start, the spawn animation and the compass marker.
    if (!opened && RollChange()) return DestroyObject();
    Destructible::Start();
    Appear();
    if (!compassTrigger)
        compassTrigger = CompassIndicatorTrigger::Spawn(CompassIndicatorType::TreasureChest, Position(), &Object(), 3);
}

void TreasureChest::SetChestType() {
    using enum TreasureChestType;
    // The order of the tests matters: a name with MiniBoss in it also contains Boss, so the longer
    // word is tried first. Any name that matches nothing counts as Standard.
    chestType = Contains(lootTableName, "MiniBoss")         ? MiniBoss
                : Contains(lootTableName, "Boss")           ? Boss
                : lootTableName == "TreasureChestSmall"     ? Mini
                : lootTableName == "TreasureChestElemental" ? Elemental
                                                            : Standard;
}

void TreasureChest::SendInfo() {
    // Network messages and the collection that Break tidies know the chest by this name, so it
    // must not change afterwards. Offline the object keeps its own.
    if (BattleServerManager::IsNetworked())
        Object().SetName(Format("TreasureChest{}", TransportObject::netTreasureChestIndex++));
}

// Every call returns a fresh generator, so asking twice for the same part repeats the same
// numbers, while another part gets another sequence. Contents are therefore unaffected by how many
// draws the change roll took.
Rng TreasureChest::Draws(std::string_view part) {
    // On two devices the place alone seeds it, as a chest may change before both have built the floor.
    if (BattleServerManager::IsNetworked())
        return Rng(Rng::Mix(uint64_t{PlaceSeed(Position())} << 32 ^ StableHash(part)));
    // Drawn at the first use and then kept, so that all parts of an offline chest go back to one
    // seed.
    if (!ownSeed) ownSeed = Random::Of(Purpose::Chests).Next();
    return Rng(Rng::Mix(*ownSeed ^ StableHash(part)));
}

bool TreasureChest::RollChange() {
    Rng draws = Draws("Change");
    const bool standard = chestType == TreasureChestType::Standard;
    // A single number decides both questions, with party chests at the low end. If elementalChance
    // were 0.1 and partyChance 0.02, then 0.01 would give a party chest, 0.05 an elemental one and
    // 0.5 neither.
    if (const float rarity = draws.Value(); standard && !preventElemental && rarity < elementalChance) {
        Spawning::MakeCopy(rarity < partyChance ? TreasureChestParty::Template() : TreasureChestElemental::Template(),
                           Object().Parent(), Position());
        return true;
    }
    if (preventMimic || !Globals::InGameScene() || draws.Value() >= mimicChance) return false;
    // Only standard and small chests have a mimic, so boss and elemental chests always stay what
    // they are.
    if (!standard && chestType != TreasureChestType::Mini) return false;
    const std::string_view mimic = standard ? "MimicEnemyLarge" : "MimicEnemy";
    // True only if the mimic exists and did spawn; otherwise the caller keeps the chest.
    return Enemy::IsBuilt(mimic) && Enemy::Spawn(mimic, Position(), {.parent = Object().Parent()});
}

void TreasureChest::Appear() const {
    // The clip's name joins the state and the type, such as SpawningStandard or OpenIdleBoss, so
    // each new type needs clips named to match.
    anim->Play(Format("{}{}", opened ? "OpenIdle" : "Spawning", chestType));
    if (!opened) Sounds::PlayAudioWithDistance("StandardChestSpawn", Position());
}

void TreasureChest::PlaySpawnEffect() {
    EmitEffect("SparkleAura", {10, spriteRenderer->Position() - Vec2(0, 0.5f), ParticleEffectOverrides::Radius1p5});
}

void TreasureChest::Update() {
    if (opened) return;
    Destructible::Update();
    // Break raises destroyed but plays no animation itself; the opened look starts here.
    if (destroyed) anim->Play(Format("Opened{}", chestType));
}

void TreasureChest::Break() {
    // Guards the loot: a second call returns before anything drops again.
    if (std::exchange(destroyed, true)) return;
    if (const auto self = BattleServerManager::Self()) RemoveFirst(self->treasureChestCollection, Name());
    // Without loot the chest also opens with no confetti and no sound.
    if (!dropLoot) return;
    DropContents();
    PoolManager::GetPoolItem<ConfettiEffect>()->EmitSingle({50, Position() + lidOffset});
    Sounds::PlayAudioWithDistance("StandardChestOpen", Position() + lidOffset);
}

void TreasureChest::DropContents() { LootManager::DropLoot(lootTableName, Position()); }

namespace {

// The drawn index picks both the element here and its icon in spriteArray, so the two must keep
// the same order.
constexpr ElementType availableElements[] = {ElementType::Fire, ElementType::Air, ElementType::Earth,
                                             ElementType::Lightning, ElementType::Water};
constexpr Vec2 emoteOffset{0, 2.25f};
// Where the row of icons starts, so that one, two or three of them are centred.
constexpr Vec2 iconRowPositions[] = {{1.125f, -0.1875f}, {0.8125f, -0.1875f}, {0.5625f, -0.1875f}};

}  // namespace

void TreasureChestElemental::Bind(Fields& f) {
    TreasureChest::Bind(f);
    f("spriteArray", spriteArray)("eleSpriteSelector", eleSpriteSelector);
}

Ref<SceneObject> TreasureChestElemental::Slot(size_t index) const {
    return Find(Format("Sprite/ElementSprites/Sprite{}", index));
}

void TreasureChestElemental::Start() {
    TreasureChest::Start();
    const int wanted = RunCounters::CurrentDifficulty() + (Roster::coopOn ? 2 : 1);
    // Difficulty 0 alone asks for one element, and in co-op for two. Difficulty 2 in co-op would
    // ask for four but is held to three, the number of row positions. The lower limit of 1 keeps
    // front() and count - 1 valid later on.
    const size_t count = std::min<size_t>(std::max(wanted, 1), std::size(iconRowPositions));
    Rng draws = Draws("Elements");
    for (size_t i = 0; i < count; ++i) {
        // Each draw is independent, so the same element can be asked for more than once.
        const int element = draws.Range(0, static_cast<int>(std::size(availableElements)));
        eleReqArray.push_back(availableElements[element]);
        Slot(i)->SetActive(true);
        Slot(i)->Find<SpriteRenderer>("ElementIcon")->sprite = spriteArray[element];
    }
    Find("Sprite/ElementSprites")->SetLocalPosition(iconRowPositions[count - 1]);
    health->takeDamageEventHandlers.Add(this, &TreasureChestElemental::OnDamageTaken);
    // Shows the first element, without the emote for a mistake.
    ResetElementSequence(true);
}

void TreasureChestElemental::OnDamageTaken(AttackInfo& hit, Entity*) {
    // The destroyed check also keeps currentReqIndex in range, as the index equals the array's
    // size once the sequence is complete.
    if (destroyed || BattleServerManager::IsClient() || hit.isStatusEffect) return;
    currentSkillKey = hit.skillCategory + hit.skillID;
    // A skill that has already advanced the sequence is ignored and does not reset it, so one with
    // several hits counts once. Three elements thus take three different skills.
    if (Contains(skillUseHistory, currentSkillKey)) return;
    const bool right = hit.elementType == ElementType::Chaos || hit.elementType == eleReqArray[currentReqIndex];
    // In a networked game the verdict is sent and this method ends; neither sequence method is
    // called from here.
    if (const auto self = BattleServerManager::Self()) return Net::AttackTreasureChestElemental(self, Name(), right);
    right ? AdvanceElementSequence() : ResetElementSequence();
}

void TreasureChestElemental::ResetElementSequence(bool initializing) {
    if (destroyed) return;
    currentReqIndex = 0;
    // Skills used before the mistake count again from now on.
    skillUseHistory.clear();
    for (size_t i = 0; i < eleReqArray.size(); ++i) Slot(i)->Find("ElementIcon")->SetActive(true);
    eleSpriteSelector->SetElement(eleReqArray.front());
    if (!initializing)
        PoolManager::GetPoolItem<EmoteEmitter>()->Emit(EmoteType::Wrong, {.position = Position() + emoteOffset});
}

void TreasureChestElemental::AdvanceElementSequence() {
    if (destroyed) return;
    // Uses the key that OnDamageTaken stored, so it must be set before this is called.
    skillUseHistory.push_back(currentSkillKey);
    Slot(currentReqIndex)->Find("ElementIcon")->SetActive(false);
    // The index is tested before it is used again: with two elements, the first right hit moves it
    // to 1 and the second to 2, which opens the chest.
    if (++currentReqIndex == eleReqArray.size()) return Break();
    eleSpriteSelector->SetElement(eleReqArray[currentReqIndex]);
    PoolManager::GetPoolItem<EmoteEmitter>()->Emit(EmoteType::Correct, {.position = Position() + emoteOffset});
    Sounds::PlayAudioWithDistance("Correct", Position());
}

void TreasureChestElemental::DropContents() {
    eleSpriteSelector->SetElement(ElementType::Neutral);
    // The loop includes its upper bound, so the table drops once more than there are elements:
    // four times for three.
    for (size_t drop = 0; drop <= eleReqArray.size(); ++drop) TreasureChest::DropContents();
    EmitEffect("MetalDebrisEmitter", {8, Position() + lidOffset});
}
