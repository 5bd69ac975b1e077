/*
 * Parses YAML text into a Node tree by listening to yaml-cpp's events. A list or map that begins
 * goes onto a stack of open collections; its end pops it and hands it to Store, which puts it into
 * the collection now on top. What arrives while the stack is empty is the root. Nodes get their
 * file and line on the way, so that later errors can name them.
 */
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include "bake/kit/error.h"
#include "bake/kit/node.h"

namespace bake {

// Builds a Node tree from the YAML parser's events. Anchors and `<<` merges work.
struct NodeParser : YAML::EventHandler {
    struct Open {
        Node node;
        YAML::anchor_t anchor;
        std::optional<Node> pendingKey;
        Node defaults;
    };

    NodeParser(const std::string& source, const std::string& path)
        : source(source), file(std::make_shared<const std::string>(path)) {}

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnAlias(const YAML::Mark&, YAML::anchor_t anchor) override { Store(anchors[anchor], 0); }
    void OnSequenceEnd() override { Close(); }
    void OnMapEnd() override { Close(); }

    // Only a written `~` or `null` is empty; a key with nothing after it holds an empty map.
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
        // An absent value and a written null arrive as the same event, so the source at the mark
        // decides. The min keeps substr from throwing at the end of the text.
        std::string_view rest = std::string_view(source).substr(std::min(size_t(mark.pos), source.size()));
        bool written = rest.starts_with('~') || rest.starts_with("null");
        Store(At(mark, written ? Node() : Node::Map()), anchor);
    }

    void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  const std::string& value) override {
        // yaml-cpp gives an untagged plain scalar the tag "?", so a quoted "12" stays text.
        Store(At(mark, tag == "?" ? Node::Plain(value) : Node(value)), anchor);
    }

    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override {
        open.push_back({At(mark, Node::List()), anchor, {}, {}});
    }

    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override {
        open.push_back({At(mark, Node::Map()), anchor, {}, {}});
    }

    Node At(const YAML::Mark& mark, Node node) const {
        node.file = file;
        node.line = mark.line + 1;
        return node;
    }

    void Close() {
        // Popped before Store, which would otherwise add the collection to itself. Defaults go
        // underneath, so a map's own keys win over those from `<<`.
        Open done = std::move(open.back());
        open.pop_back();
        Store(done.defaults ? done.defaults.Merged(done.node) : std::move(done.node), done.anchor);
    }

    void Store(Node node, YAML::anchor_t anchor) {
        if (anchor) anchors[anchor] = node;
        if (open.empty()) {
            root = std::move(node);
        } else if (Open& parent = open.back(); parent.node.IsList()) {
            parent.node.Add(std::move(node));
        } else if (!parent.pendingKey) {
            // In a map, nodes arrive as key, value, key, value; emptying pendingKey below makes
            // the next one a key again.
            parent.pendingKey = std::move(node);
        } else {
            StoreEntry(parent, *std::exchange(parent.pendingKey, std::nullopt), std::move(node));
        }
    }

    static void StoreEntry(Open& map, const Node& key, Node value) {
        if (key.String() == "<<") {
            for (const Node& other : value.Items()) map.defaults = map.defaults.Merged(other);
            return;
        }
        // Defaults are held apart, so overriding a merged key is no duplicate.
        if (map.node.Has(key.String())) key.Fail("'" + key.String() + "' is written twice");
        // Errors then point at the key's line, even if the value starts further down.
        map.node.Set(key.String(), std::move(value)).PlaceAt(key);
    }

    const std::string& source;
    std::shared_ptr<const std::string> file;
    std::vector<Open> open;
    std::map<YAML::anchor_t, Node> anchors;
    Node root;
};

Node Node::Parse(const std::string& text, const std::string& file) {
    NodeParser builder(text, file);
    std::istringstream stream(text);
    try {
        YAML::Parser(stream).HandleNextDocument(builder);
    } catch (const YAML::Exception& error) {
        throw Error({file, error.mark.line + 1}, error.msg);
    }
    return builder.root ? std::move(builder.root) : builder.At(YAML::Mark(), Map());
}

}  // namespace bake
