// Feeds the reader of the saved files any bytes. Whatever it accepts must also write, and read back unchanged.

#include <cstdlib>

#include "game/records/game_data.h"
#include "game/records/game_level_data.h"
#include "game/records/game_settings.h"
#include "game/records/game_vars.h"
#include "game/save/nrbf.h"
#include "game/save/record_codec.h"

namespace {

template <class Record>
void TryAs(std::span<const uint8_t> bytes) {
    Record record;
    try {
        record = ReadRecord<Record>(bytes);
    } catch (const NrbfError&) {
        return;
    }
    const std::vector<uint8_t> written = WriteRecord(record);
    if (written.size() > NrbfGraph::maxStreamSize) return;
    Record again = ReadRecord<Record>(written);
    if (WriteRecord(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TryAs<GameSettings>({data, size});
    TryAs<GameData>({data, size});
    TryAs<GameVars>({data, size});
    TryAs<GameLevelData>({data, size});
    return 0;
}
