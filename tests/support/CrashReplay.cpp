/*
 * Replays a record of file calls on a model of one folder and works out what a crash at that point
 * could leave on the disk. ParseTrace turns the text into operations and CrashModel::Apply takes
 * them in order, tracking names and bytes both as the program sees them and as last synced.
 * CrashStates combines the unsynced changes into possible folders, which WriteFolder can put on a
 * real disk. SyncAfterRename and WithoutSyncs rewrite a record so that its syncs come late or are
 * missing, for replay in the same model.
 */
#include "support/CrashReplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/storage/Files.h"

namespace vorn::test {

namespace {

// Takes lower-case digits only: "4a" gives 4 * 16 + 10 = 74, the letter J. An odd length or any
// other character fails, and out may then hold the part already decoded.
bool Hex(const std::string& text, std::string& out) {
    if (text.size() % 2 != 0) return false;
    out.clear();
    out.reserve(text.size() / 2);
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// The record shows the folder itself as a descriptor opened on ".".
bool IsFolderFd(const std::map<int, std::string>& names, int fd) {
    auto it = names.find(fd);
    return it != names.end() && it->second == ".";
}

}  // namespace

// One unreadable line discards the whole result. An empty record gives an empty list too, so the
// error text is what tells the two apart.
std::vector<TraceOp> ParseTrace(const std::string& text, std::string* error) {
    std::vector<TraceOp> ops;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string call;
        words >> call;
        TraceOp op;
        bool ok = true;
        if (call == "open") {
            op.kind = TraceOp::Open;
            std::string flags;
            ok = static_cast<bool>(words >> op.fd >> flags >> op.name);
            // The flags are written in hexadecimal without needing a prefix: "241" is read as
            // 0x241.
            if (ok) op.flags = static_cast<unsigned>(std::stoul(flags, nullptr, 16));
        } else if (call == "write") {
            op.kind = TraceOp::Write;
            std::string hex;
            ok = (words >> op.fd >> op.offset >> hex) && Hex(hex, op.bytes);
        } else if (call == "truncate") {
            op.kind = TraceOp::Truncate;
            ok = static_cast<bool>(words >> op.fd >> op.offset);
        } else if (call == "fsync") {
            op.kind = TraceOp::Sync;
            ok = static_cast<bool>(words >> op.fd);
        } else if (call == "rename" || call == "link") {
            op.kind = call == "rename" ? TraceOp::Rename : TraceOp::Link;
            ok = static_cast<bool>(words >> op.name >> op.to);
        } else if (call == "unlink" || call == "remove") {
            op.kind = TraceOp::Unlink;
            ok = static_cast<bool>(words >> op.name);
        } else {
            op.kind = TraceOp::Unsupported;  // refused by the model when applied
        }
        if (!ok) {
            if (error) *error = "record line " + std::to_string(number) + " cannot be read: " + line.substr(0, 200);
            return {};
        }
        // This text goes into the messages. A write is shortened to its size, as in "write 3 0 (5
        // bytes)", to keep its data out of them.
        op.line = op.kind == TraceOp::Write ? call + " " + std::to_string(op.fd) + " " + std::to_string(op.offset) +
                " (" + std::to_string(op.bytes.size()) + " bytes)"
                                            : line;
        ops.push_back(std::move(op));
    }
    return ops;
}

// Names that share a file get the same number, so a hard link and an equal copy give different
// keys. With a and c on file 7 and b on file 9, the numbers are 0, 1, 0, and the bytes of file 7
// are added once, at a. The length before the bytes keeps content with zero bytes in it from being
// taken for the next name.
std::string FolderState::Key() const {
    // Files numbered by the first name that shows them, so equal folders give equal keys.
    std::map<int, int> order;
    std::string key;
    for (const auto& [name, file] : names) {
        auto [it, fresh] = order.emplace(file, static_cast<int>(order.size()));
        key += name + '\0' + std::to_string(it->second) + '\0';
        if (fresh) {
            const std::string& bytes = files.at(file);
            key += std::to_string(bytes.size()) + '\0' + bytes;
        }
    }
    return key;
}

std::map<std::string, std::string> FolderState::Contents() const {
    std::map<std::string, std::string> out;
    for (const auto& [name, file] : names) out[name] = files.at(file);
    return out;
}

bool ReadFolder(const std::string& folder, std::map<std::string, std::string>& out, std::string* error) {
    out.clear();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = e.path().filename().string();
        // The model knows one flat folder of plain files, so a sub-folder or a symbolic link makes
        // the read fail instead of being left out.
        if (!e.is_regular_file() || e.is_symlink()) {
            if (error) *error = name + " in " + folder + " is not a regular file";
            return false;
        }
        auto bytes = ReadFile(e.path().string(), error);
        if (!bytes) return false;
        out[name] = std::move(*bytes);
    }
    if (ec && error) *error = "cannot list " + folder + ": " + ec.message();
    return !ec;
}

