/*
 * Keeps the best results as one JSON document in memory, doc_, and rewrites the whole file after a
 * change. Instance loads the document for the engine's data folder, and Load settles on the main
 * file, the backup or an empty document. Check vets a file's shape before it becomes doc_, so Get
 * can convert values without testing their types. The Offer methods read a record with Get, change
 * one field and pass it to Set, which filters the values, updates doc_ and calls Write.
 */
#include "game/core/LevelRecords.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"

namespace vorn {

// Sections: instance · shape · load · records · write.

namespace {

constexpr int kFormat = 1;
const char* const kModeKeys[LevelRecords::kModes] = {"gt", "mega", "impossible", "race"};

nlohmann::ordered_json EmptyDocument() { return {{"format", kFormat}, {"modes", nlohmann::ordered_json::object()}}; }

// Numbers are compared in their own signedness, so a huge value is not misread as negative: with a
// max of INT_MAX, 3000000000 is refused. The min <= 0 test keeps a negative min from being cast to
// a huge unsigned number; max is cast without such a test and must not be negative. A value
// written as 2.0 is parsed as floating point and refused.
bool WholeNumber(const nlohmann::ordered_json& v, long long min, long long max) {
    // A parsed non-negative whole number is unsigned; a negative one signed.
    if (v.is_number_unsigned()) {
        unsigned long long u = v.get<unsigned long long>();
        return u <= static_cast<unsigned long long>(max) && (min <= 0 || u >= static_cast<unsigned long long>(min));
    }
    return v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() <= max;
}

bool Seconds(const nlohmann::ordered_json& v) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0;
}

}  // namespace

// ---- instance --------------------------------------------------------------------------------

LevelRecords& LevelRecords::Instance() {
    // A change of data folder destroys the old object, so a reference from an earlier call must
    // not be kept across such a change or a Reset.
    const std::string& folder = Engine::Current().dataFolder;
    if (!instance_ || instance_->folder_ != folder) {
        instance_.reset(new LevelRecords(folder));
        instance_->Load();
    }
    return *instance_;
}

void LevelRecords::Reset() { instance_.reset(); }

LevelRecords::LevelRecords(std::string folder) : folder_(std::move(folder)), doc_(EmptyDocument()) {
    // Without a folder path_ stays empty, which is the sign for Load and Write to leave the disk
    // alone.
    if (!folder_.empty()) path_ = JoinPath(folder_, kFileName);
}

std::string LevelRecords::ModeKey(int mode) { return mode >= 0 && mode < kModes ? kModeKeys[mode] : std::string(); }

// ---- shape -----------------------------------------------------------------------------------

std::string LevelRecords::Check(const nlohmann::ordered_json& doc) {
    if (!doc.is_object()) return "it is not an object";
    // Both "format" and "modes" may be missing, and record keys that this function does not name
    // are not inspected, so additions from a newer build pass.
    if (auto f = doc.find("format"); f != doc.end() && !WholeNumber(*f, 1, INT_MAX))
        return "\"format\" is not a positive whole number";
    auto modes = doc.find("modes");
    if (modes == doc.end()) return {};
    if (!modes->is_object()) return "\"modes\" is not an object";
    for (auto m = modes->begin(); m != modes->end(); ++m) {
        if (!m->is_object()) return "mode \"" + m.key() + "\" is not an object";
        for (auto l = m->begin(); l != m->end(); ++l) {
            const std::string where = "record " + m.key() + "/" + l.key();
            if (!l->is_object()) return where + " is not an object";
            if (auto v = l->find("bestStuntScore"); v != l->end() && !WholeNumber(*v, 0, INT_MAX))
                return where + ": \"bestStuntScore\" is not a whole number from 0";
            if (auto v = l->find("bestTime"); v != l->end() && !Seconds(*v))
                return where + ": \"bestTime\" is not seconds";
            if (auto v = l->find("medal"); v != l->end() && !v->is_string()) return where + ": \"medal\" is not a text";
            if (auto v = l->find("splits"); v != l->end()) {
                if (!v->is_array()) return where + ": \"splits\" is not a list";
                for (const auto& s : *v)
                    if (!Seconds(s)) return where + ": \"splits\" holds something other than seconds";
            }
        }
    }
    return {};
}

