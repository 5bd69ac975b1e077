/*
 * Bakes tables whose schema is in one file and whose rows are spread over others. Table reads the
 * schema and indexes the rows by id as it is built; Baked then resolves each row's defaults and
 * bases, checks it against the schema and writes it out. Rows are resolved only after all files
 * are indexed, so a base may come from any of the table's files. The first fault found ends the
 * bake of that table with an error at its source.
 */
#include <algorithm>
#include <cctype>
#include <map>

#include "bake/kit/error.h"
#include "bake/kit/kind.h"
#include "bake/kit/node.h"

namespace bake {
namespace {

// A chain of bases deeper than this is taken for a circle.
constexpr int deepestInheritance = 32;

// The getters throw when the value does not fit, and only that matters here. A type other than
// these four accepts any value.
bool IsOfType(const Node& value, const std::string& type) {
    try {
        if (type == "int") value.Int();
        if (type == "float") value.Float();
        if (type == "bool") value.Bool();
        if (type == "text") value.String();
        return true;
    } catch (const Error&) {
        return false;
    }
}

// The game's loader would take such a cell as the field's default, so the cell is named here.
void CheckCell(const Node& cell, const std::string& type, const std::string& row, const Node& field) {
    if (IsOfType(cell, type)) return;
    // The lookup by type below cannot miss, because only these four types can fail the test above.
    const std::map<std::string, std::string> wanted{
        {"int", "a whole number"}, {"float", "a number"}, {"bool", "true or false"}, {"text", "a text"}};
    const std::string found = cell.IsScalar() ? "'" + cell.String() + "'" : cell ? "a list or a map" : "a gap";
    (cell ? cell : field)
        .Fail("row '" + row + "', field '" + field.Key() + "': expected " + wanted.at(type) + ", found " + found);
}

// "X.table" describes the table "X.json", whose rows are gathered from the files "X/*.rows".
class Table {
public:
    // With a "base", the schema is read entirely from that file. A base must not name another,
    // because "base" is not among the allowed keys.
    explicit Table(Job& job) : schema(job.Yaml()["base"] ? job.ReadYaml(job.Yaml()["base"].String()) : job.Yaml()) {
        schema.AllowKeys({"list", "id", "value", "perLevel", "levelNames", "anyLength", "fields"});
        for (const std::string& path : job.List(job.Folder() + "/" + job.Name(), ".rows")) AddRows(job.ReadYaml(path));
    }

    Node Baked() const {
        Node list = Node::List();
        // In the order in which the rows were read; iterating `rows` would sort them by id.
        for (const std::string& id : order) list.Add(BakeRow(id));
        return Node::Map({{schema.Need("list").String(), list}});
    }

private:
    struct Row {
        // Points into the parsed file, which must stay alive as long as the table.
        const Node* source;
        const Node* defaults;
    };

    void AddRows(const Node& file) {
        const Node& defaults = file["defaults"];
        for (const Node& row : file) {
            // The defaults are an entry of the same map, told apart by address, and must not
            // become a row.
            if (&row == &defaults) continue;
            // Ids are unique across all files of the table. Each row remembers the defaults of its
            // own file.
            auto [known, isNew] = rows.try_emplace(row.Key(), Row{&row, &defaults});
            if (!isNew) row.Fail("'" + row.Key() + "' already has a row in " + known->second.source->Where().file);
            order.push_back(row.Key());
        }
    }

    Node Resolve(const std::string& id, int depth) const {
        const auto& [source, defaults] = rows.at(id);
        // Short form for a row with a single value: with `value: amount`, the row `Gold: 5` means
        // {amount: 5}. Without that setting the field is named after the row.
        if (!source->IsMap()) return defaults->Merged(Node::Map({{schema["value"].String(id), *source}}));
        const Node& base = (*source)["base"];
        if (!base) return defaults->Merged(*source);
        if (!rows.contains(base.String())) base.Fail("unknown base '" + base.String() + "'");
        if (depth > deepestInheritance) base.Fail("the row is its own base");
        // The defaults of this row's own file are not applied here; those of the file at the root
        // of the chain are, through the recursion.
        Node row = Resolve(base.String(), depth + 1).Merged(*source);
        // Otherwise BakeRow would look it up as a field of the table.
        row.Remove("base");
        return row;
    }

