#pragma once
// A calendar date and wall-clock time (local time, whole seconds), with pattern formatting
// for save slots and logs.

#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    constexpr DateTime() = default;
    constexpr DateTime(int year_, int month_, int day_, int hour_ = 0, int minute_ = 0, int second_ = 0)
        : year(year_), month(month_), day(day_), hour(hour_), minute(minute_), second(second_) {}

    // The current local time.
    static DateTime Now();

    // Replaces yyyy, MM, dd, HH, mm, ss with zero-padded fields; every other character is
    // copied as written: "yyyy/MM/dd HH:mm" gives "2026/12/27 09:05".
    std::string Format(std::string_view pattern) const;

    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace engine
