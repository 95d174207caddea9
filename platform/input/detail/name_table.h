#pragma once
// A catalogue of enumerators and the names files use for them, one row per enumerator in
// declaration order; tables are checked for that order at compile time.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace redline::detail {

template <typename Enum, std::size_t N>
class NameTable {
public:
    using Row = std::pair<Enum, std::string_view>;

    constexpr explicit NameTable(std::array<Row, N> rows) : rows_(rows) {}

    constexpr bool inDeclarationOrder() const {
        for (std::size_t i = 0; i < N; ++i)
            if (static_cast<std::size_t>(rows_[i].first) != i) return false;
        return true;
    }

    std::string_view name(Enum value) const {
        const auto index = static_cast<std::size_t>(value);
        return index < N ? rows_[index].second : std::string_view{};
    }

    std::optional<Enum> find(std::string_view name) const {
        for (const auto& [value, rowName] : rows_)
            if (rowName == name) return value;
        return std::nullopt;
    }

private:
    std::array<Row, N> rows_;
};

}  // namespace redline::detail