bool WriteFolder(const std::string& folder, const FolderState& state, std::string* error) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // create_directories also returns false for a folder that already exists, so one that
    // remove_all could not clear is refused rather than mixed with the new files.
    if (!std::filesystem::create_directories(folder, ec)) {
        if (error) *error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    // The path at which each file number was first written. Later names of the same number become
    // hard links to it, which preserves the sharing that Key tells apart.
    std::map<int, std::string> first;
    for (const auto& [name, file] : state.names) {
        std::string path = JoinPath(folder, name);
        if (auto it = first.find(file); it != first.end()) {
            if (::link(it->second.c_str(), path.c_str()) != 0) {
                if (error) *error = "cannot link " + path;
                return false;
            }
            continue;
        }
        std::ofstream out(path, std::ios::binary);
        const std::string& bytes = state.files.at(file);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            if (error) *error = "cannot write " + path;
            return false;
        }
        first[file] = path;
    }
    return true;
}

// ---- the model -------------------------------------------------------------------------------

CrashModel::CrashModel(const std::map<std::string, std::string>& before) {
    // What the folder holds at the start counts as synced: both versions of each file are equal
    // and nothing is pending. Each name gets a file number of its own.
    for (const auto& [name, bytes] : before) {
        int file = nextFile_++;
        files_[file] = File{bytes, bytes, {}};
        synced_[name] = current_[name] = file;
    }
}

// keep limits how many bytes of a write arrive, which is how torn writes are made. A write past
// the end fills the gap with zeros: "xyz" at offset 4 of "ab" with keep 2 gives a, b, two zeros,
// x, y. A truncation ignores keep.
void CrashModel::ApplyData(std::string& content, const DataOp& op, std::size_t keep) {
    if (op.truncate) {
        content.resize(static_cast<std::size_t>(op.offset));
        return;
    }
    auto at = static_cast<std::size_t>(op.offset);
    std::size_t n = std::min(keep, op.bytes.size());
    if (content.size() < at + n) content.resize(at + n);
    std::copy_n(op.bytes.begin(), n, content.begin() + static_cast<std::ptrdiff_t>(at));
}

void CrashModel::ApplyDir(std::map<std::string, int>& names, const DirOp& op) {
    switch (op.kind) {
        case TraceOp::Open: names[op.name] = op.file; break;
        case TraceOp::Rename:
            if (auto it = names.find(op.name); it != names.end()) {
                // Copied out before the erase, which makes the iterator invalid. Assigning to the
                // new name drops whatever file that name showed before, as a rename over an
                // existing file does.
                int file = it->second;
                names.erase(it);
                names[op.to] = file;
            }
            break;
        case TraceOp::Link:
            if (auto it = names.find(op.name); it != names.end()) names[op.to] = it->second;
            break;
        case TraceOp::Unlink: names.erase(op.name); break;
        default: break;
    }
}

// Only a sync may name the folder's descriptor, and file is then kFolder; Apply relies on this
// when it indexes files_ for writes and truncations.
bool CrashModel::ToFile(int fd, int& file, const TraceOp& op, std::string* error) const {
    auto it = fds_.find(fd);
    if (it == fds_.end() || (it->second == kFolder && op.kind != TraceOp::Sync)) {
        if (error) *error = "\"" + op.line + "\": a descriptor the record did not see opened on a file";
        return false;
    }
    file = it->second;
    return true;
}