// ---- load ------------------------------------------------------------------------------------

bool LevelRecords::ReadDocument(const std::string& file, nlohmann::ordered_json& into, std::string& problem) const {
    auto text = ReadFile(file, &problem, kMaxFileBytes);
    if (!text) return false;
    std::string why;
    auto parsed = BoundedJson::Parse<nlohmann::ordered_json>(*text, kMaxJsonDepth, &why);
    if (!parsed) {
        problem = "it is " + why;
        return false;
    }
    if (std::string bad = Check(*parsed); !bad.empty()) {
        problem = bad;
        return false;
    }
    // Replaced only after parsing and Check have both passed, so a failed read leaves the caller's
    // document as it was.
    into = std::move(*parsed);
    if (!into.contains("modes")) into["modes"] = nlohmann::ordered_json::object();
    return true;
}

std::string LevelRecords::KeepAside(const std::string& file, const std::string& problem) {
    std::string aside = UniqueAsidePath(file);
    std::string reason;
    if (!MovePath(file, aside, &reason)) {
        Log::error("The records file " + file + " cannot be used (" + problem + ") and cannot be moved aside (" +
                   reason + "); it is left as it is and records are not written this run");
        return {};
    }
    return aside;
}

void LevelRecords::Load() {
    if (path_.empty()) return;
    // A run killed half-way through a write leaves its temporary file behind.
    RemoveStaleTemporaries(path_);
    // The clean-up comes before this return because a run killed during its very first write
    // leaves a temporary file but no main file.
    if (!PathExists(path_)) return;  // nothing kept yet; the first record writes the file

    if (ReadDocument(path_, doc_, loadProblem_)) return;
    std::string aside = KeepAside(path_, loadProblem_);
    // The unusable file still sits at path_, so writing is turned off; records go on in memory
    // from the empty document.
    if (aside.empty()) {
        writeRefused_ = true;
        return;
    }
    std::string backup = backupPath(), backupProblem;
    if (PathExists(backup) && ReadDocument(backup, doc_, backupProblem)) {
        Log::error("The records file " + path_ + " cannot be used (" + loadProblem_ + "); it is kept as " + aside +
                   " and the backup " + backup + " is used instead");
        // Puts the backup's records at path_, left vacant by the move aside, so that a later load
        // can find them there.
        Write();
        return;
    }
    doc_ = EmptyDocument();
    if (!backupProblem.empty()) {
        // The next write would replace the unusable backup: keep it for a bug report too.
        std::string backupAside = KeepAside(backup, backupProblem);
        if (!backupAside.empty())
            Log::error("The records backup " + backup + " cannot be used either (" + backupProblem +
                       "); it is kept as " + backupAside);
    }
    Log::error("The records file " + path_ + " cannot be used (" + loadProblem_ + "); it is kept as " + aside +
               " and the records start empty");
}

// ---- records ---------------------------------------------------------------------------------

const nlohmann::ordered_json* LevelRecords::Slot(int mode, int level) const {
    std::string key = ModeKey(mode);
    if (key.empty() || level < 0) return nullptr;
    auto modes = doc_.find("modes");
    if (modes == doc_.end()) return nullptr;
    auto m = modes->find(key);
    if (m == modes->end()) return nullptr;
    // Levels are 0-based in the code and 1-based in the file: mode 3, level 0 is looked up as
    // "race", then "1".
    auto l = m->find(std::to_string(level + 1));
    return l == m->end() ? nullptr : &*l;
}

nlohmann::ordered_json* LevelRecords::Slot(int mode, int level, bool create) {
    if (!create) return const_cast<nlohmann::ordered_json*>(std::as_const(*this).Slot(mode, level));
    std::string key = ModeKey(mode);
    // INT_MAX is refused because the key below is level + 1, which would overflow.
    if (key.empty() || level < 0 || level == INT_MAX) return nullptr;
    // The [] operator adds a missing key with a null value, and the is_object test below turns a
    // null level into an object. ordered_json keeps members in a vector, so adding another level
    // to this mode later may leave the returned pointer dangling.
    nlohmann::ordered_json& m = doc_["modes"][key];
    nlohmann::ordered_json& l = m[std::to_string(level + 1)];
    if (!l.is_object()) l = nlohmann::ordered_json::object();
    return &l;
}

