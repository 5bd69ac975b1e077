#pragma once

#include <memory>

#include "engine/base/ref.h"

// A shared_ptr that throws like a dead Ref when it is used while empty, so that a missing table row costs one callback
// and not the process. For records that several holders change in place. T may be incomplete where it is only stored.
template <class T>
class Shared : public std::shared_ptr<T> {
public:
    using std::shared_ptr<T>::shared_ptr;

    template <class... Args>
    static Shared Make(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }
    Shared(std::shared_ptr<T> target) : std::shared_ptr<T>(std::move(target)) {}

    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!this->get()) DeadReference::Throw(__PRETTY_FUNCTION__);
        return this->get();
    }
};
