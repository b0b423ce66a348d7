#include "game/core/Vorn_SaveLoad.h"

#include "game/core/Sha256.h"

#include "engine/Engine.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"
#include "game/core/SaveData.h"

namespace vorn {

// ---- path ------------------------------------------------------------------------------------

const std::string& Vorn_SaveLoad::FilePath() {
    const std::string& folder = Engine::Current().dataFolder;
    // The path is rebuilt only when the data folder changes. Callers hold a reference to the
    // shared string, and it stays unchanged across nested calls as long as the folder does.
    if (!pathMade_ || folder != pathFolder_) {
        pathMade_ = true;
        pathFolder_ = folder;
        filePath = folder.empty() ? std::string() : JoinPath(folder, kFileName);
        // A refusal concerns the file in the former folder, so a new folder starts without it and
        // may warn once again.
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
    refusal_.clear();
    warnedNoFolder_ = false;
}

namespace {

// Load and save pass the same flag, so the message is logged once, not at every save.
bool NoFolder(const std::string& path, bool& warned) {
    if (!path.empty()) return false;
    if (!warned) {
        warned = true;
        Log::error("The saved game cannot be kept: there is no data folder; progress stays in memory for this run");
    }
    return true;
}

}  // namespace

// ---- load ------------------------------------------------------------------------------------

bool Vorn_SaveLoad::ApplyText(const std::string& text, SaveData& into, std::string& problem) {
    std::string why;
    auto parsed = BoundedJson::Parse<nlohmann::ordered_json>(text, kMaxJsonDepth, &why);
    if (!parsed) {
        problem = "it is " + why;
        return false;
    }
    // Applied to a copy so that a wrong value half-way leaves the record untouched.
    SaveData next = into;
    if (!next.Overwrite(*parsed, &problem)) return false;
    into = std::move(next);
    return true;
}

void Vorn_SaveLoad::StopSaving(std::string why) {
    saveRefused_ = true;
    refusal_ = std::move(why);
}

void Vorn_SaveLoad::LoadProgress() {
    const std::string& path = FilePath();
    if (NoFolder(path, warnedNoFolder_)) return;
    // A run killed half-way through a save leaves its temporary file behind.
    RemoveStaleTemporaries(path);

    ReadOutcome file = ReadWholeFile(path, kMaxFileBytes);
    if (file.status == ReadStatus::Missing) {
        Log::info("New Game Creation Successful --> " + path);
        SaveProgress();
        return;
    }
    if (file.status == ReadStatus::Unread) {
        // Not read is not damaged: too many open files or an I/O error say nothing of the file.
        StopSaving(path + " could not be read");
        Log::error("The saved game " + path + " cannot be read now (" + file.reason +
                   "); it is left as it is, the game goes on from memory and this run is not saved");
        return;
    }

    std::string problem = file.reason;
    if (file.status == ReadStatus::Ok && ApplyText(*file.bytes, SaveData::Instance(), problem)) {
        Log::info("Game Load Successful --> " + path);
        KeepBackupApart(path, *file.bytes);
        return;
    }

    // The file before the last save: what the player had one save ago beats a new game.
    std::string backup = BackupPath();
    ReadOutcome old = ReadWholeFile(backup, kMaxFileBytes);
    if (old.status == ReadStatus::Unread) {
        // The backup may be good; deciding on a new game now could throw it away at the next save.
        StopSaving(backup + " could not be read");
        Log::error("The saved game " + path + " cannot be used (" + problem + ") and its backup cannot be read now (" +
                   old.reason + "); both are left as they are, the game goes on from memory and this run is not saved");
        return;
    }
    std::string aside = KeepAside(path, problem);
    std::string backupProblem = old.reason;
    if (old.status == ReadStatus::Ok && ApplyText(*old.bytes, SaveData::Instance(), backupProblem)) {
        Log::error("The saved game " + path + " cannot be used (" + problem + "); " +
                   (aside.empty() ? "it is left as it is" : "it is kept as " + aside) + " and the backup " + backup +
                   " is loaded instead");
        Log::info("Game Load Successful --> " + backup);
        if (!saveRefused_) SaveProgress();
        return;
    }
    if (old.status == ReadStatus::Ok || old.status == ReadStatus::TooLarge || old.status == ReadStatus::NotRegular) {
        // An unusable backup is kept for a bug report too; the next save would replace it.
        std::string backupAside = UniqueAside(backup);
        std::string reason;
        if (MovePath(backup, backupAside, &reason))
            Log::error("The backup " + backup + " cannot be used either (" + backupProblem + "); it is kept as " +
                       backupAside);
        else
            Log::error("The backup " + backup + " cannot be used either (" + backupProblem + ")");
    }
    if (saveRefused_) {
        Log::error("The saved game " + path + " cannot be used (" + problem +
                   ") and cannot be moved aside; it is "
                   "left as it is and this run is not saved");
        return;
    }
    Log::error("The saved game " + path + " cannot be used (" + problem + "); it is kept as " + aside +
               " and a new game starts");
    Log::info("New Game Creation Successful --> " + path);
    SaveProgress();
}

void Vorn_SaveLoad::KeepBackupApart(const std::string& path, const std::string& bytes) {
    // A backup that is the save itself (a hard link left by an older build or a kill) is no backup.
    std::string backup = BackupPath();
    if (!SameFile(path, backup)) return;
    std::string reason;
    if (WriteBackupCopy(backup, bytes, &reason))
        Log::warning("The backup " + backup + " was the same file as the saved game; it is a copy of its own again");
    else
        Log::error("The backup " + backup + " is the same file as the saved game and cannot be made again (" + reason +
                   ")");
}

std::string Vorn_SaveLoad::UniqueAside(const std::string& path) { return UniqueAsidePath(path); }

std::string Vorn_SaveLoad::KeepAside(const std::string& path, const std::string& problem) {
    std::string aside = UniqueAside(path);
    std::string reason;
    if (!MovePath(path, aside, &reason)) {
        // Writing now would replace what the player had; keep the file and do not save this run.
        StopSaving(path + " could not be moved aside");
        Log::error("The saved game " + path + " cannot be used (" + problem + ") and cannot be moved aside (" + reason +
                   ")");
        return {};
    }
    return aside;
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
        Log::error("The game was not saved: " + refusal_);
        return;
    }
    std::string reason;
    // The limit the loader reads with: a save it would refuse is never written.
    if (!WriteFileAtomic(path, Serialise(live) + "\n", &reason, BackupPath(), kMaxFileBytes))
        Log::error("Saving the game failed (" + reason + "); " + path + " keeps the last saved game");
}

// ---- delete ----------------------------------------------------------------------------------

void Vorn_SaveLoad::DeleteProgress() {
    // Only files are removed. The record in memory stays, and a later save would write it out
    // again unless the caller has replaced it.
    const std::string& path = FilePath();
    if (path.empty()) return;
    // A reset is a reset: the backup goes first, so an unreadable new file never brings back the
    // progress the player threw away.
    std::string reason;
    if (!DeleteFile(BackupPath(), &reason)) Log::error("Deleting the saved game's backup failed: " + reason);
    if (PathExists(path) && !DeleteFile(path, &reason)) Log::error("Deleting the saved game failed: " + reason);
}

// ---- digest ----------------------------------------------------------------------------------

std::string Vorn_SaveLoad::HashGenerator(std::string_view saveContent) {
    std::string digest = Sha256Hex(saveContent);
    if (digest.empty()) Log::error("SHA-256 failed; the save is written without a digest");
    return digest;
}

}  // namespace vorn
