/*
 * Keeps a map of integers in memory and mirrors it to one JSON file. Open sets the values made so
 * far aside, lets Load fill the map from the store file or its backup, then lays the earlier
 * values over the result. A setter or deleter changes the map first and then calls Persist, which
 * writes the whole map in one replacement. Two members steer the saving: owed_ records that a
 * write did not happen, so even a set that changes nothing tries again, and unread_ blocks writing
 * while a file on disk has not been read.
 */
#include "engine/storage/KeyValueStore.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/log/Log.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"

namespace vorn {

namespace {

using json = nlohmann::json;

constexpr int kMaxAsideNumber = 999;
constexpr std::size_t kMaxKeyInMessage = 60;

// Keys come from JSON or game code; quote and clip them before they go into a log line.
std::string Quoted(std::string_view key) {
    std::string clipped(key.substr(0, kMaxKeyInMessage));
    // The cut counts bytes, so it can split a multi-byte character. The replace handler then
    // writes a replacement character where the default handler would throw from inside a log
    // message.
    std::string out = json(clipped).dump(-1, ' ', false, json::error_handler_t::replace);
    if (key.size() > kMaxKeyInMessage) out += "...";
    return out;
}

// Encodes the key and throws the text away. The default error handler of dump throws on a broken
// UTF-8 sequence, and that becomes false here.
bool IsValidKey(std::string_view key) {
    // The writer refuses strings that are not UTF-8; find out before the value is taken in.
    try {
        (void)json(std::string(key)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// All or nothing: one bad value refuses the whole text, and reason then tells which key was at
// fault. An empty object is a valid store with no values.
std::optional<std::map<std::string, int, std::less<>>> Parse(const std::string& text, std::string& reason) {
    // A store is one flat object; anything nested deeper is refused before it is built.
    auto parsed = BoundedJson::Parse(text, KeyValueStore::kMaxJsonDepth, &reason);
    if (!parsed) return std::nullopt;
    json doc = std::move(*parsed);
    if (!doc.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, int, std::less<>> values;
    for (auto& [key, value] : doc.items()) {
        // Refuses 1.0 and true as well, since the JSON library keeps floats and booleans apart
        // from integers.
        if (!value.is_number_integer()) {
            reason = "the value of " + Quoted(key) + " is not an integer";
            return std::nullopt;
        }
        // The unsigned case is compared as unsigned: 18446744073709551615 read as a signed 64-bit
        // number would turn into -1 and pass. 2147483647 still fits, 2147483648 does not.
        bool fits = value.is_number_unsigned()
            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
            : value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            reason = "the value of " + Quoted(key) + " does not fit an int";
            return std::nullopt;
        }
        values.emplace(key, static_cast<int>(value.get<std::int64_t>()));
    }
    return values;
}

}  // namespace

bool KeyValueStore::Open(const std::string& path) {
    if (open_) {
        // Switching files: the old file holds its values already, unless a write is still owed.
        Save();
        values_.clear();
    }
    // On a first Open these are the values set while no file was attached. On a switch the map was
    // cleared just above, so nothing of the old file reaches the new one.
    auto pending = std::move(values_);
    values_.clear();
    path_ = path;
    open_ = true;
    owed_ = false;
    lastFailure_.clear();
    // Load needs path_ and open_ set beforehand: it reads from path_, and its own Persist call
    // would do nothing on a store that is not open.
    Load();
    for (auto& [key, value] : pending) values_.insert_or_assign(key, value);
    if (!pending.empty()) Persist();
    return loadedCleanly_;
}

void KeyValueStore::Load() {
    // Stays true when the store file is missing or could not be read now. It turns false once the
    // store file is found unusable, even if the backup then supplies the values.
    loadedCleanly_ = true;
    unread_.clear();
    // A process killed half-way through a write leaves its temporary file behind.
    RemoveStaleTemporaries(path_);
    ReadOutcome file = ReadWholeFile(path_, kMaxFileBytes);
    if (file.status == ReadStatus::Missing) return;
    if (file.status == ReadStatus::Unread) {
        // Not read is not damaged: the file stays as it is and is not written over this run.
        unread_ = path_ + " could not be read (" + file.reason + ")";
        log_.Error("prefs: store file " + path_ + " cannot be read now (" + file.reason +
                   "); it is left as it is, the values live in memory and are not saved this run");
        return;
    }
    // Carries the reader's reason when the status is not Ok; Parse replaces it when the bytes were
    // read but are no valid store.
    std::string reason = file.reason;
    if (file.status == ReadStatus::Ok) {
        if (auto parsed = Parse(*file.bytes, reason)) {
            values_ = std::move(*parsed);
            KeepBackupApart(*file.bytes);
            return;
        }
    }
    std::string backup = BackupPath();
    ReadOutcome old = ReadWholeFile(backup, kMaxFileBytes);
    loadedCleanly_ = false;
    if (old.status == ReadStatus::Unread) {
        unread_ = backup + " could not be read (" + old.reason + ")";
        log_.Error("prefs: store file " + path_ + " is unusable (" + reason + ") and its backup cannot be read now (" +
                   old.reason + "); both are left as they are, the values live in memory and are not saved this run");
        return;
    }
    // The move waits until the backup has been looked at, because an unread backup must leave both
    // files where they are.
    std::string aside = MoveAside();
    std::string backupReason = old.status == ReadStatus::Missing ? "there is none" : old.reason;
    if (old.status == ReadStatus::Ok) {
        if (auto parsed = Parse(*old.bytes, backupReason)) {
            values_ = std::move(*parsed);
            log_.Warning("prefs: store file " + path_ + " is unusable (" + reason + "); " +
                         (aside.empty() ? "it could not be moved aside" : "moved it to " + aside) +
                         ", loaded the backup " + backup);
            // The main file is good again at once, so the backup stays the previous good file.
            if (!aside.empty()) Persist();
            return;
        }
    }
    // This text is compared with the one set for a missing backup above. Change one without the
    // other and a missing backup is reported as unusable.
    std::string backupNote = backupReason == "there is none"
        ? std::string()
        : "; the backup " + backup + " is unusable too (" + backupReason + ")";
    log_.Warning("prefs: store file " + path_ + " is unusable (" + reason + "); " +
                 (aside.empty() ? "it could not be moved aside" : "moved it to " + aside) + backupNote +
                 ", starting empty");
}

// Writes the bytes just read from the store, not a new encoding of the map. A failure is logged
// and loading goes on, since the values are already in memory.
void KeyValueStore::KeepBackupApart(const std::string& bytes) {
    // A backup that is the store itself (one inode, hard-linked) is no backup.
    if (!SameFile(path_, BackupPath())) return;
    std::string reason;
    if (WriteBackupCopy(BackupPath(), bytes, &reason))
        log_.Warning("prefs: the backup " + BackupPath() +
                     " was the same file as the store; it is a copy of its own again");
    else
        log_.Error("prefs: the backup " + BackupPath() + " is the same file as the store and cannot be made again (" +
                   reason + ")");
}

std::string KeyValueStore::MoveAside() {
    // Keep the bad file for a bug report instead of overwriting it with the next save.
    std::string moveError = "every name up to .corrupt." + std::to_string(kMaxAsideNumber) + " is taken";
    // Tries ".corrupt", then ".corrupt.1" up to ".corrupt.999". A taken name is skipped, but a
    // failed move ends the search; the message prepared above stands when the names run out.
    for (int n = 0; n <= kMaxAsideNumber; ++n) {
        std::string aside = path_ + ".corrupt";
        if (n > 0) {
            aside += '.';
            aside += std::to_string(n);
        }
        if (PathExists(aside)) continue;
        if (MovePath(path_, aside, &moveError)) return aside;
        break;
    }
    log_.Warning("prefs: could not move " + path_ + " aside: " + moveError);
    return {};
}

bool KeyValueStore::Persist() {
    if (!open_) return true;
    if (!unread_.empty()) {
        // Writing now would replace a file nobody has read.
        owed_ = true;
        std::string failure = "not saved: " + unread_;
        if (failure != lastFailure_) log_.Error("prefs: could not save " + path_ + ": " + failure);
        lastFailure_ = failure;
        return false;
    }
    json doc = json::object();
    for (auto& [key, value] : values_) doc[key] = value;
    std::string text;
    std::string failure;
    // An encoding error becomes an ordinary save failure, so it is logged and owed like a failed
    // write instead of escaping from a setter.
    try {
        text = doc.dump(2) + "\n";
    } catch (const json::exception& e) {
        failure = std::string("cannot encode the store: ") + e.what();
    }
    if (failure.empty() && text.size() > kMaxFileBytes)
        failure = "the store would be larger than " + std::to_string(kMaxFileBytes) + " bytes";
    // The failure text doubles as the success flag below, so a write that fails without giving a
    // reason must still leave some text here.
    if (failure.empty() && !WriteFileAtomic(path_, text, &failure, BackupPath(), kMaxFileBytes) && failure.empty())
        failure = "unknown failure";
    if (failure.empty()) {
        // A failure text left from an earlier attempt means the log last spoke of trouble, so the
        // recovery is reported once.
        if (!lastFailure_.empty()) log_.Info("prefs: saved " + path_ + " again");
        lastFailure_.clear();
        owed_ = false;
        return true;
    }
    owed_ = true;
    if (failure != lastFailure_) log_.Error("prefs: could not save " + path_ + ": " + failure);
    lastFailure_ = failure;
    return false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // Setting the same value again costs no write, unless an earlier write is still owed; then it
    // serves as a retry.
    if (it != values_.end() && it->second == value && !owed_) return;
    // A key already in the map is not checked again, so the encoding test is paid for new keys.
    if (it == values_.end() && !IsValidKey(key)) {
        log_.Warning("prefs: key " + Quoted(key) + " is not valid UTF-8; not stored");
        return;
    }
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    Persist();
}

// Keys that are refused are skipped and the rest of the batch is still stored. With a repeated key
// the last value wins.
void KeyValueStore::SetInts(const std::vector<std::pair<std::string, int>>& values) {
    bool changed = owed_;
    for (const auto& [key, value] : values) {
        auto it = values_.find(key);
        if (it != values_.end()) {
            // The comparison has to come before the assignment below, which would make the two
            // equal.
            changed |= it->second != value;
            it->second = value;
        } else if (!IsValidKey(key)) {
            log_.Warning("prefs: key " + Quoted(key) + " is not valid UTF-8; not stored");
        } else {
            values_.emplace(key, value);
            changed = true;
        }
    }
    if (changed) Persist();
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key still retries an owed write.
    if (it == values_.end() && !owed_) return;
    if (it != values_.end()) values_.erase(it);
    Persist();
}

void KeyValueStore::DeleteAll() {
    if (values_.empty() && !owed_) return;
    values_.clear();
    Persist();
}

// Returns copies, so a caller can change the store while going through the list.
std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

bool KeyValueStore::Save() { return !owed_ || Persist(); }

}  // namespace vorn
