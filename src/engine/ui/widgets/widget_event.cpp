/*
 * Resolves the methods that templates name for widget events, and calls them. Read settles each
 * target while the fields are being read, so a name that is not found is reported then and not
 * when the event is raised. Run only forwards the call.
 */
#include "engine/ui/widgets/widget_event.h"

#include <algorithm>

#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"

namespace {

bool HasMethod(const SceneObject& object, std::string_view method) {
    return std::ranges::any_of(object.AllComponents(), [&](Component* c) { return c->HasMethod(method); });
}

}  // namespace

void BoundCall::Read(std::vector<BoundCall>& calls, const Data& value, FieldReader& reader) {
    if (value.IsList()) {
        for (const Data& item : value.Items()) Read(calls, item, reader);
        return;
    }
    BoundCall call{reader.object, value.IsMap() ? value["call"].String() : value.String(), value["with"]};
    // An object given by `on` must have the method itself. Only without `on` does the search
    // climb, say from a button to the panel that binds the method.
    if (value.Has("on")) {
        FieldTraits<Ref<SceneObject>>::Read(call.target, value["on"], reader);
    } else {
        while (call.target && !HasMethod(*call.target, call.method)) call.target = call.target->Parent();
    }
    if (!call.target || !HasMethod(*call.target, call.method)) {
        return reader.Fail(Format("no component there binds a method \"{}\"", call.method));
    }
    calls.push_back(std::move(call));
}

void BoundCall::Run(const Data& value) const {
    // A null argument counts as none, so the event's value is passed.
    if (target) target->Call(method, argument.IsNull() ? value : argument);
}