LevelRecord LevelRecords::Get(int mode, int level) const {
    LevelRecord r;
    const nlohmann::ordered_json* s = Slot(mode, level);
    if (!s) return r;
    // The document was checked at load and is changed only through Set: the types hold.
    if (auto v = s->find("bestStuntScore"); v != s->end()) r.bestStuntScore = static_cast<int>(v->get<long long>());
    if (auto v = s->find("bestTime"); v != s->end()) r.bestTime = v->get<double>();
    if (auto v = s->find("medal"); v != s->end()) r.medal = v->get<std::string>();
    if (auto v = s->find("splits"); v != s->end())
        for (const auto& x : *v) r.splits.push_back(x.get<double>());
    return r;
}

bool LevelRecords::Set(int mode, int level, const LevelRecord& record) {
    nlohmann::ordered_json* s = Slot(mode, level, true);
    if (!s) {
        Log::error("Records: no level " + std::to_string(level) + " of mode " + std::to_string(mode) +
                   " to keep a record for");
        return false;
    }
    (*s)["bestStuntScore"] = std::max(0, record.bestStuntScore);
    // A missing, negative or non-finite time removes the key instead of being stored, because
    // Check would refuse the whole file over a bad one at the next load.
    if (record.bestTime && std::isfinite(*record.bestTime) && *record.bestTime >= 0)
        (*s)["bestTime"] = *record.bestTime;
    else
        s->erase("bestTime");
    if (!record.medal.empty())
        (*s)["medal"] = record.medal;
    else
        s->erase("medal");
    nlohmann::ordered_json splits = nlohmann::ordered_json::array();
    for (double x : record.splits)
        if (std::isfinite(x) && x >= 0) splits.push_back(x);
    if (!splits.empty())
        (*s)["splits"] = std::move(splits);
    else
        s->erase("splits");
    // doc_ is already changed here, so when the write fails and false is returned, Get still gives
    // the new record for this run.
    return Write();
}

bool LevelRecords::OfferStuntScore(int mode, int level, int score) {
    if (score <= 0 || ModeKey(mode).empty() || level < 0) return false;
    LevelRecord r = Get(mode, level);
    // A tie is not a new best: with 2450 kept, 2450 changes nothing and 2451 is stored.
    if (score <= r.bestStuntScore) return false;
    r.bestStuntScore = score;
    // The result of Set is not passed on: true means a new best, not that the file was written.
    Set(mode, level, r);
    return true;
}

bool LevelRecords::OfferMedal(int mode, int level, Medal medal) {
    if (medal == Medal::None || ModeKey(mode).empty() || level < 0) return false;
    LevelRecord r = Get(mode, level);
    // A medal this build does not know is a later build's: it stays, as its unknown keys do.
    if (!r.medal.empty() && Medals::FromKey(r.medal) == Medal::None) return false;
    // Relies on the Medal enumerators running from worst to best; an equal or lower medal leaves
    // the record alone.
    if (medal <= Medals::FromKey(r.medal)) return false;
    r.medal = Medals::Key(medal);
    Set(mode, level, r);
    return true;
}

// ---- write -----------------------------------------------------------------------------------

bool LevelRecords::Write() {
    if (path_.empty()) return false;  // no data folder: the records last for this run
    if (writeRefused_) {
        Log::error("The records were not written: " + path_ + " could not be moved aside");
        return false;
    }
    // A loaded file may carry another number or none; what is written always carries this build's.
    doc_["format"] = kFormat;
    std::string reason;
    // Invalid UTF-8 in a text is replaced, since the library's default handler would throw here.
    std::string text = doc_.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // ReadDocument applies the same limit, 4 << 20 or 4194304 bytes. Testing before the write
    // leaves the previous file in place.
    if (text.size() > kMaxFileBytes) {
        Log::error("The records were not written: they would be larger than the " + std::to_string(kMaxFileBytes) +
                   " bytes they may be read back with");
        return false;
    }
    if (!WriteFileAtomic(path_, text, &reason, backupPath())) {
        Log::error("Writing the records failed (" + reason + "); " + path_ + " keeps the last records");
        return false;
    }
    return true;
}

}  // namespace vorn
