/*
 * Carries a breakable object from whole to broken along two ways: a killing hit enters the Dead
 * state, which calls Die, and an actor's touch goes through OnTriggerEnter. Both lead to Break,
 * which handles looks, sound, loot and the parts beneath, and to AnnounceBreak, by which the host
 * names the object to the guest. The flag `destroyed` turns away later touches, while
 * `breakAnnounced` holds the host to one message until Reset. The guest's side finds its copy
 * through FindByNetKey, so name and position must come out alike on both devices.
 */
#include "rooms/destructibles/destructible.h"

#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/entity/entity_states.h"
#include "core/fsm/fsm.h"
#include "core/game_numbers.h"
#include "core/pools/pool_manager.h"
#include "core/stats/var_stat.h"
#include "core/util/collections.h"
#include "core/util/shared.h"
#include "engine/animation/animator.h"
#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/net/net_message.h"
#include "engine/particles/particle_values.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/particles/emitters.h"
#include "fx/particles/particle_effect.h"
#include "game/camera/camera_shake.h"
#include "game/sound/sounds.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "relics/loot/loot_manager.h"

#include <set>
#include <string>

NET_SENDS(TransportObject, SetDestructibleBreak, (const std::string& objectName));

REGISTER_COMPONENT(Destructible);

// The flag is cleared before the base state is entered, so that the base already finds it off.
void Destructible::DestructibleHurtState::OnEnter() {
    playHurtAnim = false;
    HurtState::OnEnter();
}

void Destructible::DestructibleDeadState::OnEnter() {
    // This must precede Die, whose Break reads `dropLoot`. It matters when `allyContact` is set,
    // since Break would otherwise accept that in place of a player's hit. With no hit on record
    // the flag stays as it was.
    if (parent->health && parent->health->lastAttack && !parent->HitByPlayer()) parent->dropLoot = false;
    parent->Die();
}

void Destructible::Bind(Fields& f) {
    Entity::Bind(f);
    f("destroyedAudioID", destroyedAudioID)("autoDestroyOnDeath", autoDestroyOnDeath);
    f("autoDestroyDelay", autoDestroyDelay)("hideSpritesOnBreak", hideSpritesOnBreak);
    f("disableCollidersOnBreak", disableCollidersOnBreak)("destroyScriptOnBreak", destroyScriptOnBreak);
    f("useFacingDirOverride", useFacingDirOverride)("facingDirOverride", facingDirOverride);
    f("emitParticleEffectOnBreak", emitParticleEffectOnBreak)("particleEffectName", particleEffectName);
    f("particleCount", particleCount)("breakParticleOffset", breakParticleOffset);
    f("dropLoot", dropLoot)("lootTableName", lootTableName)("lootDropOffset", lootDropOffset);
    f("destroyOnContact", destroyOnContact);
    f.Method("Break", this, &Destructible::Break);
}

void Destructible::Awake() {
    // Stamped at creation, so that FindByNetKey can tell this object from one of the same name and
    // place made after another change of scene.
    netScene = TransportObject::ScenesAnnounced();
    entityKind = EntityKind::Destructible;
    disablePreventFallCollider = true;
    Entity::Awake();
    colliders = GetAllInChildren<Collider>();
    spriteRenderers = GetAllInChildren<SpriteRenderer>();
    // A child of this name takes the place of whatever sprite the base class settled on; without
    // one, the base's choice stands.
    if (const auto own = Find<SpriteRenderer>("DestructibleSprite")) spriteRenderer = own;
    // InitFSM is virtual, so a subclass that overrides it gets its own states built here, in place
    // of these.
    InitFSM();
}

void Destructible::InitComponents() {
    Entity::InitComponents();
    if (!health) return;
    for (BoolVarStat* immunity : {&health->ignoreSlow, &health->ignorePoison, &health->ignoreFreeze})
        immunity->Modify(Health::baseIgnoreMod, true);
}

void Destructible::InitFSM() {
    fsm = Shared<FSM>::Make("Idle");
    fsm->AddState<DestructibleIdleState>("Idle", this);
    fsm->AddState<DestructibleDeadState>("Dead", this);
    fsm->AddState<DestructibleHurtState>("Hurt", this);
    fsm->ChangeState(fsm->defaultStateName);
}

void Destructible::Start() {
    Entity::Start();
    if (useFacingDirOverride) facingDirection = facingDirOverride;
    GatherSubObjects();
    if (health) health->entitySprites = GetAllInChildren<SpriteRenderer>();
    // The name records where the object stands at this moment; moving it later leaves the name
    // alone.
    ReSetName();
}

void Destructible::GatherSubObjects() {
    const Ref<SceneObject> holder = Find("SubObjects");
    if (!holder) return;
    subObjs = holder->Children();
    subObjDestructibles = holder->GetAllInChildren<Destructible>();
    for (const Ref<Destructible>& part : subObjDestructibles) {
        // A part that can break is taken off the plain list, so that DestroySubObjects breaks it
        // and does not also destroy it outright.
        RemoveFirst(subObjs, &part->Object());
        for (const Ref<Collider>& collider : {part->hurtBoxCollider, part->floorCollider}) {
            // The part's own hurt box and floor colliders are switched off, so that it is not
            // struck through them and goes when its owner breaks.
            if (collider) collider->Object().SetActive(false);
        }
    }
}

void Destructible::ReSetName() {
    // "Torch" at (3, -2) becomes "Torch3_-2". A second call would append the position again.
    Object().SetName(Format("{}{}_{}", Name(), Math::ToInt(Position().x), Math::ToInt(Position().y)));
}

void Destructible::Reset() {
    // With both flags cleared, a touch can break it again and AnnounceBreak gets past its own
    // check.
    destroyed = breakAnnounced = false;
    if (anim) anim->Play("Idle");
    SetPosition(myOrigin);
}

