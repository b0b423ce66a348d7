// The per-user store on any bytes in prefs.json: opening never crashes, the store works after it,
// and what it writes reads back.
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& engine = fuzz::SharedEngine();
    fuzz::ClearScratch();
    engine.log.Clear();
    const std::string path = JoinPath(fuzz::ScratchFolder(), "prefs.json");
    fuzz::Check(WriteFileAtomic(path, fuzz::Text(data, size), nullptr), "writing the input");
    {
        KeyValueStore store(engine.log);
        bool clean = store.Open(path);
        fuzz::Check(clean || store.size() == 0 || PathExists(path + ".bak"), "an unusable file starts empty");
        int before = store.GetInt("Coins", 7);
        store.SetInt("IsFirsttime", 1);
        fuzz::Check(store.saved(), "the store saves after any file");
        KeyValueStore reread(engine.log);
        fuzz::Check(reread.Open(path), "what the store wrote reads back cleanly");
        fuzz::Check(reread.GetInt("IsFirsttime") == 1 && reread.GetInt("Coins", 7) == before, "the values survive");
    }
    return 0;
}
