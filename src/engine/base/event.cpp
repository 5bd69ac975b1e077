#include "engine/base/event.h"

#include <algorithm>

int EventBase::Count() const {
    if (!handlers) return 0;
    return static_cast<int>(
        std::count_if(handlers->begin(), handlers->end(), [](const Handler& h) { return !h.owner.IsGone(); }));
}

// The list to change: this event's own where nothing else holds it, as no raise walks it then, or else a copy.
EventBase::Handlers& EventBase::Changeable() {
    if (!handlers || handlers.use_count() != 1) {
        auto list = std::make_shared<Handlers>();
        // With room for one more, as a copy is mostly made to add one, and a new list for its first.
        list->reserve(handlers ? handlers->size() + 1 : 1);
        if (handlers) list->assign(handlers->begin(), handlers->end());
        handlers = std::move(list);
    }
    // Every list is made as a changeable one, and only handed out as constant.
    return const_cast<Handlers&>(*handlers);
}

void EventBase::Append(Handler handler) {
    Handlers& list = Changeable();
    std::erase_if(list, [](const Handler& h) { return h.owner.IsGone(); });
    list.push_back(std::move(handler));
}

bool EventBase::Holds(const Handler& like) const {
    return handlers && std::any_of(handlers->begin(), handlers->end(),
                                   [&](const Handler& h) { return h.owner == like.owner && h.method == like.method; });
}

void EventBase::EraseLast(const Handler& like) {
    if (!Holds(like)) return;
    Handlers& list = Changeable();
    const auto last = std::find_if(list.rbegin(), list.rend(),
                                   [&](const Handler& h) { return h.owner == like.owner && h.method == like.method; });
    list.erase(std::next(last).base());
}

void EventBase::EraseOwner(Owner owner) {
    if (!handlers) return;
    std::erase_if(Changeable(), [&](const Handler& h) { return h.owner == owner; });
}
