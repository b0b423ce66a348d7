#pragma once
// The save file: SavedGame.json in the data folder mirrors SaveData::Instance().
//
// Sections: path · load · save · delete · digest.
//
// Loading applies the file over the live record; saving rewrites the whole file atomically (a
// temporary file in the same folder, flushed, renamed over the old one) with the SHA-256 digest
// of a reduced copy of the record in hashOfSaveData. The digest is written but never checked.
//
// What a player had is never lost: a file that exists but cannot be read or parsed, or holds a
// value of the wrong type, is moved aside as "SavedGame.json.corrupt-<UTC time>" and a fresh file
// is written from the in-memory record; a failed write leaves the old file as it was. Every
// failure is an error line in the log. Main thread only; nothing here throws.
#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

class SaveData;

class Vorn_SaveLoad {
public:
    static constexpr std::string_view kFileName = "SavedGame.json";
    static constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;  // beyond this it is not a save

    // The data folder joined with "SavedGame.json"; empty when the run has no data folder. Kept
    // from the first use, and made again only when the running engine's data folder is another one.
    static inline std::string filePath;
    static const std::string& FilePath();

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
    static void KeepAside(const std::string& path, const std::string& problem);
    static inline std::string pathFolder_;  // the data folder filePath was made from
    static inline bool pathMade_ = false;
    static inline bool saveRefused_ = false;  // an unusable file could not be moved aside
    static inline bool warnedNoFolder_ = false;
};

}  // namespace vorn
