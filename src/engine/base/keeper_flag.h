#pragma once

#include "engine/base/ref.h"

// What something else keeps of this thing: a flag in that keeper's own memory, which it sets once it has told or noted
// all it needs, and which this thing clears as that changes. A keeper whose flag still stands knows that nothing has
// changed without reading this thing at all; this thing pays only where it changes, and writes the flag only while its
// keeper lives. One keeper at a time: another one's flag is cleared as it takes the place.
//
// A copy keeps nothing: the keeper noted the original.
class KeeperFlag {
public:
    KeeperFlag() = default;
    KeeperFlag(const KeeperFlag&) {}
    KeeperFlag& operator=(const KeeperFlag&) { return *this; }

    void Hold(const Referable& keeper, bool& flag) {
        if (&flag != this->flag) Clear();
        handle = keeper.OwnHandle();
        this->flag = &flag;
    }
    // What the keeper noted has changed.
    void Clear() {
        if (flag && handle.IsAlive()) *flag = false;
        flag = nullptr;
    }

private:
    Handle handle;
    bool* flag = nullptr;
};