// Checks come before changes, so a refused call leaves the model as it was. Replay must follow the
// order of the record, since descriptors and names are looked up in the state the earlier calls
// left.
bool CrashModel::Apply(const TraceOp& op, std::string* error) {
    auto refuse = [&](const std::string& why) {
        if (error) *error = "\"" + op.line + "\": " + why;
        return false;
    };
    int file = -1;
    switch (op.kind) {
        case TraceOp::Open: {
            if (op.name == ".") {
                fds_[op.fd] = kFolder;
                return true;
            }
            if (op.name.find('/') != std::string::npos) return refuse("files in sub-folders are not modelled");
            auto it = current_.find(op.name);
            if (it != current_.end()) {
                // A descriptor is tied to the file number and not to the name, so writes through
                // it still reach the file after a rename. Opening the same descriptor number again
                // simply replaces the entry.
                fds_[op.fd] = it->second;
                if ((op.flags & O_TRUNC) && (op.flags & O_ACCMODE) != O_RDONLY) {
                    File& f = files_[it->second];
                    // The emptying is itself an unsynced change: until the file is synced, a crash
                    // can still bring the old bytes back.
                    f.pending.push_back({true, 0, {}});
                    f.current.clear();
                }
                return true;
            }
            if (!(op.flags & O_CREAT)) return refuse("opens a name the folder does not hold");
            file = nextFile_++;
            files_[file] = File{};
            current_[op.name] = file;
            // The new name waits for a sync of the folder. Syncing the file alone makes its bytes
            // durable, but a crash may still leave no name that leads to them.
            pendingDir_.push_back({TraceOp::Open, op.name, {}, file});
            fds_[op.fd] = file;
            return true;
        }
        case TraceOp::Write:
        case TraceOp::Truncate: {
            if (!ToFile(op.fd, file, op, error)) return false;
            File& f = files_[file];
            DataOp d{op.kind == TraceOp::Truncate, op.offset, op.bytes};
            if (op.offset < 0) return refuse("a negative offset");
            // The program sees the whole write at once; the queued copy is what DataChoices later
            // loses, tears or keeps.
            ApplyData(f.current, d, d.bytes.size());
            f.pending.push_back(std::move(d));
            return true;
        }
        case TraceOp::Sync: {
            if (!ToFile(op.fd, file, op, error)) return false;
            if (file == kFolder) {
                // Makes the names durable and leaves the files' pending data alone, just as the
                // branch below settles one file's bytes and no names. A new file therefore needs
                // both syncs to be sure to survive.
                synced_ = current_;
                pendingDir_.clear();
            } else {
                File& f = files_[file];
                f.synced = f.current;
                f.pending.clear();
            }
            return true;
        }
        case TraceOp::Rename:
        case TraceOp::Link:
        case TraceOp::Unlink: {
            if (!current_.count(op.name)) return refuse("names a file the folder does not hold");
            DirOp d{op.kind, op.name, op.to, -1};
            ApplyDir(current_, d);
            // Queued in call order, because CrashStates replays these changes one after the other
            // from the synced names.
            pendingDir_.push_back(std::move(d));
            return true;
        }
        case TraceOp::Unsupported: return refuse("a change the replay does not model");
    }
    return refuse("an unknown call");
}

FolderState CrashModel::Current() const {
    FolderState s;
    s.names = current_;
    for (const auto& [name, file] : current_) s.files[file] = files_.at(file).current;
    s.how = "everything kept";
    return s;
}

// Takes the names of the last folder sync, each with the bytes of its file's last sync. A file
// created since then does not appear, even if its own data was synced.
FolderState CrashModel::OnlySynced() const {
    FolderState s;
    s.names = synced_;
    for (const auto& [name, file] : synced_) s.files[file] = files_.at(file).synced;
    s.how = "only what was synced";
    return s;
}

