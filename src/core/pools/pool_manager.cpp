#include "core/pools/pool_manager.h"

#include <typeindex>
#include <unordered_map>

#include "engine/engine.h"

namespace {

struct Registry {
    std::unordered_map<std::string, PoolBase, StringHash, std::equal_to<>> pools;
    std::unordered_map<std::type_index, PoolBase*> poolOfKind;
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
    const Template* source = DororEruzer::Get(templatePath);
    if (!source) return Log::Error("The pool {} has no template at {}", name, templatePath);

    EnsureRoot(registry.generalRoot, "PoolManagerPools");
    EnsureRoot(registry.particleRoot, "ParticleEffectPools");
    SceneObject* root = ClassNameOf(kind) == "ParticleEffect" ? registry.particleRoot : registry.generalRoot;
    // Filled before it is filed, as the copies may use other pools while they wake.
    PoolBase pool(*source, itemCount, name, true, root, findItem);
    registry.poolOfKind[kind] = &registry.pools.emplace(name, std::move(pool)).first->second;
}

Ref<Component> PoolManager::Next(std::string_view poolName) {
    auto& pools = Pools().pools;
    auto found = pools.find(poolName);
    if (found == pools.end()) found = pools.find(std::string(poolName) + "Pool");
    return found == pools.end() ? NoSuchPool(poolName) : found->second.Next();
}

Ref<Component> PoolManager::Next(const std::type_info& kind) {
    const auto found = Pools().poolOfKind.find(kind);
    return found == Pools().poolOfKind.end() ? NoSuchPool(ClassNameOf(kind)) : found->second->Next();
}
