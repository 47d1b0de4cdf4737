#pragma once
// Step sequences: C++20 coroutines owned by a component. A sequence yields one of four waits and is
// resumed by the World on a later frame (or at the end of this one). It ends when its owner's object
// is deactivated or destroyed. A sequence may co_await another Sequence, which runs to its end first.
// The coroutine type, its state and its waits are one family, kept together.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class World;
class Component;
using SequenceId = uint64_t;

enum class WaitKind { None, Scaled, Real, NextFrame, EndOfFrame };

namespace detail {
// Shared by a root sequence and every sequence it awaits.
struct SequenceState {
    World* world = nullptr;
    Component* owner = nullptr;
    SequenceId id = 0;
    std::coroutine_handle<> leaf;  // the innermost running frame, resumed when due
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;       // game or real time
    uint64_t suspendFrame = 0;
    bool done = false;
    bool cancelled = false;
};
}  // namespace detail

class Sequence {
public:
    struct promise_type {
        detail::SequenceState* state = nullptr;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    if (p.state) p.state->leaf = p.continuation;
                    return p.continuation;
                }
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a child sequence: the child runs now, in this sequence's place, and this one resumes
    // when the child ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& child = handle_.promise();
        child.state = parent.promise().state;
        child.continuation = parent;
        if (child.state) child.state->leaf = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// The four waits.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};
// Scaled game time: under a time scale of 0 it never ends.
inline WaitAwaiter waitSeconds(double t) { return {WaitKind::Scaled, t}; }
// Real time, whatever the time scale.
inline WaitAwaiter waitRealSeconds(double t) { return {WaitKind::Real, t}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }

}  // namespace engine
