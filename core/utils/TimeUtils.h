#pragma once
// Game-side time: whole seconds counted from a fixed epoch (1 January 2015, 00:00:00 local time),
// an offset that lines the device clock up with a server's, midnights, weekdays, the date and time
// patterns, and a compact text form of a duration.
//
// Every "now" is the device's local clock, read through SetDeviceClock's clock (the machine's own
// by default), never the trusted clock. Date-times are local: no time-zone conversion is applied
// anywhere, so subtracting two gives their wall-clock difference.
//
// Choices where the behaviour was ours to settle:
// - The 32-bit results (Setup's offset, GetCurrentTimeInSecond) are computed in 64 bits and wrap
//   to 32 bits, as the 32-bit sum would; nothing overflows into undefined behaviour.
// - ConvertToDateTimeLong throws std::out_of_range for a result outside the years 1 to 9999,
//   the range a calendar date-time is meaningful in, instead of overflowing its microseconds.
// - FormatDateTime applies the patterns below with the invariant culture's month abbreviations
//   ("Jan" ... "Dec"), so that dateFormat and timeFormat can be used as well as returned.
//
// Main thread only: FormatTime reuses one builder and is not reentrant.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/utils/DayOfWeek.h"
#include "core/utils/IDeviceClock.h"

namespace Kestrel::Core::Runtime::Utils {

class TimeUtils {
public:
    TimeUtils() = delete;

    // Pattern letters: dd day of month, MMM abbreviated month name, yyyy year, HH hour 00-23,
    // mm minutes, ss seconds; "/" and ":" separate the date's and the time's fields.
    static constexpr std::string_view dateFormat = "dd/MMM/yyyy";
    static constexpr std::string_view timeFormat = "HH:mm:ss";
    static constexpr int32_t secondsPerDay = 86400;
    static constexpr int32_t secondsPerMinute = 60;
    static constexpr int32_t secondsPerHour = 3600;
    static constexpr int32_t secondPerWeek = secondsPerDay * 7;

    // currentTimeServer: the server's current time in whole seconds since the epoch.
    static void Setup(int32_t currentTimeServer);

    // Whole seconds since the epoch, truncated toward zero; before the epoch the unsigned form
    // holds the two's-complement pattern of the negative count.
    static uint64_t ConvertToTimeInSecond(const DateTime& time);
    static int64_t ConvertToTimeInSecondLong(const DateTime& time);
    static DateTime ConvertToDateTime(int32_t timeSecond);
    static DateTime ConvertToDateTimeLong(int64_t timeSecond);

    // Device time corrected by the server offset of Setup.
    static int32_t GetCurrentTimeInSecond();
    static int64_t GetCurrentTimeInMilisecond();
    static DateTime GetCurrentDateTime();
    static uint64_t GetTodayMidnightTimeInSecond();
    static uint64_t GetMidnightTimeOfDate(const DateTime& date);

    static std::string GetDateTimeFormat();
    // The date-time written with a pattern of the letters above; any other character is copied.
    static std::string FormatDateTime(const DateTime& time, std::string_view pattern);

    // Strictly later: on the requested weekday itself, one week later. Time of day kept.
    static DateTime NextDayOfWeek(const DateTime& from, DayOfWeek dayOfWeek);
    // "Sunday" ... "Saturday" for 0 ... 6; the empty string for anything else.
    static std::string GetDayOfWeekName(int32_t day);
    // At most the two leading non-zero units: "45s", "3m 4s", "1h:1m", "1d:2h"; "0s" below one
    // second. A separator is written before it is known whether another unit follows, so "1m ",
    // "1h:" and "1d:" end in theirs.
    static std::string FormatTime(int64_t timeInSeconds);

    // Weekdays of the Monday-to-Sunday week holding currentDate (Sunday counts as the day before
    // that week's Monday), time of day kept; Next and Previous move a week further.
    static DateTime GetThisWeekDay(const DateTime& currentDate, DayOfWeek dow);
    static DateTime GetNextWeekDay(const DateTime& currentDate, DayOfWeek dow);
    static DateTime GetPreviousWeekDay(const DateTime& currentDate, DayOfWeek dow);
    // 00:00:00 of the latest startOfWeek weekday on or before dt.
    static DateTime StartOfWeek(const DateTime& dt, DayOfWeek startOfWeek);

    // The clock that "now" is read from; null restores the device's own.
    static void SetDeviceClock(std::shared_ptr<const IDeviceClock> clock);
    static const IDeviceClock& Clock();

private:
    static constexpr std::chrono::local_days Jan1st2015{std::chrono::year{2015} / std::chrono::January / 1};
    // Server time minus device time, in seconds; only Setup changes it.
    static int32_t deltaSecondsWithServer;
    static std::string strBuilder;
};

}  // namespace Kestrel::Core::Runtime::Utils
