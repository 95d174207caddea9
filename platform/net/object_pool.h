#pragma once
// A pool of objects of one class. The pool owns every object it ever made for the life of the
// program, so an object handed out is never freed under its user; returning puts it back in line.
#include <algorithm>
#include <memory>
#include <vector>

namespace redline {

template <typename T>
class ObjectPool {
public:
    T* acquire() {
        if (free_.empty()) {
            all_.push_back(std::make_unique<T>());
            return all_.back().get();
        }
        T* object = free_.back();
        free_.pop_back();
        return object;
    }

    // No object, an object this pool did not make, or one already returned changes nothing.
    void release(T* object) {
        if (object == nullptr) return;
        const bool ours = std::any_of(all_.begin(), all_.end(), [&](const auto& o) { return o.get() == object; });
        if (!ours || std::find(free_.begin(), free_.end(), object) != free_.end()) return;
        free_.push_back(object);
    }

    std::size_t created() const { return all_.size(); }
    std::size_t available() const { return free_.size(); }

private:
    std::vector<std::unique_ptr<T>> all_;
    std::vector<T*> free_;
};

}  // namespace redline
