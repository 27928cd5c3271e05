/*
 * Converts between local date-times and seconds from the epoch, and builds the corrected now,
 * midnights, weekday steps and texts on that. Setup stores the server's lead over the device
 * clock, and the GetCurrent functions add it to a fresh clock reading; until Setup runs, the
 * offset is 0. The weekday functions share WeekdayOf and move by whole days.
 */
#include "core/utils/TimeUtils.h"

#include <array>
#include <charconv>
#include <stdexcept>

#include "core/utils/DeviceClock.h"

namespace Kestrel::Core::Runtime::Utils {

namespace {
using namespace std::chrono;

// Enough for the largest duration FormatTime can be given ("106751991167300d:23h"), so the builder
// never grows after its set-up.
constexpr size_t kFormatTimeCapacity = 32;

std::string MakeBuilder() {
    std::string s;
    s.reserve(kFormatTimeCapacity);
    return s;
}

// The slot is never empty, since SetDeviceClock replaces a null clock, and this lets Clock
// dereference it unchecked.
std::shared_ptr<const IDeviceClock>& ClockSlot() {
    static std::shared_ptr<const IDeviceClock> clock = std::make_shared<DeviceClock>();
    return clock;
}

void AppendNumber(std::string& out, int64_t value) {
    std::array<char, 24> digits{};
    const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), r.ptr);
}

// Zeros go in front up to width, so 7 with width 2 gives 07; a longer number is written whole.
void AppendPadded(std::string& out, int64_t value, int width) {
    std::array<char, 24> digits{};
    const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    for (auto n = r.ptr - digits.data(); n < width; ++n) out += '0';
    out.append(digits.data(), r.ptr);
}

// Keeps the low 32 bits: 2147483648 becomes -2147483648.
int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

// Counts Sunday as 0 through Saturday as 6, the order of kDayNames. The callers subtract DayOfWeek
// values from it, so the two numberings must agree. floor rounds down, which finds the right day
// before 1970 as well.
int32_t WeekdayOf(const DateTime& t) {
    return static_cast<int32_t>(weekday{floor<days>(t)}.c_encoding());
}

constexpr std::array<std::string_view, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
}  // namespace

int32_t TimeUtils::deltaSecondsWithServer = 0;
std::string TimeUtils::strBuilder = MakeBuilder();

void TimeUtils::SetDeviceClock(std::shared_ptr<const IDeviceClock> clock) {
    ClockSlot() = clock ? std::move(clock) : std::make_shared<DeviceClock>();
}

// The reference does not own the clock, so fetch it afresh instead of keeping it across
// SetDeviceClock.
const IDeviceClock& TimeUtils::Clock() { return *ClockSlot(); }

void TimeUtils::Setup(int32_t currentTimeServer) {
    const int32_t deviceSeconds = Wrap32(ConvertToTimeInSecondLong(Clock().Now()));
    // With the server at 1000 and the device at 940 the offset is 60; a later device reading of
    // 950 then gives 1010.
    deltaSecondsWithServer = Wrap32(static_cast<int64_t>(currentTimeServer) - deviceSeconds);
}

uint64_t TimeUtils::ConvertToTimeInSecond(const DateTime& time) {
    return static_cast<uint64_t>(ConvertToTimeInSecondLong(time));
}

int64_t TimeUtils::ConvertToTimeInSecondLong(const DateTime& time) {
    // duration_cast truncates toward zero, so 1.9 s before the epoch is -1, not -2.
    return duration_cast<seconds>(time - DateTime{Jan1st2015}).count();
}

DateTime TimeUtils::ConvertToDateTime(int32_t timeSecond) { return ConvertToDateTimeLong(timeSecond); }

DateTime TimeUtils::ConvertToDateTimeLong(int64_t timeSecond) {
    constexpr local_days first{year{1} / January / 1};
    constexpr local_days pastLast{year{10000} / January / 1};
    constexpr int64_t lowest = duration_cast<seconds>(first - Jan1st2015).count();
    // pastLast is the first second beyond the range, so one less is the last second of year 9999.
    constexpr int64_t highest = duration_cast<seconds>(pastLast - Jan1st2015).count() - 1;
    if (timeSecond < lowest || timeSecond > highest)
        throw std::out_of_range("TimeUtils.ConvertToDateTimeLong: " + std::to_string(timeSecond) +
                                " seconds from 1 January 2015 is outside the years 1 to 9999");
    return DateTime{Jan1st2015} + seconds{timeSecond};
}

int32_t TimeUtils::GetCurrentTimeInSecond() {
    // The device seconds are wrapped just as in Setup, so both sides drop the same high bits and
    // the offset still fits.
    return Wrap32(static_cast<int64_t>(Wrap32(ConvertToTimeInSecondLong(Clock().Now()))) + deltaSecondsWithServer);
}

int64_t TimeUtils::GetCurrentTimeInMilisecond() {
    const int64_t ms = duration_cast<milliseconds>(Clock().Now() - DateTime{Jan1st2015}).count();
    // Widened before scaling, because a 32-bit product would overflow from an offset of 2147484
    // seconds, about 25 days.
    return ms + static_cast<int64_t>(deltaSecondsWithServer) * 1000;
}

DateTime TimeUtils::GetCurrentDateTime() { return Clock().Now() + seconds{deltaSecondsWithServer}; }

