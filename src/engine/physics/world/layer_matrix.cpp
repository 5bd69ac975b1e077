/*
 * Builds one mask of meeting layers per layer from the data file, then answers each query with a
 * single array read.
 */
#include "engine/physics/world/layer_matrix.h"

#include <array>

#include "engine/assets/assets.h"
#include "engine/base/data.h"
#include "engine/scene/layer.h"

namespace {

std::array<LayerMask, Layer::MaxCount> ReadMatrix() {
    std::array<LayerMask, Layer::MaxCount> matrix;
    const Data file = Assets::ReadData("Data/Layers.json");
    if (file.IsNull()) matrix.fill(LayerMask::Everything());
    for (const auto& [name, others] : file["layers"].Members()) {
        const Layer layer = name;
        for (const Data& otherName : others.Items()) {
            const Layer other = otherName.String();
            // Written both ways, so a pair listed under either layer alone is enough and the
            // matrix stays symmetric.
            matrix[layer.Index()] |= other;
            matrix[other.Index()] |= layer;
        }
    }
    return matrix;
}

}  // namespace

LayerMask LayerMatrix::Meeting(Layer layer) {
    // Read on the first call only; later edits to the file go unseen.
    static const std::array<LayerMask, Layer::MaxCount> matrix = ReadMatrix();
    return matrix[layer.Index()];
}
