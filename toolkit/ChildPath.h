// ChildPath: a walk down a hierarchy as child indices, [0, 2] being the third child of the
// first child. Written as a list of numbers or as text, where every run of non-digit
// characters separates two indices ("0/2", "0 2" and "0, 2" are the same path).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

class ChildPath {
public:
    ChildPath() = default;
    ChildPath(std::initializer_list<int> idx) : idx_(idx) {}  // NOLINT: reads like the list
    ChildPath(std::span<const int> idx) : idx_(idx.begin(), idx.end()) {}      // NOLINT
    ChildPath(const std::vector<int>& idx) : idx_(idx) {}                      // NOLINT
    ChildPath(std::string_view text) : idx_(Parse(text)) {}                    // NOLINT
    ChildPath(const char* text) : ChildPath(std::string_view(text)) {}         // NOLINT
    ChildPath(const std::string& text) : ChildPath(std::string_view(text)) {}  // NOLINT

    const std::vector<int>& indices() const { return idx_; }
    // The descendant of from at this path; null when from is null or an index is out of range.
    engine::Transform* Walk(engine::Transform* from) const;

    // Separators before the first and after the last index are ignored.
    static std::vector<int> Parse(std::string_view text);

private:
    std::vector<int> idx_;
};
