#pragma once

#include <typeinfo>

#include "core/pools/generic_pool.h"
#include "engine/base/ref.h"

class Component;
struct ComponentType;

// The named pools of short-lived objects, which last through every scene.
//
//     PoolManager::GetPoolItem<DustEmitter>()->EmitCircle(...);
//     PoolManager::GetPoolItem<ParticleEffect>("SmokeEmitter")->Emit(3, position);
//
// Asking for a pool that does not exist writes a line to the log and gives an empty Ref.
class PoolManager {
public:
    // With no name, the pool is called after the template's file: "Effects/DustEmitter" makes "DustEmitterPool". A name
    // that is taken leaves its pool as it is.
    template <class T>
    static void CreatePool(std::string_view templatePath, int itemCount, std::string_view poolName = {},
                           bool silentlyFailDuplicate = true) {
        Create(typeid(T), PoolBase::FindItem<T>, templatePath, itemCount, poolName, silentlyFailDuplicate);
    }

    // For a class that is only known at run time.
    static void CreatePool(const ComponentType& type, std::string_view templatePath, int itemCount);

    // The name may leave out its "Pool".
    template <class T>
    static Ref<T> GetPoolItem(std::string_view poolName) {
        return Next(poolName).As<T>();
    }
    // From the pool that was created last for exactly that class.
    template <class T>
    static Ref<T> GetPoolItem() {
        return Next(typeid(T)).As<T>();
    }

    // Gets the name of a pool or class that was asked for in vain, and may yet create it.
    static inline void (*fillMissingPool)(std::string_view name) = nullptr;

private:
    static void Create(const std::type_info& kind, PoolBase::ItemFinder findItem, std::string_view templatePath,
                       int itemCount, std::string_view poolName, bool silentlyFailDuplicate);
    static Ref<Component> HandOut(PoolBase& pool);
    static Ref<Component> Next(std::string_view poolName);
    static Ref<Component> Next(const std::type_info& kind);
};
