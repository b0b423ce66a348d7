#include "game/core/Vorn_SaveLoad.h"

#include <openssl/evp.h>

#include <chrono>
#include <ctime>

#include "engine/Engine.h"
#include "engine/storage/Files.h"
#include "game/core/SaveData.h"

namespace vorn {

// ---- path ------------------------------------------------------------------------------------

const std::string& Vorn_SaveLoad::FilePath() {
    const std::string& folder = Engine::Current().dataFolder;
    if (!pathMade_ || folder != pathFolder_) {
        pathMade_ = true;
        pathFolder_ = folder;
        filePath = folder.empty() ? std::string() : JoinPath(folder, kFileName);
        saveRefused_ = false;
        warnedNoFolder_ = false;
    }
    return filePath;
}

void Vorn_SaveLoad::Reset() {
    filePath.clear();
    pathFolder_.clear();
    pathMade_ = false;
    saveRefused_ = false;
    warnedNoFolder_ = false;
}

namespace {

bool NoFolder(const std::string& path, bool& warned) {
    if (!path.empty()) return false;
    if (!warned) {
        warned = true;
        Log::error("The saved game cannot be kept: there is no data folder; progress stays in memory for this run");
    }
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

}  // namespace

// ---- load ------------------------------------------------------------------------------------

void Vorn_SaveLoad::LoadProgress() {
    const std::string& path = FilePath();
    if (NoFolder(path, warnedNoFolder_)) return;

    if (!PathExists(path)) {
        Log::info("New Game Creation Successful --> " + path);
        SaveProgress();
        return;
    }

    std::string problem;
    auto text = ReadFile(path, &problem, kMaxFileBytes);
    if (text) {
        auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (parsed.is_discarded()) {
            problem = "it is not valid JSON";
        } else {
            // Applied to a copy so that a wrong value half-way leaves the live record untouched.
            SaveData next = SaveData::Instance();
            if (next.Overwrite(parsed, &problem)) {
                SaveData::Instance() = std::move(next);
                Log::info("Game Load Successful --> " + path);
                return;
            }
        }
    }
    KeepAside(path, problem);
}

void Vorn_SaveLoad::KeepAside(const std::string& path, const std::string& problem) {
    std::string stamp = UtcStamp();
    std::string aside = path + ".corrupt-" + stamp;
    for (int n = 1; PathExists(aside); ++n) aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    std::string reason;
    if (!MovePath(path, aside, &reason)) {
        // Writing now would replace what the player had; keep the file and do not save this run.
        saveRefused_ = true;
        Log::error("The saved game " + path + " cannot be used (" + problem + ") and cannot be moved aside (" +
                   reason + "); it is left as it is and this run is not saved");
        return;
    }
    Log::error("The saved game " + path + " cannot be used (" + problem + "); it is kept as " + aside +
               " and a new game starts");
    Log::info("New Game Creation Successful --> " + path);
    SaveProgress();
}

// ---- save ------------------------------------------------------------------------------------

std::string Vorn_SaveLoad::Serialise(const SaveData& record) {
    // Invalid UTF-8 in a typed name is replaced rather than thrown over.
    return record.ToJson().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Vorn_SaveLoad::SaveProgress() {
    SaveData& live = SaveData::Instance();
    SaveData reduced(live.GTLevelsUnlocked, live.MegaLevelsUnlocked, live.ImpossibleLevelsUnlocked,
                     live.MultiplayerLevelsUnlocked, live.LevelsUnlocked, live.EventsUnlocked, live.Coins, live.isSound,
                     live.isMusic, live.isVibration, live.isRightControls, live.Players);
    live.hashOfSaveData = HashGenerator(Serialise(reduced));

    const std::string& path = FilePath();
    if (NoFolder(path, warnedNoFolder_)) return;
    if (saveRefused_) {
        Log::error("The game was not saved: " + path + " could not be moved aside");
        return;
    }
    std::string reason;
    if (!WriteFileAtomic(path, Serialise(live) + "\n", &reason))
        Log::error("Saving the game failed (" + reason + "); " + path + " keeps the last saved game");
}

// ---- delete ----------------------------------------------------------------------------------

void Vorn_SaveLoad::DeleteProgress() {
    const std::string& path = FilePath();
    if (path.empty() || !PathExists(path)) return;
    std::string reason;
    if (!DeleteFile(path, &reason)) Log::error("Deleting the saved game failed: " + reason);
}

// ---- digest ----------------------------------------------------------------------------------

std::string Vorn_SaveLoad::HashGenerator(std::string_view saveContent) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(saveContent.data(), saveContent.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        Log::error("SHA-256 failed; the save is written without a digest");
        return {};
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace vorn
