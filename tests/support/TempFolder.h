#pragma once
// A fresh folder per test, made with mkdtemp and removed with everything in it afterwards.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <system_error>

namespace vorn::test {

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorn-test-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    // In memory when the machine has /dev/shm: for tests whose many synced writes would otherwise
    // wait on the disk.
    static TempFolder InMemory() {
        TempFolder t(0);
        std::string pattern = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/vorn-test-XXXXXX";
        if (::mkdtemp(pattern.data())) t.path_ = pattern;
        return t;
    }
    TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    ~TempFolder() {
        if (path_.empty()) return;
        std::error_code ec;
        // Tests may leave read-only or odd entries behind; clean up whatever is there.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }

private:
    explicit TempFolder(int) {}

public:
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Names directly inside a folder (this one by default).
    std::set<std::string> Entries(const std::string& sub = "") const {
        std::set<std::string> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(sub.empty() ? path_ : path_ + "/" + sub, ec))
            out.insert(e.path().filename().string());
        return out;
    }

private:
    std::string path_;
};

}  // namespace vorn::test