uint64_t TimeUtils::GetTodayMidnightTimeInSecond() { return GetMidnightTimeOfDate(GetCurrentDateTime()); }

uint64_t TimeUtils::GetMidnightTimeOfDate(const DateTime& date) {
    // This is the midnight that starts the day: 2 January 2015 at 15:30 gives 86400.
    return ConvertToTimeInSecond(DateTime{floor<days>(date)});
}

std::string TimeUtils::GetDateTimeFormat() {
    std::string s(dateFormat);
    s += ' ';
    s += timeFormat;
    return s;
}

std::string TimeUtils::FormatDateTime(const DateTime& time, std::string_view pattern) {
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    // floor rounds down, so time - day is never negative, and the hours stay in 0 to 23 for any
    // date.
    const hh_mm_ss<microseconds> tod{time - day};
    std::string out;
    out.reserve(pattern.size() + 8);
    for (size_t i = 0; i < pattern.size();) {
        // Equal characters form one run, and a run counts as a field only at its exact length: dd
        // is the day, while d or ddd is copied as it stands.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == pattern[i]) ++run;
        const std::string_view token = pattern.substr(i, run);
        if (token == "dd")
            AppendPadded(out, static_cast<unsigned>(ymd.day()), 2);
        else if (token == "MMM")
            out += kMonthAbbreviations[static_cast<unsigned>(ymd.month()) - 1];
        else if (token == "yyyy")
            AppendPadded(out, static_cast<int>(ymd.year()), 4);
        else if (token == "HH")
            AppendPadded(out, tod.hours().count(), 2);
        else if (token == "mm")
            AppendPadded(out, tod.minutes().count(), 2);
        else if (token == "ss")
            AppendPadded(out, tod.seconds().count(), 2);
        else
            out += token;
        i += run;
    }
    return out;
}

DateTime TimeUtils::NextDayOfWeek(const DateTime& from, DayOfWeek dayOfWeek) {
    const int32_t w = WeekdayOf(from);
    const int32_t target = static_cast<int32_t>(dayOfWeek);
    // From Friday (5) to Tuesday (2) this is 2 + 7 - 5 = 4 days. Equal weekdays give 7, so the
    // offset is 1 to 7 and never 0.
    const int32_t offset = w < target ? target - w : target + 7 - w;
    return from + days{offset};
}

std::string TimeUtils::GetDayOfWeekName(int32_t day) {
    if (day < 0 || day >= static_cast<int32_t>(kDayNames.size())) return {};
    return std::string(kDayNames[static_cast<size_t>(day)]);
}

std::string TimeUtils::FormatTime(int64_t timeInSeconds) {
    // clear keeps the capacity, and each return copies the builder, so the caller's text outlives
    // the next call.
    strBuilder.clear();
    if (timeInSeconds < 1) {
        strBuilder += "0s";
        return strBuilder;
    }
    // 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds, and the text stops at
    // 1d:2h.
    const int64_t dayCount = timeInSeconds / secondsPerDay;
    const int64_t hourCount = timeInSeconds % secondsPerDay / secondsPerHour;
    const int64_t minuteCount = timeInSeconds % secondsPerHour / secondsPerMinute;
    const int64_t secondCount = timeInSeconds % secondsPerMinute;
    // Set once a larger unit is written, so that the next non-zero hour or minute ends the text.
    // Zero units in between are skipped: 86460 seconds gives 1d:1m.
    bool flag = false;
    if (dayCount >= 1) {
        AppendNumber(strBuilder, dayCount);
        strBuilder += "d:";
        flag = true;
    }
    if (hourCount >= 1) {
        AppendNumber(strBuilder, hourCount);
        strBuilder += 'h';
        if (flag) return strBuilder;
        strBuilder += ':';
        flag = true;
    }
    if (minuteCount >= 1) {
        AppendNumber(strBuilder, minuteCount);
        strBuilder += 'm';
        if (flag) return strBuilder;
        strBuilder += ' ';
    }
    if (secondCount >= 1) {
        AppendNumber(strBuilder, secondCount);
        strBuilder += 's';
    }
    return strBuilder;
}

DateTime TimeUtils::GetThisWeekDay(const DateTime& currentDate, DayOfWeek dow) {
    int32_t d = WeekdayOf(currentDate);
    // Sunday becomes 7, the end of the week that began on Monday. From a Sunday, Monday is then 1
    // - 7 = -6 days away and a request for Sunday goes back 7 days.
    if (d == 0) d = 7;
    return currentDate + days{static_cast<int32_t>(dow) - d};
}

DateTime TimeUtils::GetNextWeekDay(const DateTime& currentDate, DayOfWeek dow) {
    return GetThisWeekDay(currentDate, dow) + days{7};
}

DateTime TimeUtils::GetPreviousWeekDay(const DateTime& currentDate, DayOfWeek dow) {
    return GetThisWeekDay(currentDate, dow) - days{7};
}

DateTime TimeUtils::StartOfWeek(const DateTime& dt, DayOfWeek startOfWeek) {
    // The added 7 keeps the modulo's operand positive, so back is 0 to 6. For a week starting on
    // Monday, a Sunday gives (7 + 0 - 1) % 7 = 6 and a Monday gives 0.
    const int32_t back = (7 + (WeekdayOf(dt) - static_cast<int32_t>(startOfWeek))) % 7;
    return DateTime{floor<days>(dt) - days{back}};
}

}  // namespace Kestrel::Core::Runtime::Utils
