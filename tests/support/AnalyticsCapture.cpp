/*
 * Installs a local analytics service for a test and reads back what it collected in memory and
 * wrote to its file. HoldWorker parks the service's worker on a gate shared with the test thread,
 * and ReleaseWorker opens it. The file is read only after the worker has settled.
 */
#include "support/AnalyticsCapture.h"

#include <condition_variable>
#include <mutex>

#include "engine/storage/Files.h"

namespace vorn::test {

// Both flags are guarded by the mutex: the worker sets `entered`, the test thread sets `open`, and
// each waits for the other's.
struct AnalyticsCapture::Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
};

void AnalyticsCapture::HoldWorker() {
    gate_ = std::make_shared<Gate>();
    // The callback holds its own reference to the gate, because ReleaseWorker drops the member
    // while the worker may still be waking up on it.
    service_->CheckAndFixDependenciesAsync([gate = gate_](int) {
        std::unique_lock lock(gate->mutex);
        gate->entered = true;
        gate->changed.notify_all();
        gate->changed.wait(lock, [&] { return gate->open; });
    });
    std::unique_lock lock(gate_->mutex);
    // Returning only once the callback is running ensures that the worker is really blocked before
    // the test goes on.
    gate_->changed.wait(lock, [&] { return gate_->entered; });
}

void AnalyticsCapture::ReleaseWorker() {
    if (!gate_) return;
    {
        std::lock_guard lock(gate_->mutex);
        gate_->open = true;
    }
    gate_->changed.notify_all();
    gate_.reset();
}

AnalyticsCapture::AnalyticsCapture(Engine& engine, const std::string& folder, LocalAnalyticsSettings settings) {
    settings.folder = folder;
    // Clock and dispatcher are filled in only where the test left them unset; the folder is always
    // replaced.
    if (!settings.now) settings.now = [] { return std::string(kTime); };
    if (!settings.dispatcher) settings.dispatcher = &engine.dispatcher;
    service_ = std::make_unique<LocalAnalyticsService>(std::move(settings));
    AnalyticsService::Install(service_.get());
}

AnalyticsCapture::~AnalyticsCapture() {
    // A worker still parked on the gate could not finish, so it is let go before the service is
    // destroyed.
    ReleaseWorker();
    service_.reset();  // uninstalls itself
}

std::vector<AnalyticsEvent> AnalyticsCapture::Events() const {
    return {service_->sent().begin(), service_->sent().end()};
}

std::vector<std::string> AnalyticsCapture::Names() const {
    std::vector<std::string> out;
    for (auto& e : service_->sent()) out.push_back(e.name);
    return out;
}

std::vector<nlohmann::json> AnalyticsCapture::FileLines() {
    Settle();
    std::vector<nlohmann::json> out;
    auto text = ReadFile(service_->filePath());
    if (!text) return out;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        // Parsing does not throw: a malformed line becomes a discarded value in the result, while
        // an empty line is skipped.
        if (end > start) out.push_back(nlohmann::json::parse(text->substr(start, end - start), nullptr, false));
        start = end + 1;
    }
    return out;
}

}  // namespace vorn::test