    // Where the table says which field names a row's levels, a row with several levels names them, and no field has
    // more values than there are names. The fields that `anyLength` lists count something else.
    void CheckLevels(const Node& row) const {
        const Node& key = schema["levelNames"];
        if (!key) return;
        const Node& names = row[key.String()];
        std::vector<std::string> seen;
        for (const Node& name : names ? names.Items() : std::vector<Node>()) {
            const std::string& text = name.String();
            // The cast matters: isalpha is undefined for a negative char. The test for empty text
            // comes first because text[0] would have no letter to look at.
            const bool isName = !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) &&
                                std::ranges::all_of(text, [](unsigned char c) { return std::isalnum(c) != 0; });
            if (!isName) name.Fail("a level's name is a word of letters and digits");
            if (std::ranges::find(seen, text) != seen.end()) name.Fail("two levels are named '" + text + "'");
            seen.push_back(text);
        }
        // A row without names has one level, so a list of two values fails. With [plain,
        // empowered], one or two values pass and three fail.
        const size_t count = std::max<size_t>(seen.size(), 1);
        for (const Node& field : row) {
            const bool counted = field.Key() == key.String() ||
                                 std::ranges::any_of(schema["anyLength"].Items(),
                                                     [&](const Node& other) { return other.String() == field.Key(); });
            if (counted || !field.IsList() || field.Items().size() <= count) continue;
            if (seen.empty()) {
                field.Fail(std::to_string(field.Items().size()) + " values: a row with several levels names them, as " +
                           key.String() + ": [plain, empowered]");
            }
            field.Fail(std::to_string(field.Items().size()) + " values, but the row names " + std::to_string(count) +
                       " levels");
        }
    }

    Node BakeRow(const std::string& id) const {
        bool perLevel = schema["perLevel"].Bool(false);
        // When fields hold a value per level, the id is wrapped in a list as well.
        Node row = Node::Map({{schema.Need("id").String(), perLevel ? Node::List({id}) : Node(id)}});
        const Node resolved = Resolve(id, 0);
        // Checked after the merge, so inherited names and values count too.
        CheckLevels(resolved);
        for (const Node& field : resolved) {
            const Node& declared = schema.Need("fields")[field.Key()];
            if (!declared) field.Fail("unknown field '" + field.Key() + "'");
            // An empty field is left out of the output, but only after its name was checked.
            if (!field) continue;
            // A field declared as a list, such as [int], is one even when the table has no levels.
            bool isList = perLevel || declared.IsList();
            const std::string& type = (declared.IsList() ? declared.At(0) : declared).String();
            Node values = Node::List();
            // A list in a field that takes one value is kept as a single cell, so CheckCell
            // reports it as a list.
            const std::vector<Node> cells = isList ? field.Items() : std::vector<Node>(1, field);
            // A field declared as a list may be empty; one with a value per level may not.
            if (perLevel && !declared.IsList() && cells.empty()) {
                field.Fail("row '" + id + "', field '" + field.Key() + "': an empty list gives no level a value");
            }
            for (const Node& value : cells) {
                CheckCell(value, type, id, field);
                // Rebuilt from its string, so the field holds text even if the cell looks like a
                // number.
                values.Add(type == "text" ? Node(value.String()) : value);
            }
            row.Set(field.Key(), isList ? values : values.At(0));
        }
        return row;
    }

    const Node& schema;
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
};

class TableKind : public Kind {
    void Bake(Job& job) const override {
        job.AddFile(job.Folder() + "/" + job.Name() + ".json", Table(job).Baked().Json());
    }
};

// Rows are baked by their table; this only makes sure that they have one.
class RowsKind : public Kind {
    void Bake(Job& job) const override {
        // Tries the folder and then its parents: for rows in "Data/Units/Elves" these are
        // "Data/Units/Elves.table", "Data/Units.table" and "Data.table".
        for (std::string folder = job.Folder(); !folder.empty(); folder.erase(folder.rfind('/'))) {
            if (job.Exists(folder + ".table")) return;
            // Has to come before the erase in the loop header, which would throw when rfind finds
            // no slash.
            if (folder.find('/') == std::string::npos) break;
        }
        throw Error({job.Path()}, "no table gathers these rows: there is no " + job.Folder() + ".table");
    }
};

REGISTER_KIND(TableKind, ".table");
REGISTER_KIND(RowsKind, ".rows");

}  // namespace
}  // namespace bake
