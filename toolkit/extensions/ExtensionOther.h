// Plain tests on any value: Null and NotNull look at the pointer alone (a destroyed object
// still counts as present; hold an engine::Ref for liveness), IsDefault compares with T{}.
#pragma once

#include <memory>
#include <type_traits>

namespace ext {

template <class T>
bool Null(const T* p) {
    return p == nullptr;
}
template <class T>
bool NotNull(const T* p) {
    return p != nullptr;
}
template <class T>
bool Null(const std::shared_ptr<T>& p) {
    return p == nullptr;
}
template <class T>
bool NotNull(const std::shared_ptr<T>& p) {
    return p != nullptr;
}
template <class T>
bool IsDefault(const T& v) {
    if constexpr (std::is_pointer_v<T>)
        return v == nullptr;
    else
        return v == T{};
}

}  // namespace ext
