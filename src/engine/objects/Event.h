#pragma once
// A list of listeners called in the order they were added (button clicks, value changes, network
// callbacks). Invoke walks a copy, so a listener may add or remove listeners safely.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vorn {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a ticket for RemoveListener.
    std::uint64_t AddListener(Listener fn) {
        listeners_.push_back({++next_, std::move(fn)});
        return next_;
    }
    void RemoveListener(std::uint64_t ticket) {
        std::erase_if(listeners_, [&](auto& l) { return l.first == ticket; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
    std::uint64_t next_ = 0;
};

}  // namespace vorn
