#pragma once

#include <memory>
#include <typeindex>

#include "bosses/boss.h"
#include "core/pools/generic_pool.h"  // IWYU pragma: keep (the templates below make and read GenericPool<T>)
#include "engine/base/ref.h"

// The pools of the things that a boss looses many of, made as a fight begins and kept under its objects. Only the
// skills that make or draw from them need the pools' definitions, so they are here rather than with the boss.

template <class T>
void Boss::CreateBossPool(const Template* source, int count) {
    bossPoolDict.Add(std::type_index(typeid(T)), std::make_shared<GenericPool<T>>(*source, count, bossObjects));
}

template <class T>
GenericPool<T>* Boss::GetBossPool() const {
    return bossPoolDict.GetValue<GenericPool<T>>(std::type_index(typeid(T)));
}

template <class T>
Ref<T> Boss::GetBossPoolItem() const {
    GenericPool<T>* pool = bossObjects ? GetBossPool<T>() : nullptr;
    return pool ? pool->GetItem() : nullptr;
}
