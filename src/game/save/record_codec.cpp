/*
 * Stands between the saved records and the NRBF graph, in both directions. For reading,
 * RecordSource parses the bytes and follows links with a check of kind and cost, and RecordMembers
 * looks up an instance's members by name. For writing, RecordMembers gathers members until Finish
 * adds the instance to the graph, with types that SavedTypes puts together. Null and Has act
 * according to the direction.
 */
#include "game/save/record_codec.h"

#include "engine/base/strings.h"
#include "game/save/nrbf.h"
#include "game/save/saved_class.h"

namespace {

using Kind = NrbfType::Kind;

// Streams of other writers share equal strings, so unpacking may fairly visit somewhat more than the stream's size.
constexpr size_t budgetPerByte = 2;
// A floor for short streams: 1000 bytes give a budget of 16384 + 2000 = 18384.
constexpr size_t leastBudget = 16384;

// Named in generic class names for arguments whose own library is empty.
constexpr std::string_view systemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Generic classes name the libraries of their arguments, whose versions differ from writer to writer.
std::string_view WithoutArguments(std::string_view className) { return className.substr(0, className.find('[')); }

}  // namespace

RecordSource::RecordSource(std::span<const uint8_t> bytes)
    : graph(NrbfGraph::Parse(bytes)), budget(leastBudget + budgetPerByte * bytes.size()) {}

const NrbfObject& RecordSource::Follow(const NrbfValue& value, NrbfObject::Kind kind) {
    const auto* link = std::get_if<NrbfLink>(&value);
    // A null or a primitive holds no link and is refused here as well.
    if (!link || graph[*link].kind != kind) throw NrbfError("a member has the wrong type");
    const NrbfObject& object = graph[*link];
    // Charged at each visit, not once per object, so shared objects and circular links use up the
    // budget too. An array of three elements costs 4.
    const size_t cost = 1 + object.text.size() + object.values.size();
    if (cost > budget) throw NrbfError("the record is out of all proportion to its stream");
    budget -= cost;
    return object;
}

const std::string& RecordSource::Text(const NrbfValue& value) { return Follow(value, NrbfObject::Kind::String).text; }

std::span<const NrbfValue> RecordSource::Elements(const NrbfValue& value) {
    return Follow(value, NrbfObject::Kind::Array).values;
}

const NrbfObject& RecordSource::Instance(const NrbfValue& value, std::string_view className) {
    // Value records pass as well, since the reader marks them as Instance too.
    const NrbfObject& object = Follow(value, NrbfObject::Kind::Instance);
    const std::string_view wanted = WithoutArguments(className);
    // One character more than wanted is kept, to tell a longer name from a generic one: for ABC, a
    // class ABC[...] is cut back to ABC and matches, while ABCD stays ABCD and does not.
    const std::string_view found = std::string_view(object.type->name).substr(0, wanted.size() + 1);
    if (WithoutArguments(found) != wanted) throw NrbfError(Format("an object is no {}", wanted));
    return object;
}

RecordMembers::RecordMembers(RecordSource& from, const NrbfValue& value, std::string_view className)
    : source(&from), object(&from.Instance(value, className)) {}

RecordMembers& RecordMembers::Null(std::string_view name, const SavedClass& type) {
    // A null still needs its declared class in the written description. When reading there is
    // nothing to take over.
    if (!IsReading()) Append(name, SavedTypes::Class(type), {});
    return *this;
}

bool RecordMembers::Has(std::string_view name) const {
    // True when writing, whatever the name; when reading, a missing member and a null one both
    // give false.
    if (!IsReading()) return true;
    const NrbfValue* value = Find(name);
    return value && !std::holds_alternative<std::monostate>(*value);
}

// Moves the gathered members out, so it ends the writing of this instance. An empty library makes
// the writer treat the class as a system class.
NrbfLink RecordMembers::Finish(const NrbfType& type, bool isValue) {
    writtenClass.name = type.name;
    writtenClass.library = type.library;
    NrbfObject instance;
    instance.kind = isValue ? NrbfObject::Kind::InlineInstance : NrbfObject::Kind::Instance;
    instance.type = std::make_shared<NrbfClass>(std::move(writtenClass));
    instance.values = std::move(writtenValues);
    return graph->Add(std::move(instance));
}

void RecordMembers::Append(std::string_view name, NrbfType type, NrbfValue value) {
    // The two lists grow in step, because the writer pairs them by position alone.
    writtenClass.members.push_back({std::string(name), std::move(type)});
    writtenValues.push_back(value);
}

const NrbfValue* RecordMembers::Find(std::string_view name) const {
    const auto& members = object->type->members;
    // Going by name makes the stream's member order irrelevant. A null member still gives a
    // pointer; nullptr means that the class has no such member.
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == name) return &object->values[i];
    }
    return nullptr;
}

NrbfType SavedTypes::Primitive(NrbfPrimitive primitive) {
    // The writer stores a primitive as its number; the name is there for ArrayOf and Generic to
    // build on.
    const char* name = primitive == NrbfPrimitive::Boolean ? "System.Boolean"
                       : primitive == NrbfPrimitive::Int32 ? "System.Int32"
                                                           : "System.Single";
    return {Kind::Primitive, primitive, name, ""};
}

NrbfType SavedTypes::String() { return {Kind::String, {}, "System.String", ""}; }

NrbfType SavedTypes::Class(const SavedClass& saved) {
    return {Kind::Class,
            {},
            std::string(saved.name),
            Format("{}, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", saved.library)};
}

NrbfType SavedTypes::ArrayOf(const NrbfType& element) {
    // Arrays of classes keep the element's kind and library and differ by name alone: class A
    // gives class A[], while Int32 gives a PrimitiveArray.
    NrbfType array = element;
    array.name += "[]";
    if (element.kind == Kind::Primitive) array.kind = Kind::PrimitiveArray;
    if (element.kind == Kind::String) array.kind = Kind::StringArray;
    return array;
}

NrbfType SavedTypes::Generic(std::string_view name, std::initializer_list<NrbfType> arguments) {
    std::vector<std::string> qualified;
    for (const NrbfType& argument : arguments) {
        // Each argument gets brackets of its own inside the outer pair, so a List of Int32 ends in
        // List`1[[System.Int32, mscorlib, ...]].
        qualified.push_back(
            Format("[{}, {}]", argument.name, argument.library.empty() ? systemLibrary : argument.library));
    }
    return {Kind::SystemClass,
            {},
            Format("System.Collections.Generic.{}`{}[{}]", name, arguments.size(), Join(qualified, ",")),
            ""};
}

// Three entries give 7, none gives 0.
int SavedTypes::HashSize(size_t count) {
    // Any size that holds the entries will do; an odd one spreads them better.
    return count == 0 ? 0 : static_cast<int>(count * 2 + 1);
}
