/*
 * Gives a game test its own data folder, fresh process-wide records and a captured analytics
 * service, and reads or writes the save file in that folder.
 */
#include "support/GameFixture.h"

#include "engine/storage/Files.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/ProcessRecords.h"

namespace vorn::test {

GameFixture::GameFixture() {
    ProcessRecords::Reset();
    engine.UseDataFolder(folder.path());
    analytics = std::make_unique<AnalyticsCapture>(engine, folder.path());
}

void GameFixture::TearDown() {
    // The scene goes first, so game code that runs during its teardown still finds the analytics
    // service installed.
    SceneFixture::TearDown();
    analytics.reset();
    ProcessRecords::Reset();
}

std::string GameFixture::SavedText() const { return ReadFile(SavePath()).value_or(""); }

nlohmann::ordered_json GameFixture::SavedFile() const {
    return nlohmann::ordered_json::parse(SavedText(), nullptr, false);
}

void GameFixture::WriteSave(const std::string& text) const {
    std::string error;
    if (!WriteFileAtomic(SavePath(), text, &error)) ADD_FAILURE() << error;
}

void GameFixture::MakeAnalyticsReady() {
    // Passes the bridge's 0.6 s wait with some margin; the worker then answers, and one more frame
    // lets main-thread deliveries run.
    Advance(0.7);
    analytics->Settle();
    Frame();
    EXPECT_TRUE(AnalyticsBridge::isReady.load());
}

}  // namespace vorn::test