// The order of the list matters to CrashStates, which picks by position: lost is the first entry,
// everything kept the last but one, zeros the last. A single write of 10 bytes gives six entries:
// lost, torn after 1, 5 and 9 bytes, kept, zeros.
std::vector<std::pair<std::string, std::string>> CrashModel::DataChoices(const File& f) const {
    std::vector<std::pair<std::string, std::string>> out;
    const std::size_t m = f.pending.size();
    out.emplace_back("its unsynced data lost", f.synced);
    std::string content = f.synced;
    for (std::size_t i = 0; i < m; ++i) {
        const DataOp& op = f.pending[i];
        if (!op.truncate) {
            std::size_t n = op.bytes.size();
            // The set removes equal cuts and the test below drops useless ones. Two bytes give 1,
            // 1, 1 and so one cut; one byte gives 1, 0, 0 and none. For an empty write n - 1 wraps
            // to a huge number, which the test also drops.
            std::set<std::size_t> cuts;
            for (std::size_t cut : {std::size_t{1}, n / 2, n - 1})
                if (cut > 0 && cut < n) cuts.insert(cut);
            for (std::size_t cut : cuts) {
                std::string torn = content;
                ApplyData(torn, op, cut);
                out.emplace_back("unsynced write " + std::to_string(i + 1) + " of " + std::to_string(m) +
                                     " torn after " + std::to_string(cut) + " bytes",
                                 std::move(torn));
            }
        }
        // Moves on to the next change with this one complete, so each choice is a run of whole
        // changes from the start with at most one torn write at its end.
        ApplyData(content, op, op.bytes.size());
        out.emplace_back(i + 1 == m
                             ? "its unsynced data kept"
                             : "unsynced changes kept up to " + std::to_string(i + 1) + " of " + std::to_string(m),
                         content);
    }
    // The new length on the disk before the bytes: zeros where the unsynced writes went.
    std::string zeros = f.current;
    for (const DataOp& op : f.pending)
        if (!op.truncate)
            for (std::size_t i = 0; i < op.bytes.size() && static_cast<std::size_t>(op.offset) + i < zeros.size(); ++i)
                zeros[static_cast<std::size_t>(op.offset) + i] = '\0';
    out.emplace_back("its new length kept with zeros for the unsynced bytes", std::move(zeros));
    return out;
}

// Folder changes are kept as a run from the oldest on, and the data of each file varies
// independently of them, so a rename can survive while the renamed file's bytes are lost. Starting
// from an empty folder, creating one file and writing "abcdefghij" gives seven states: the empty
// folder, and the new name with each of its six data choices.
std::vector<FolderState> CrashModel::CrashStates() const {
    std::vector<FolderState> out;
    std::set<std::string> seen;
    auto add = [&](FolderState s) {
        // Different choices often lead to the same folder; the first one is kept, along with its
        // description.
        if (seen.insert(s.Key()).second) out.push_back(std::move(s));
    };
    std::map<std::string, int> names = synced_;
    for (std::size_t d = 0; d <= pendingDir_.size(); ++d) {
        // names carries over from pass to pass, so each pass adds exactly one more folder change.
        if (d > 0) ApplyDir(names, pendingDir_[d - 1]);
        const std::string dirHow =
            std::to_string(d) + " of " + std::to_string(pendingDir_.size()) + " unsynced folder changes kept";
        // The files on the disk by these names, and the choices for each one with unsynced data.
        std::set<int> present;
        for (const auto& [name, file] : names) present.insert(file);
        std::map<int, std::vector<std::pair<std::string, std::string>>> choices;
        for (int file : present)
            if (!files_.at(file).pending.empty()) choices[file] = DataChoices(files_.at(file));
        // The others' data: lost (the first choice), kept or zeros (the last two).
        enum Others { Lost, Kept, Zeros };
        const char* const othersHow[] = {"lost", "kept", "zeros"};
        // Builds one folder in which the file `varied` takes the given choice and the others share
        // one fate. A file without pending data has a single possible content, the synced one.
        auto state = [&](int varied, std::size_t choice, Others others) {
            FolderState s;
            s.names = names;
            s.how = dirHow;
            for (int file : present) {
                auto c = choices.find(file);
                if (c == choices.end()) {
                    s.files[file] = files_.at(file).synced;
                    continue;
                }
                const auto& list = c->second;
                // For the six-entry list of a 10-byte write, Kept picks index 4 and Zeros index 5.
                std::size_t pick = file == varied ? choice
                    : others == Lost              ? 0
                                                  : list.size() - (others == Kept ? 2 : 1);
                s.files[file] = list[pick].second;
                if (file != varied) continue;
                s.how += ";";
                for (const auto& [name, f] : names)
                    if (f == file) s.how += " " + name;
                s.how += ": " + list[pick].first;
            }
            s.how += std::string("; other unsynced data ") + othersHow[others];
            return s;
        };
        // No file has the number -1, so here every file with unsynced data follows o.
        for (Others o : {Lost, Kept, Zeros}) add(state(-1, 0, o));
        // One file at a time through all its choices, the others lost, kept or zeros.
        for (const auto& [file, list] : choices)
            for (std::size_t i = 0; i < list.size(); ++i)
                for (Others o : {Lost, Kept}) add(state(file, i, o));
    }
    return out;
}

