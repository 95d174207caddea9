#pragma once
// A reference to a scene object or component that reads as missing once its target is destroyed,
// so a behaviour whose partner is gone goes inert instead of touching freed memory.
#include <memory>

namespace redline {

// Every scene object and component owns one; references watch it.
class LifeToken {
public:
    LifeToken() : alive_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}  // a copy is a new thing with its own life
    LifeToken& operator=(const LifeToken&) { return *this; }

    std::weak_ptr<const void> watch() const { return alive_; }
    void end() { alive_.reset(); }

private:
    std::shared_ptr<const void> alive_;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target_(other.target_), alive_(other.alive_) {}

    void reset(T* target = nullptr) {
        target_ = target;
        alive_ = target ? target->lifeToken().watch() : std::weak_ptr<const void>{};
    }

    T* get() const { return alive_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <typename U>
    friend class Ref;
    T* target_ = nullptr;
    std::weak_ptr<const void> alive_;
};

}  // namespace redline
