/*
 * Builds each baked object tree with the engine's own ObjectBuilder and turns the problems it
 * reports into faults that point at the source. Locate walks the tree along the path in a
 * problem's text to find that place. Animators are gathered across all tasks in LooseEnds, which
 * can only be reported at the end, because a later object may still suit a track that earlier ones
 * did not.
 */
#include <set>

#include "bake/check/check.h"
#include "bake/driver/content.h"
#include "bake/driver/products.h"
#include "bake/driver/tasks.h"
#include "bake/kit/error.h"
#include "bake/kit/node.h"
#include "engine/animation/animator.h"
#include "engine/base/data.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/scene_object.h"

// Only its address is used here, as a key.
class ClipSet;

namespace bake {
namespace {

// Splits off the text up to the first separator.
std::string_view TakeUntil(std::string_view& text, std::string_view separators) {
    // With no separator left, the whole text is taken and `text` becomes empty, so callers can
    // keep asking without a check.
    size_t end = std::min(text.find_first_of(separators), text.size());
    std::string_view head = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    return head;
}

const Node* FindNamed(const Node& list, std::string_view key, std::string_view name) {
    for (const Node& item : list) {
        if (item[key].String() == name) return &item;
    }
    return nullptr;
}

// Follows "Root/Child: Component.field: cause" to where that was written, which may be in a base.
Place Locate(const Node& tree, std::string_view problem) {
    std::string_view path = TakeUntil(problem, ":");
    // Drops the root's own name, since `tree` already is the root.
    TakeUntil(path, "/");
    const Node* object = &tree;
    // Stops at the first name that is not found, so the place is then that of the deepest object
    // that was.
    while (const Node* child =
               path.empty() ? nullptr : FindNamed((*object)["children"], "name", TakeUntil(path, "/"))) {
        object = child;
    }
    TakeUntil(problem, " ");
    std::string_view subject = TakeUntil(problem, ".:");
    const Node* component = FindNamed((*object)["components"], "type", subject);
    // The bracket ends the name too, so "points[2]" looks up "points". Without such a component,
    // the subject is taken as a key of the object itself.
    const Node& detail = component ? (*component)["fields"][TakeUntil(problem, ".:[")] : (*object)[subject];
    // A line of 0 means that the detail has no place of its own; the component, then the object,
    // stands in.
    return (detail.Where().line > 0 ? detail : component ? *component : *object).Where();
}

// One clip set may serve objects that differ, so a track or an event is a fault only if it suits none of them.
class LooseEnds {
public:
    void Add(const Animator& animator, const Place& place) {
        const std::vector<std::string> ends = animator.LooseEnds();
        // The first user sets the place and the full list, and each later one only strikes out
        // what it does not share: {A, B} followed by {B, C} leaves {B}.
        auto [use, isFirst] = uses.try_emplace(animator.Clips(), Use{place, ends});
        if (isFirst) order.push_back(&use->second);
        std::erase_if(use->second.ends,
                      [&](const std::string& end) { return std::find(ends.begin(), ends.end(), end) == ends.end(); });
    }

    void Report(std::vector<std::string>& faults) const {
        for (const Use* use : order) {
            for (const std::string& end : use->ends) faults.push_back(Error(use->place, "in its clips, " + end).what());
        }
    }

private:
    struct Use {
        Place place;
        std::vector<std::string> ends;
    };

    // Keyed by address, so its own order may differ between runs; `order` keeps the order of first
    // use. Its pointers stay valid because map entries do not move when others are added.
    std::map<const ClipSet*, Use> uses;
    std::vector<const Use*> order;
};

}  // namespace

std::vector<std::string> CheckObjects(const Content& content) {
    std::vector<std::string> faults;
    std::set<std::string> reported;
    LooseEnds looseEnds;
    for (const Task& task : content.tasks) {
        for (const auto& [path, tree] : task.products.objectTrees) {
            std::vector<std::string> problems;
            const std::unique_ptr<SceneObject> root = ObjectBuilder::Build(Data::Parse(tree.Json()).value(), problems);
            for (const std::string& problem : problems) {
                // A fault in a base shows in all its heirs, and once is enough.
                Place place = Locate(tree, problem);
                // The key leaves out the object path, which differs between heirs, but keeps the
                // place and the cause. The fault that is shown has the full text of the first one
                // found.
                if (reported.insert(Error(place, problem.substr(problem.find(':') + 1)).what()).second) {
                    faults.push_back(Error(place, problem).what());
                }
            }
            for (const Ref<Animator>& animator : root->GetAllInChildren<Animator>(Inactive::Include)) {
                // The text is given the shape of a reported problem, without a cause, so that
                // Locate can read it.
                looseEnds.Add(*animator, Locate(tree, animator->Object().Path() + ": Animator.clips"));
            }
        }
    }
    looseEnds.Report(faults);
    return faults;
}

}  // namespace bake
