/*
 * Reads the replay folder into a sorted list in memory and shows one page of it in a fixed set of
 * row buttons. ShowReplays takes the snapshot and returns to the first page, NextReplays moves the
 * page, and both end in Fill, which redraws the rows, the page text and the more button.
 * WatchReplay turns a row back into an entry with the same page arithmetic as Fill, so the two
 * must change together.
 */
#include "game/screens/ReplayList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LevelRecords.h"
#include "game/core/ReplayFile.h"
#include "game/gameplay/ReplayRecorder.h"

namespace vorn {

std::vector<ReplayList::Entry> ReplayList::Read(const std::string& folder) {
    std::vector<Entry> out;
    if (folder.empty()) return out;
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string suffix(ReplayRecorder::kSuffix);
    // With the error code, a missing folder gives an end iterator, so the result is empty instead
    // of an exception.
    for (const auto& file : fs::directory_iterator(folder, ec)) {
        std::string name = file.path().filename().string();
        // The length test must come before the compare: for a name shorter than the suffix the
        // subtraction would wrap round and compare would throw.
        if (!file.is_regular_file(ec) || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        auto bytes = ReadFile(file.path().string(), nullptr, ReplayFile::kMaxFileBytes);
        auto run = bytes ? ReplayFile::Decode(*bytes, nullptr) : std::nullopt;
        if (!run) continue;
        Entry e;
        e.path = file.path().string();
        e.mode = run->mode;
        e.level = run->level;
        e.vehicle = run->vehicle;
        e.result = run->result;
        e.recordedAt = run->recordedAt;
        e.seconds = run->seconds;
        // Whether a run is a best one comes from the file name, not from the decoded data;
        // searching back from position 0 matches only at the start.
        e.best = name.rfind("best-", 0) == 0;
        out.push_back(std::move(e));
    }
    // The timestamps have a fixed width with the year first, so comparing them as text orders them
    // by time. The path as last key keeps the order independent of how the folder is listed.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        if (a.recordedAt != b.recordedAt) return a.recordedAt > b.recordedAt;
        if (a.best != b.best) return a.best;
        return a.path < b.path;
    });
    return out;
}

std::string ReplayList::RowText(const Entry& e) {
    std::string mode = LevelRecords::ModeKey(e.mode);
    std::transform(mode.begin(), mode.end(), mode.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::string result = e.result;
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // recordedAt is "20270102T183612Z".
    std::string when = e.recordedAt;
    // Thirteen characters reach through the minutes, so every substr stays in range; shorter text
    // is shown as it is.
    if (when.size() >= 13)
        when = when.substr(0, 4) + "-" + when.substr(4, 2) + "-" + when.substr(6, 2) + " " + when.substr(9, 2) + ":" +
            when.substr(11, 2);
    char b[160];
    // Levels are stored from 0 and shown from 1, so level 0 prints as 01. Text too long for the
    // buffer is cut.
    std::snprintf(b, sizeof b, "%s %02d   car %d   %s %.2f s   %s%s", mode.c_str(), e.level + 1, e.vehicle,
                  result.c_str(), e.seconds, when.c_str(), e.best ? "   BEST" : "");
    return b;
}

bool ReplayList::shown() const { return replaysPanel && replaysPanel->activeSelf(); }

void ReplayList::ShowReplays() {
    entries_ = Read(ReplayRecorder::Folder());
    page_ = 0;
    if (replaysPanel) replaysPanel->SetActive(true);
    Fill();
}

void ReplayList::CloseReplays() {
    if (replaysPanel) replaysPanel->SetActive(false);
}

void ReplayList::NextReplays() {
    // Rounds up: 17 entries give (17 + 7) / 8 = 3 pages, and page 2 wraps to 0. An empty list
    // counts as one page, which keeps the modulo from dividing by zero.
    int pages = std::max(1, static_cast<int>((entries_.size() + kRows - 1) / kRows));
    page_ = (page_ + 1) % pages;
    Fill();
}

void ReplayList::WatchReplay(int row) {
    // Row 2 on page 1 is entry 10. The clamp only keeps a negative row from becoming a huge
    // unsigned number; the next line refuses it.
    std::size_t i = static_cast<std::size_t>(page_) * kRows + static_cast<std::size_t>(std::max(row, 0));
    if (row < 0 || i >= entries_.size()) return;
    ReplayRecorder::watchRequest = entries_[i].path;
}

void ReplayList::Fill() {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::size_t i = static_cast<std::size_t>(page_) * kRows + r;
        bool there = i < entries_.size();
        if (rows[r]) rows[r]->gameObject().SetActive(there);
        if (there && r < rowTexts.size() && rowTexts[r]) rowTexts[r]->text = RowText(entries_[i]);
    }
    int pages = std::max(1, static_cast<int>((entries_.size() + kRows - 1) / kRows));
    if (pageText)
        pageText->text = entries_.empty() ? "No runs yet: play a level and it is kept here"
                                          : "Page " + std::to_string(page_ + 1) + " of " + std::to_string(pages);
    if (moreBtn) moreBtn->gameObject().SetActive(pages > 1);
}

}  // namespace vorn
