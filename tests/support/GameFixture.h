#pragma once
// A scene fixture for game code: a data folder of its own (save file, per-user store, analytics
// lines), the process-wide records fresh for the test and again after it, and the analytics
// service captured. No remote configuration service is installed.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AnalyticsCapture.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

namespace vorn::test {

class GameFixture : public SceneFixture {
protected:
    GameFixture();
    void TearDown() override;

    std::string SavePath() const { return folder / "SavedGame.json"; }
    // The save file's text, and its object (discarded when it is not JSON).
    std::string SavedText() const;
    nlohmann::ordered_json SavedFile() const;
    void WriteSave(const std::string& text) const;
    // Runs frames until the analytics bridge's readiness check has been answered (a bridge must
    // be in a loaded scene): past its 0.6 s wait, then the worker settled.
    void MakeAnalyticsReady();

    TempFolder folder;
    std::unique_ptr<AnalyticsCapture> analytics;
};

}  // namespace vorn::test
