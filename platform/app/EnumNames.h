#pragma once
// Member names of an enum, listed once next to the enum, for data files and debug text.
//
//     namespace game {
//     enum class Weather { Sunny, Rain, Snow };
//     ENGINE_ENUM_NAMES(Weather, Sunny, Rain, Snow)      // same namespace as the enum
//     }
//
//     engine::EnumNames<game::Weather>::Name(game::Weather::Rain)   // "Rain"
//     game::Weather w;
//     engine::EnumNames<game::Weather>::TryParse("Snow", w)         // true, w == Snow
//     engine::EnumName(w)                                           // "Snow" (deduced form)
//
// For an enum declared inside a class, write ENGINE_ENUM_NAMES_IN_CLASS(Enum, ...) inside that
// class. The macro defines a constexpr function found by argument-dependent lookup, so it can
// sit in any namespace; list members by their plain names (no "= 3").

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

// The table the macro builds: each listed value with its name.
template <class E, std::size_t N>
struct EnumTable {
    std::array<E, N> values;
    std::array<std::string_view, N> names;
};

namespace detail {
// Splits the stringized member list "A, B, C" into names; the preprocessor has already
// reduced every run of whitespace between tokens to one space.
template <class E, class... V>
constexpr EnumTable<E, sizeof...(V)> MakeEnumTable(std::string_view list, V... values) {
    EnumTable<E, sizeof...(V)> table{{values...}, {}};
    std::size_t start = 0;
    for (std::size_t i = 0; i < sizeof...(V); ++i) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view name = list.substr(start, end - start);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        table.names[i] = name;
        start = end + 1;
    }
    return table;
}
}  // namespace detail

// True when ENGINE_ENUM_NAMES (or the in-class form) was written for E.
template <class E>
concept HasEnumNames = requires {
    EngineEnumTable(E{});
};

template <class E>
struct EnumNames {
    static_assert(HasEnumNames<E>,
                  "list the enum's names with ENGINE_ENUM_NAMES(Enum, members...) in its namespace");
    static constexpr auto table = EngineEnumTable(E{});

    // The member's name, or "" for a value that was not listed.
    static constexpr std::string_view Name(E value) {
        for (std::size_t i = 0; i < table.values.size(); ++i)
            if (table.values[i] == value) return table.names[i];
        return {};
    }
    // Exact, case-sensitive match of a listed name; out is untouched on failure.
    static constexpr bool TryParse(std::string_view text, E& out) {
        for (std::size_t i = 0; i < table.names.size(); ++i) {
            if (table.names[i] == text) {
                out = table.values[i];
                return true;
            }
        }
        return false;
    }
    static constexpr std::size_t Count() { return table.values.size(); }
};

template <class E>
constexpr std::string_view EnumName(E value) {
    return EnumNames<E>::Name(value);
}

template <class E>
constexpr bool TryParseEnum(std::string_view text, E& out) {
    return EnumNames<E>::TryParse(text, out);
}

}  // namespace engine

#define ENGINE_ENUM_NAMES(E, ...)                                             \
    [[maybe_unused]] constexpr auto EngineEnumTable(E) {                      \
        using enum E;                                                         \
        return ::engine::detail::MakeEnumTable<E>(#__VA_ARGS__, __VA_ARGS__); \
    }

#define ENGINE_ENUM_NAMES_IN_CLASS(E, ...)                                    \
    friend constexpr auto EngineEnumTable(E) {                                \
        using enum E;                                                         \
        return ::engine::detail::MakeEnumTable<E>(#__VA_ARGS__, __VA_ARGS__); \
    }
