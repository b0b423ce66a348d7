#pragma once
// The save file: SavedGame.json in the data folder mirrors SaveData::Instance().
//
// Sections: path · load · save · delete · digest.
//
// Loading applies the file over the live record; saving rewrites the whole file atomically (a
// temporary file in the same folder, flushed, renamed over the old one) with the SHA-256 digest
// of a reduced copy of the record in hashOfSaveData. The digest is written but never checked.
//
// What a player had is never lost: every save keeps the file it replaces as "SavedGame.json.bak".
// A file that was read whole but cannot be parsed, is too large or nested too deeply, or holds a
// value of the wrong type, is moved aside as "SavedGame.json.corrupt-<UTC time>"; the backup is
// loaded in its place when it is usable (a log line says so), otherwise a new game starts; either
// way a fresh file is written from the in-memory record. A file the system would not let us read
// (EMFILE, EIO, ENOMEM, ...) is not damaged: it is left as it is, the game goes on from memory and
// that run saves nothing. A folder, FIFO or device in its place is never opened (so it cannot block
// the start) and is moved aside like a damaged file. The backup is a copy of
// its own, never a link to the save; one found sharing the save's inode is made again at load. A
// save larger than the loader's limit is refused, not written. A failed write leaves the old file as it was. A kill
// at any moment leaves the file old or new, never torn; the temporary files of a killed run are
// removed by the next load. Every failure is an error line in the log. Main thread only; nothing
// here throws.
#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

class SaveData;

class Vorn_SaveLoad {
public:
    static constexpr std::string_view kFileName = "SavedGame.json";
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;  // beyond this it is not a save
    static constexpr int kMaxJsonDepth = 16;  // a save is three levels deep

    // The data folder joined with "SavedGame.json"; empty when the run has no data folder. Kept
    // from the first use, and made again only when the running engine's data folder is another one.
    static inline std::string filePath;
    static const std::string& FilePath();
    // filePath + ".bak": the file as it was before the last save.
    static std::string BackupPath() {
        return FilePath().empty() ? std::string() : FilePath() + std::string(kBackupSuffix);
    }

    // Writes the live record (with a fresh digest) to the file.
    static void SaveProgress();
    // Applies the file over the live record, or writes a new file when there is none.
    static void LoadProgress();
    // Deletes the file if there is one; the in-memory record is not touched.
    static void DeleteProgress();

    // SHA-256 of the UTF-8 text as 64 lowercase hexadecimal digits.
    static std::string HashGenerator(std::string_view saveContent);
    // The indented JSON text of a record, as written to the file and as hashed.
    static std::string Serialise(const SaveData& record);

    // Forgets the path and any refusal to save (a new run, or a test).
    static void Reset();

private:
    // Applies a file's text over `into`; false (with the reason) when it cannot be used.
    static bool ApplyText(const std::string& text, SaveData& into, std::string& problem);
    // No more writes this run, for the reason given (the file was not read, or not moved aside).
    static void StopSaving(std::string why);
    static void KeepBackupApart(const std::string& path, const std::string& bytes);
    // Moves an unusable file aside; the new name, or empty (and saving refused) when it cannot be.
    static std::string KeepAside(const std::string& path, const std::string& problem);
    static std::string UniqueAside(const std::string& path);
    static inline std::string pathFolder_;  // the data folder filePath was made from
    static inline bool pathMade_ = false;
    static inline bool saveRefused_ = false;  // a file that was not read, or not moved aside, is kept
    static inline std::string refusal_;
    static inline bool warnedNoFolder_ = false;
};

}  // namespace vorn