// In two-device play only the host's contacts break it, and the host tells the guest, whose copy waits for that word:
// each device's actors brush past a little apart, and the two would break different things.
void Destructible::OnTriggerEnter(Collider& other) {
    if (!destroyOnContact || destroyed || BattleServerManager::IsClient()) return;
    // Recorded before Break, which reads it for the loot: a touch leaves no hit on record for
    // HitByPlayer to find.
    allyContact = other.Name() == GameNumbers::allyFCStr;
    if (!allyContact && other.Name() != GameNumbers::enemyFCStr) return;
    ShakeCamera(0.125f);
    PoolManager::GetPoolItem<HitSparkEmitter>()->EmitSingle(HitSparkType::Small, other.Position(), other.Position());
    Sounds::PlayAt("ImpactPhysicalLight", other.Position());
    Break();
    AnnounceBreak();
}

bool Destructible::HitByPlayer() const {
    // The category need only contain "Player". Without health or a recorded hit the answer is no.
    return health && health->lastAttack && Contains(health->lastAttack->skillCategory, "Player");
}

void Destructible::Die() {
    Break();
    AnnounceBreak();
    // The broken object stays in the scene for `autoDestroyDelay`, 1.4 by default, before it is
    // removed.
    if (autoDestroyOnDeath) DestroyObject(autoDestroyDelay);
}

void Destructible::Break() {
    ApplyLastKnockback();
    destroyed = true;
    if (anim) anim->Play("Destroyed");
    for (const Ref<SpriteRenderer>& renderer : spriteRenderers) {
        if (renderer && hideSpritesOnBreak) renderer->SetEnabled(false);
    }
    for (const Ref<Collider>& collider : colliders) {
        if (collider && disableCollidersOnBreak) collider->SetEnabled(false);
    }
    PlayBreakSound();
    // Loot needs `dropLoot` and a player's side to credit. An ally's touch is enough; an enemy's
    // touch drops nothing unless the last recorded hit was a player's.
    if (dropLoot && (allyContact || HitByPlayer())) LootManager::DropLoot(lootTableName, Position() + lootDropOffset);
    EmitParticlesOnBreak();
    // DestroySubObjects still reads this component's lists after this call, so it relies on the
    // removal not freeing them at once.
    if (destroyScriptOnBreak) DestroyComponent();
    DestroySubObjects();
}

void Destructible::PlayBreakSound() const {
    // An empty ID means a silent break. Otherwise the last argument varies between 0.8 and 1.2, so
    // that repeated breaks do not sound alike.
    if (destroyedAudioID.empty()) return;
    Sounds::PlayAudioWithDistance(destroyedAudioID, Position(), nullptr, Sounds::standardMaxDistance, -1,
                                  Random::Looks().Range(0.8f, 1.2f));
}

void Destructible::EmitParticlesOnBreak() const {
    if (!emitParticleEffectOnBreak || particleCount <= 0 || particleEffectName.empty()) return;
    EmitEffect(particleEffectName, {particleCount, HurtBoxPosition() + breakParticleOffset});
}

void Destructible::DestroySubObjects() {
    for (const Ref<Destructible>& part : subObjDestructibles) {
        if (!part) continue;
        // The key is built from the part's name and position, so it is sent before Break, which
        // may remove the part's component.
        part->AnnounceBreak();
        part->Break();
    }
    for (const Ref<SceneObject>& object : subObjs) {
        if (object) object->Destroy();
    }
}

namespace {

// The guest hears of a break of each name and place once a floor. A wall that the Earth boss raises again where she
// raised one before, and that bursts where that one did, is told no more: the word would be turned away as a repeat,
// and each device breaks its own by its own clock.
bool FirstTellingOf(const Ref<TransportObject>& sender, const std::string& key) {
    struct Told {
        Ref<TransportObject> sender;  // Of this game: the next has another.
        int floor = -1;
        std::set<std::string, std::less<>> keys;
    };
    // Allocated once and kept for good, so that no destructor runs on the Ref and the set while
    // the program shuts down.
    static auto& told = *new Told;
    // A new floor or a new sender empties the set. On one floor, "Wall@4,7" gives true the first
    // time and false from then on.
    if (const int floor = TransportObject::ScenesAnnounced(); floor != told.floor || told.sender != sender)
        told = {sender, floor, {}};
    return told.keys.insert(key).second;
}

}  // namespace

void Destructible::AnnounceBreak() {
    const auto self = BattleServerManager::Self();
    // The exchange comes last so that it runs only on a host with a sender; a call made without
    // them does not use up the flag.
    if (!self || !BattleServerManager::IsHost() || std::exchange(breakAnnounced, true)) return;
    if (const std::string key = NetKey(); FirstTellingOf(self, key)) Net::SetDestructibleBreak(self, key);
}

std::string Destructible::NetKey() const {
    // An object named "Torch3_-2" at (3, -2) gives "Torch3_-2@3,-2". The position is read afresh
    // at each call, so the key of an object that has moved changes with it.
    return Format("{}@{},{}", Name(), Math::ToInt(Position().x), Math::ToInt(Position().y));
}

Ref<Destructible> Destructible::FindByNetKey(std::string_view key, int scene) {
    Ref<Destructible> broken;
    for (const Ref<Destructible>& thing : Scenes::FindComponents<Destructible>()) {
        if (thing->netScene != scene || thing->NetKey() != key) continue;
        // A whole match ends the search at once. If two things share the key and the first is
        // broken, the second is returned; if both are broken, the later one found is.
        if (!thing->destroyed) return thing;
        broken = thing;
    }
    return broken;
}
