// A guest runs no damage rules. It shows each hit, and each blow evaded, as the host describes it; health arrives by
// other messages.

#include "net/hit_replay.h"

#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/damage_info.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/util/shared.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "engine/scene/clock.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "fx/markers/overhead_number.h"
#include "game/camera/camera_controller.h"
#include "game/sound/sounds.h"
#include "net/battle_server_manager.h"
#include "net/enemy_proxy.h"
#include "net/player_sync.h"
#include "net/records.h"
#include "player/player.h"
#include "ui/hud/camera_hurt_effect.h"

namespace {

// A held hit, the change of scene that it came after and the frame that it came in.
struct HeldHit {
    std::string target;
    Health::DamageInfo report;
    int scene = 0, frame = 0;
};

// A moment, in which a thing made by the host's word has long started; and a bound on what a peer can have held.
constexpr int holdFrames = 30;
constexpr size_t mostHeld = 64;
std::vector<HeldHit> heldHits;

Ref<Health> FindTarget(const std::string& name, const NetEnemyController* proxy) {
    if (const Ref<Entity> enemy = proxy ? proxy->TrackedEntity() : nullptr) return enemy->health;
    const Ref<SceneObject> object = Scenes::Find(name);
    if (!object) return nullptr;
    if (const Ref<Health> health = object->Get<Health>()) return health;
    // A hurt box that hands its blows on, as the Lightning boss's partner's does, bears the name of every hurt box,
    // and those of others hold no health: the target is the one of that name that has.
    for (const Ref<Health>& health : Scenes::FindComponents<Health>())
        if (health->Name() == name) return health;
    return nullptr;
}

Shared<AttackInfo> RecordOf(const Health::DamageInfo& report) {
    const bool named = !report.attackEntityName.empty() && report.attackEntityName != "null";
    const Ref<SceneObject> attacker = named ? Scenes::Find(report.attackEntityName) : nullptr;
    const auto hit = Shared<AttackInfo>::Make();
    hit->entity = attacker ? attacker->Get<Entity>() : nullptr;
    hit->attackerPosition = report.attackPos;
    hit->damage = report.atkDamage;
    hit->canHitStun = report.canHitStun;
    hit->isCritical = report.d_isCritical;
    hit->isStatusEffect = report.isStatusEffect;
    return hit;
}

void ShowImpact(Health& target, const Health::DamageInfo& report) {
    const Vec2 at = report.d_currentPosition;
    const std::string& sound = report.e_impactAudioID;
    if (sound.starts_with("Impact")) Sounds::PlayAt(sound, at);
    if (report.d_isCritical) Sounds::PlayAt("ImpactPhysicalHeavy", at);
    if (sound == "ImpactWater" || sound == "ImpactLightning") {
        const ElementType element = sound == "ImpactWater" ? ElementType::Water : ElementType::Lightning;
        Health::DamageInfo::ShowElementSplash(element, report.isStatusEffect, report.attackPos, at);
    }
    if (report.d_calcShowDamageNumbers) {
        OverheadNumberPool::DisplayOverheadNumber(report.d_dmgStr, report.attackPos, report.d_textColor,
                                                  report.d_borderColor, at, &target.Object(), report.d_textSize,
                                                  report.d_isCritical, report.d_icon);
    }
    // The host sparks no guarded hit, no hit on a target that shows none and none that shows no impact at all.
    if (report.e_showHitSpark) target.ShowHitSpark(report.hitType, report.attackPos, at);
    if (!report.isFlash) return;
    target.StartRoutine(target.FlashRed());
    if (const auto border = CameraController::cameraHurtEffect; border && target.playerEntity)
        border->FlashRed(target.playerEntity.As<Player>()->playerID, report.flashTime);
}

void RaiseEvents(Health& target, const Health::DamageInfo& report, AttackInfo& hit) {
    if (report.attackShielded) {
        target.SetCurrentShieldValue(target.CurrentShieldValue() - std::max(hit.damage, 0));
        if (hit.canHitStun) target.AnnounceShieldEvent(hit);
    }
    report.attackGuarded ? target.AnnounceGuardEvent(hit) : target.AnnouncePreShieldEvent(hit, hit.entity);
    target.AnnounceTakeDamageEvent(hit, hit.entity);
    // The host took no health for a blocked hit, so what grows with hits taken, as a relic may, grows here neither.
    if (!report.attackBlocked) target.AnnounceTakeDamageActual(hit, hit.entity);
}

void ShowHit(Health& target, const Health::DamageInfo& report) {
    const Shared<AttackInfo> hit = target.lastAttack = RecordOf(report);
    ShowImpact(target, report);
    RaiseEvents(target, report, *hit);
    const Ref<Entity> entity = target.GetInParents<Entity>();
    if (!report.isFaceTarget || !entity) return;
    entity->facingDirection = report.faceTarget;
    entity->Rouse();
}

}  // namespace

void ShowHeldHits() {
    std::erase_if(heldHits, [](const HeldHit& held) {
        if (held.scene != TransportObject::ScenesAnnounced()) return true;
        if (const Ref<Health> target = FindTarget(held.target, nullptr)) {
            ShowHit(*target, held.report);
            return true;
        }
        // The clock goes back only with a new game.
        if (const int age = Time::Frame() - held.frame; age >= 0 && age < holdFrames) return false;
        Log::Info("A hit of the host's named {}, which this device never had", held.target);
        return true;
    });
}

NET_RELAY(TransportObject, SetTakeDamage, GetTakeDamage,
          (const std::string& targetName, const std::string& json, Ref<NetEnemyController> proxy), NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    const std::optional<Health::DamageInfo> report = Health::DamageInfo::FromJson(json);
    if (!report) throw WireError("its text is no hit");
    for (const Vec2 place : {report->d_dpos, report->d_currentPosition, report->attackPos}) {
        if (!InAnyScene(place)) throw WireError("a place of the hit lies beyond any scene");
    }
    if (const Ref<Health> target = FindTarget(targetName, proxy)) return ShowHit(*target, *report);
    // An enemy's copy that is not yet bound takes the host's health as it binds; a thing of the floor may only now
    // have been made, by a word of the host's that came with this one.
    if (!proxy && heldHits.size() < mostHeld)
        heldHits.push_back({targetName, *report, TransportObject::ScenesAnnounced(), Time::Frame()});
}

// The host's word that a blow was evaded: the guest rolled for none of it.
NET_REMOTE_CALL(TransportObject, SetEvasion,
                (const std::string& targetName, bool playersBlow, Ref<NetEnemyController> proxy), NetOfFloor) {
    if (!BattleServerManager::IsClient()) return;
    const Ref<Health> target = FindTarget(targetName, proxy);
    if (!target) return;
    const Ref<SceneObject> hurtBox = target->entityScript ? target->entityScript->hurtBoxTransform : nullptr;
    SceneObject& over = hurtBox ? *hurtBox : target->Object();
    Attack::ShowEvasion(*target, over, playersBlow, over.Position());
}
