#pragma once
// The REPLAYS list of level selection: the runs kept in replays/ (the last ones and every level's
// best), newest first, a page of kRows at a time; each row says mode, level, vehicle, result, time
// and date, and BEST for a level's best run. Pressing a row asks the replay viewer to show it
// (ReplayRecorder::watchRequest). The folder is read when the list opens; a file that cannot be
// read is left out.
//
// Made by the level selection scene's builder, which gives it its panel, rows and texts.
#include <string>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class Button;
class GameObject;
class Text;

class ReplayList final : public Behaviour {
public:
    static constexpr int kRows = 8;

    struct Entry {
        std::string path;
        int mode = 0, level = 0, vehicle = 0;
        std::string result, recordedAt;
        double seconds = 0;
        bool best = false;
    };
    // The runs in the folder, newest first (a best run before a plain copy of the same run).
    static std::vector<Entry> Read(const std::string& folder);
    // "GT 01   car 3   WON 36.01 s   2027-01-02 18:36   BEST"
    static std::string RowText(const Entry& e);

    Ref<GameObject> replaysPanel;
    std::vector<Ref<Button>> rows;
    std::vector<Ref<Text>> rowTexts;
    Ref<Text> pageText;
    Ref<Button> moreBtn;

    void ShowReplays();
    void CloseReplays();
    void NextReplays();  // the next page, round to the first
    void WatchReplay(int row);
    bool shown() const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    void Fill();
    std::vector<Entry> entries_;
    int page_ = 0;
};

}  // namespace vorn
