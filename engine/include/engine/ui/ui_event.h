#pragma once
// A list of listeners for a widget event (a button press, an edit). Listeners may add or remove
// listeners, including themselves, while the event runs: invoke walks a copy, so the change shows
// from the next invocation on.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for removeListener.
    int addListener(Listener fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    bool removeListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->id == id) {
                listeners_.erase(it);
                return true;
            }
        }
        return false;
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        if (listeners_.empty()) return;
        auto copy = listeners_;
        for (auto& l : copy) l.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
