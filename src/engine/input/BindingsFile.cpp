/*
 * Loads the bindings from a JSON file at start and writes them back, without losing a damaged file
 * or entries it does not know. Load has to come first: it sets path_, without which Save does
 * nothing, and tries the file, then the backup, then the defaults. Both files go through Read,
 * which leaves the checking of bindings to Bindings::FromJson. When a bad file cannot be moved
 * aside, writeRefused_ makes Save refuse until the next Load.
 */
#include "engine/input/BindingsFile.h"

#include "engine/input/Bindings.h"
#include "engine/log/Log.h"
#include "engine/storage/BoundedJson.h"
#include "engine/storage/Files.h"

namespace vorn {

namespace {
constexpr int kFormat = 1;
}  // namespace

bool BindingsFile::Read(const std::string& file, Bindings& into, std::string& problem) const {
    auto text = ReadFile(file, &problem, kMaxFileBytes);
    if (!text) return false;
    std::string why;
    auto doc = BoundedJson::Parse<nlohmann::ordered_json>(*text, kMaxJsonDepth, &why);
    if (!doc) {
        problem = "it is " + why;
        return false;
    }
    if (doc->is_object()) {
        auto f = doc->find("format");
        // A missing "format" is accepted, and so is any whole number from 1 up; 0, -1 and 1.0 are
        // refused.
        if (f != doc->end() && !(f->is_number_unsigned() && f->get<unsigned long long>() >= 1)) {
            problem = "\"format\" is not a positive whole number";
            return false;
        }
    }
    problem = into.FromJson(*doc);
    return problem.empty();
}

std::string BindingsFile::KeepAside(const std::string& file, const std::string& problem) {
    std::string aside = UniqueAsidePath(file);
    std::string reason;
    if (!MovePath(file, aside, &reason)) {
        log_.Error("The bindings file " + file + " cannot be used (" + problem + ") and cannot be moved aside (" +
                   reason + "); it is left as it is and the bindings are not written this run");
        return {};
    }
    return aside;
}

bool BindingsFile::Load(const std::string& folder, Bindings& bindings) {
    path_ = JoinPath(folder, kFileName);
    writeRefused_ = false;
    bindings.ResetDefaults();
    RemoveStaleTemporaries(path_);
    if (!PathExists(path_)) return true;
    std::string problem;
    if (Read(path_, bindings, problem)) return true;
    bindings.ResetDefaults();
    std::string aside = KeepAside(path_, problem);
    if (aside.empty()) {
        // The damaged file still lies at path_, and a later Save would overwrite it.
        writeRefused_ = true;
        return false;
    }
    std::string backupProblem;
    if (PathExists(backupPath()) && Read(backupPath(), bindings, backupProblem)) {
        log_.Error("The bindings file " + path_ + " cannot be used (" + problem + "); it is kept as " + aside +
                   " and the backup " + backupPath() + " is used instead");
        // The bad file has been moved away, so this puts a good one back at path_. The result is
        // still false, to tell the caller of the damage.
        Save(bindings);
        return false;
    }
    bindings.ResetDefaults();
    log_.Error("The bindings file " + path_ + " cannot be used (" + problem + "); it is kept as " + aside +
               " and the default controls are used");
    return false;
}

bool BindingsFile::Save(const Bindings& bindings) {
    if (path_.empty()) return false;  // no data folder: the bindings last for this run
    if (writeRefused_) {
        log_.Error("The bindings were not written: " + path_ + " could not be moved aside");
        return false;
    }
    // What this build does not know stays in the file as it was.
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    if (auto text = ReadFile(path_, nullptr, kMaxFileBytes))
        if (auto old = BoundedJson::Parse<nlohmann::ordered_json>(*text, kMaxJsonDepth); old && old->is_object())
            doc = std::move(*old);
    nlohmann::ordered_json mine = bindings.ToJson();
    doc["format"] = kFormat;
    for (const char* part : {"keys", "pads"}) {
        if (!doc.contains(part) || !doc[part].is_object()) doc[part] = nlohmann::ordered_json::object();
        for (auto it = mine[part].begin(); it != mine[part].end(); ++it) {
            // Pads nest one level deeper than keys, so a known family is merged action by action.
            // Replacing it whole would lose the unknown actions inside it.
            if (std::string(part) == "pads" && doc[part].contains(it.key()) && doc[part][it.key()].is_object()) {
                for (auto a = it->begin(); a != it->end(); ++a) doc[part][it.key()][a.key()] = *a;
            } else {
                doc[part][it.key()] = *it;
            }
        }
    }
    // With `replace`, text that is not valid UTF-8 is written with substitute characters; the
    // default handler would throw.
    std::string text = doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::string reason;
    if (!WriteFileAtomic(path_, text, &reason, backupPath(), kMaxFileBytes)) {
        log_.Error("Writing the bindings failed (" + reason + "); " + path_ + " keeps the last bindings");
        return false;
    }
    return true;
}

}  // namespace vorn
