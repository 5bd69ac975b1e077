#pragma once

#include <cstddef>
#include <vector>

// A base that keeps a list of the enabled components of class T, in no particular order. Joining and leaving take
// constant time.
template <class T>
class LiveList {
public:
    static const std::vector<T*>& AllLive() { return Members(); }

protected:
    void JoinLive() {
        slot = Members().size();
        Members().push_back(static_cast<T*>(this));
    }
    void LeaveLive() {
        if (slot == unlisted) return;
        T* last = Members().back();
        Members()[slot] = last;
        static_cast<LiveList*>(last)->slot = slot;
        Members().pop_back();
        slot = unlisted;
    }
    // Where it lies in the list, while it is in it: a member's place changes only as another leaves.
    size_t LiveSlot() const { return slot; }

private:
    static constexpr size_t unlisted = ~size_t{0};

    static std::vector<T*>& Members() {
        static auto& members = *new std::vector<T*>;
        return members;
    }

    size_t slot = unlisted;
};
