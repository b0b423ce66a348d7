#include "support/AnalyticsCapture.h"

#include "engine/storage/Files.h"

namespace vorn::test {

AnalyticsCapture::AnalyticsCapture(Engine& engine, const std::string& folder, LocalAnalyticsSettings settings) {
    settings.folder = folder;
    if (!settings.now) settings.now = [] { return std::string(kTime); };
    if (!settings.dispatcher) settings.dispatcher = &engine.dispatcher;
    service_ = std::make_unique<LocalAnalyticsService>(std::move(settings));
    AnalyticsService::Install(service_.get());
}

AnalyticsCapture::~AnalyticsCapture() = default;  // the service uninstalls itself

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
        if (end > start) out.push_back(nlohmann::json::parse(text->substr(start, end - start), nullptr, false));
        start = end + 1;
    }
    return out;
}

}  // namespace vorn::test
