#pragma once
// Callbacks as lists of subscribers called in subscription order.
//
// Subscribe returns a token for unsubscribing. Subscribers added while the event is being raised are
// not called until the next raise; subscribers removed while it is raised are skipped. Copying an
// event copies nothing: subscriptions belong to the object that made them, not to its clones.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace host {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Token Subscribe(Handler h) {
        const Token t = ++nextToken_;
        entries_.push_back({t, std::move(h)});
        return t;
    }
    void Unsubscribe(Token t) {
        for (auto& e : entries_)
            if (e.token == t) {
                e.token = 0;
                dirty_ = true;
            }
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.token = 0;
        dirty_ = true;
        if (raising_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.token != 0;
        return n;
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].token == 0) continue;
            // Copy: the handler may unsubscribe itself while running.
            auto h = entries_[i].handler;
            h(args...);
        }
        --raising_;
        if (raising_ == 0 && dirty_) Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
        dirty_ = false;
    }
    std::vector<Entry> entries_;
    Token nextToken_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace host
