#include "core/pools/pool_manager.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/assets/asset_lookup.h"
#include "core/pools/generic_pool.h"
#include "core/pools/players_effects.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene_object.h"

class Template;

namespace {

struct Registry {
    std::unordered_map<std::string, PoolBase, StringHash, std::equal_to<>> pools;
    std::unordered_map<std::type_index, PoolBase*> poolOfKind;
    // The pools of the classes asked for since a pool was last made, found by the class's own record: a crowd's blasts
    // and pops ask for a few classes some thousands of times, and a name's hash costs more than this short walk.
    std::vector<std::pair<const std::type_info*, PoolBase*>> askedKinds;
    Ref<SceneObject> generalRoot;
    Ref<SceneObject> particleRoot;
};

Registry& Pools() {
    static Registry registry;
    return registry;
}

void ForgetPools() { Pools() = {}; }
ENGINE_HOOK(Phase::Reset, 0, ForgetPools);

void EnsureRoot(Ref<SceneObject>& root, const char* name) {
    if (root) return;
    root = SceneObject::Create(name);
    root->SurviveLoads();
}

std::string NameFromPath(std::string_view path) {
    return Replace(path.substr(path.rfind('/') + 1), ".template", "") + "Pool";
}

PoolBase* FindPool(std::string_view name) {
    auto& pools = Pools().pools;
    auto found = pools.find(name);
    if (found == pools.end()) {
        // Most callers leave out the names' common ending: the name is put together without a trip to the heap.
        constexpr std::string_view ending = "Pool";
        std::array<char, 96> named;
        if (name.size() + ending.size() <= named.size()) {
            const auto end =
                std::copy(ending.begin(), ending.end(), std::copy(name.begin(), name.end(), named.begin()));
            found = pools.find(std::string_view(named.data(), static_cast<size_t>(end - named.begin())));
        } else {
            found = pools.find(std::string(name) + std::string(ending));
        }
    }
    return found == pools.end() ? nullptr : &found->second;
}

Ref<Component> NoSuchPool(std::string_view name) {
    Log::Info("Error, pool doesn't exist: {}", name);
    return nullptr;
}

}  // namespace

void PoolManager::Create(const std::type_info& kind, PoolBase::ItemFinder findItem, std::string_view templatePath,
                         int itemCount, std::string_view poolName, bool silentlyFailDuplicate) {
    Registry& registry = Pools();
    const std::string name = poolName.empty() ? NameFromPath(templatePath) : std::string(poolName);
    if (registry.pools.contains(name)) {
        if (!silentlyFailDuplicate) Log::Info("Error, attempt to create duplicate pool: {}", name);
        return;
    }
    const Template* source = AssetLookup::Get(templatePath);
    if (!source) return Log::Error("The pool {} has no template at {}", name, templatePath);

    EnsureRoot(registry.generalRoot, "PoolManagerPools");
    EnsureRoot(registry.particleRoot, "ParticleEffectPools");
    SceneObject* root = ClassNameOf(kind) == "ParticleEffect" ? registry.particleRoot : registry.generalRoot;
    // Filled before it is filed, as the copies may use other pools while they wake.
    PoolBase pool(*source, itemCount, name, true, root, findItem);
    registry.poolOfKind[kind] = &registry.pools.emplace(name, std::move(pool)).first->second;
    registry.askedKinds.clear();
}

void PoolManager::CreatePool(const ComponentType& type, std::string_view templatePath, int itemCount) {
    const auto findItem = [&type](const SceneObject& copy) -> Ref<Component> {
        for (Component* component : copy.GetAllInChildren<Component>(Inactive::Include)) {
            if (typeid(*component) == type.type) return component;
        }
        return nullptr;
    };
    Create(type.type, findItem, templatePath, itemCount, {}, true);
}

// Each item is marked afresh for whoever asks for it now, as the one before may have been the other side.
Ref<Component> PoolManager::HandOut(PoolBase& pool) {
    Ref<Component> item = pool.Next();
    if (item) pool.MarkLast(PlayersEffects::Standing());
    return item;
}

Ref<Component> PoolManager::Next(std::string_view poolName) {
    PoolBase* pool = FindPool(poolName);
    if (!pool && fillMissingPool) {
        fillMissingPool(poolName);
        pool = FindPool(poolName);
    }
    return pool ? HandOut(*pool) : NoSuchPool(poolName);
}

Ref<Component> PoolManager::Next(const std::type_info& kind) {
    Registry& registry = Pools();
    for (const auto& [asked, pool] : registry.askedKinds) {
        if (asked == &kind) return HandOut(*pool);
    }
    const auto& poolOfKind = registry.poolOfKind;
    if (!poolOfKind.contains(kind) && fillMissingPool) fillMissingPool(ClassNameOf(kind));
    const auto found = poolOfKind.find(kind);
    if (found == poolOfKind.end()) return NoSuchPool(ClassNameOf(kind));
    registry.askedKinds.emplace_back(&kind, found->second);
    return HandOut(*found->second);
}
