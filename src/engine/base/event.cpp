#include "engine/base/event.h"

#include <algorithm>

int EventBase::Count() const {
    if (!handlers) return 0;
    return static_cast<int>(
        std::count_if(handlers->begin(), handlers->end(), [](const Handler& h) { return !h.owner.IsGone(); }));
}

void EventBase::Append(Handler handler) {
    auto list = handlers ? std::make_shared<Handlers>(*handlers) : std::make_shared<Handlers>();
    std::erase_if(*list, [](const Handler& h) { return h.owner.IsGone(); });
    list->push_back(std::move(handler));
    handlers = std::move(list);
}

bool EventBase::Holds(const Handler& like) const {
    return handlers && std::any_of(handlers->begin(), handlers->end(),
                                   [&](const Handler& h) { return h.owner == like.owner && h.method == like.method; });
}

void EventBase::EraseLast(const Handler& like) {
    if (!Holds(like)) return;
    auto list = std::make_shared<Handlers>(*handlers);
    const auto last = std::find_if(list->rbegin(), list->rend(),
                                   [&](const Handler& h) { return h.owner == like.owner && h.method == like.method; });
    list->erase(std::next(last).base());
    handlers = std::move(list);
}

void EventBase::EraseOwner(Owner owner) {
    if (!handlers) return;
    auto list = std::make_shared<Handlers>(*handlers);
    std::erase_if(*list, [&](const Handler& h) { return h.owner == owner; });
    handlers = std::move(list);
}
