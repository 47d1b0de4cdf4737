// Decodes arbitrary bytes as a save file, through the general reader and the quick path for the
// usual layout. Whatever decodes must re-encode into a file that decodes to the same record again
// (the two never-used arrays aside, which we always write as null).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "game/persistence/nrbf_canonical_reader.h"
#include "game/persistence/nrbf_reader.h"
#include "game/persistence/nrbf_writer.h"
#include "game/persistence/save_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace dashlight;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    SaveDecodeResult first = NrbfReader::decodeGeneral(input);
    // The quick path for the usual layout must never take a file the general reader refuses, and
    // must read the same record from the files it takes.
    std::optional<SaveGame> quick = NrbfCanonicalReader::tryDecode(input);
    if (quick && (!first || NrbfWriter::encode(*quick) != NrbfWriter::encode(*first.game))) std::abort();
    if (!first) {
        if (first.error.what.empty() || first.error.offset > size) std::abort();
        return 0;
    }
    std::string bytes = NrbfWriter::encode(*first.game);
    SaveDecodeResult second = NrbfReader::decode(bytes);
    if (!second) std::abort();
    // Compare through the encoding: NaN never equals itself, its bytes do.
    if (NrbfWriter::encode(*second.game) != bytes) std::abort();
    // The JSON form must never throw, whatever text the file held.
    if (SaveJson::dump(*second.game).empty()) std::abort();
    return 0;
}
