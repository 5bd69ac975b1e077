#pragma once

#include "engine/base/data.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/fields.h"

class SceneObject;
template <class T>
struct FieldTraits;

// A call that a template binds to a widget's event.
struct BoundCall {
    // Reads `Method`, `{call: Method, on: child path, with: argument}` or a list of those. Without `on`, the target is
    // the nearest object at or above the widget that has the method.
    static void Read(std::vector<BoundCall>& calls, const Data& value, FieldReader& reader);
    // Passes the event's value unless the template gave an argument.
    void Run(const Data& value) const;

    Ref<SceneObject> target;
    std::string method;
    Data argument;
};

// An Event that templates can bind methods to. Those run first; Clear leaves them, and a clone gets only them.
template <class... Args>
class WidgetEvent : public Event<Args...> {
public:
    void Raise(Args... args) const {
        for (const BoundCall& call : std::vector(calls)) call.Run(Data(args...));
        Event<Args...>::Raise(args...);
    }
    void operator()(Args... args) const { Raise(args...); }
    // Whether raising it would call anything.
    bool IsBound() const { return !calls.empty() || this->HasHandlers(); }

private:
    friend struct FieldTraits<WidgetEvent>;

    std::vector<BoundCall> calls;
};

template <class... Args>
struct FieldTraits<WidgetEvent<Args...>> {
    static void Read(WidgetEvent<Args...>& field, const Data& value, FieldReader& reader) {
        field.calls.clear();
        BoundCall::Read(field.calls, value, reader);
    }
    static void Copy(WidgetEvent<Args...>& to, const WidgetEvent<Args...>& from, FieldCopier& copier) {
        to.calls = from.calls;
        for (BoundCall& call : to.calls) CopyField(call.target, Ref(call.target), copier);
    }
};
