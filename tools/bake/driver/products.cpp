/*
 * Turns the products of a job into one string of bytes and back, for the cache. A single set of
 * templates in NodeCodec walks the fields, and the stream passed in decides the direction: Writer
 * appends the bytes of a field, Reader overwrites the field from the record. The order of the
 * fields in each call is therefore the format itself. Reader throws when a record runs out, and
 * Decode turns that into an empty result.
 */
#include "bake/driver/products.h"
#include "bake/kit/error.h"
#include "bake/kit/node.h"
#include "bake/paint/image.h"

#include <cstring>
#include <type_traits>

namespace bake {
namespace {

struct Writer {
    static constexpr bool reads = false;

    void Bytes(const void* data, size_t size) { out.append(static_cast<const char*>(data), size); }
    void Expect(size_t) {}

    std::string out;
};

struct Reader {
    static constexpr bool reads = true;

    void Bytes(void* data, size_t size) {
        Expect(size);
        if (size > 0) std::memcpy(data, rest.data(), size);
        rest.remove_prefix(size);
    }

    // Throws the one exception type that Decode catches, so a check that fails anywhere in the
    // nesting ends the whole decoding.
    void Expect(size_t size) const {
        if (size > rest.size()) throw std::out_of_range("the record is cut short");
    }

    std::string_view rest;
    std::shared_ptr<const std::string> lastFile;
};

}  // namespace

// The layout of a cache record, written once for both directions.
struct NodeCodec {
    template <class Stream, class... Fields>
    static void All(Stream& stream, Fields&... fields) {
        (One(stream, fields), ...);
    }

    // The fallback for types without an overload of their own below. Plain values go as their
    // bytes in memory, so a record suits only builds with the same sizes and byte order; anything
    // else must be a container.
    template <class Stream, class Value>
    static void One(Stream& stream, Value& value) {
        if constexpr (std::is_trivially_copyable_v<Value>) {
            stream.Bytes(&value, sizeof(value));
        } else {
            Sequence(stream, value);
        }
    }

    template <class Stream, class Items>
    static void Sequence(Stream& stream, Items& items) {
        auto count = uint32_t(items.size());
        One(stream, count);
        // An item takes at least one byte, so a count above the bytes left marks a damaged record.
        // Checking before the resize stops such a count from allocating gigabytes. When writing,
        // the resize is to the present size and changes nothing.
        stream.Expect(count);
        items.resize(count);
        if constexpr (std::is_trivially_copyable_v<typename Items::value_type>) {
            stream.Bytes(items.data(), count * sizeof(items[0]));
        } else {
            for (auto& item : items) One(stream, item);
        }
    }

    template <class Stream>
    static void One(Stream& stream, Node& node) {
        std::string file = node.Where().file;
        All(stream, node.type, node.line, file, node.key, node.text, node.children);
        if constexpr (Stream::reads) {
            // Neighbouring nodes mostly come from one file, so they share one string instead of
            // holding a copy each.
            if (!stream.lastFile || *stream.lastFile != file) stream.lastFile = std::make_shared<std::string>(file);
            node.file = stream.lastFile;
        }
    }

    template <class Stream>
    static void One(Stream& stream, Sprite& sprite) {
        // When reading, these are the sizes of an empty image until All overwrites them, so the
        // image can be made only after that call.
        int width = sprite.image.Width(), height = sprite.image.Height();
        All(stream, sprite.id, sprite.pivot, sprite.pixelsPerUnit, sprite.border, width, height);
        stream.Expect(size_t(width) * size_t(height));
        if constexpr (Stream::reads) sprite.image = Image(width, height);
        One(stream, sprite.image.Pixels());
    }

    template <class Stream>
    static void One(Stream& stream, BakedFile& file) {
        All(stream, file.path, file.bytes);
    }

    template <class Stream>
    static void One(Stream& stream, NamedNode& named) {
        All(stream, named.name, named.node);
    }

    template <class Stream>
    static void One(Stream& stream, Products& products) {
        All(stream, products.files, products.sprites, products.clipSets, products.objectTrees);
    }
};

std::string Products::Encode() const {
    Writer writer;
    // The codec takes mutable references for the sake of reading; with a Writer it leaves the
    // products as they were.
    NodeCodec::One(writer, const_cast<Products&>(*this));
    return std::move(writer.out);
}

std::optional<Products> Products::Decode(std::string_view bytes) {
    Reader reader{bytes, {}};
    Products products;
    try {
        NodeCodec::One(reader, products);
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    return products;
}

}  // namespace bake