// ---- broken variants ---------------------------------------------------------------------------

namespace {

// 1048576, far above the descriptors a process normally gets, so the added open does not take over
// one that the record still uses.
constexpr int kLateFd = 1 << 20;

// The name each descriptor's file goes by at each point of the record.
struct NameTracker {
    std::map<int, std::string> names;
    // A rename changes the name for every descriptor on that file. Opening a descriptor number
    // again overwrites its old name.
    void See(const TraceOp& op) {
        if (op.kind == TraceOp::Open) names[op.fd] = op.name;
        if (op.kind == TraceOp::Rename)
            for (auto& [fd, name] : names)
                if (name == op.name) name = op.to;
    }
};

}  // namespace

// Turns open tmp, write, fsync, rename tmp to save into open tmp, write, rename, open save, fsync,
// so that a crash in between can show the new name without its data. Syncs still held at the end,
// because their file was not renamed, do not appear in the result.
std::vector<TraceOp> SyncAfterRename(const std::vector<TraceOp>& ops) {
    std::vector<TraceOp> out;
    NameTracker tracker;
    std::map<std::string, std::vector<TraceOp>> held;  // syncs waiting for their file's rename
    for (const TraceOp& op : ops) {
        // Folder syncs stay in place. So does a sync on a descriptor not seen opened, which Apply
        // then refuses.
        if (op.kind == TraceOp::Sync && !IsFolderFd(tracker.names, op.fd) && tracker.names.count(op.fd)) {
            held[tracker.names[op.fd]].push_back(op);
            continue;
        }
        tracker.See(op);
        out.push_back(op);
        if (op.kind == TraceOp::Rename)
            if (auto it = held.find(op.name); it != held.end()) {
                // Its descriptor may be another file's by now: opened again by the new name.
                TraceOp reopen;
                reopen.kind = TraceOp::Open;
                reopen.fd = kLateFd;
                reopen.flags = O_RDONLY;
                reopen.name = op.to;
                reopen.line = "open (late) " + op.to;
                // One sync is enough for all those held, as they would follow each other here with
                // no write between them.
                TraceOp sync = it->second.front();
                sync.fd = kLateFd;
                sync.line = "fsync (late) " + op.to;
                tracker.See(reopen);
                out.push_back(reopen);
                out.push_back(sync);
                held.erase(it);
            }
    }
    return out;
}

// With folder true the syncs of the folder go and those of files stay; with false it is the other
// way round. A descriptor not seen opened counts as a file's.
std::vector<TraceOp> WithoutSyncs(const std::vector<TraceOp>& ops, bool folder) {
    std::vector<TraceOp> out;
    NameTracker tracker;
    for (const TraceOp& op : ops) {
        tracker.See(op);
        if (op.kind == TraceOp::Sync && IsFolderFd(tracker.names, op.fd) == folder) continue;
        out.push_back(op);
    }
    return out;
}

}  // namespace vorn::test
