/*
 * Checks time formatting, calendar conversion, server-corrected time and weekday arithmetic. Times
 * are counted in seconds from 1 January 2015. The pure functions are tested directly, while those
 * that read the current time use a fixture that installs a hand-set clock. Clock and server offset
 * are static state in TimeUtils, so the fixture sets them before each of its tests and resets them
 * afterwards.
 */
#include "core/utils/TimeUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Kestrel::Core::Runtime::Utils;
using namespace std::chrono;

namespace {

// Time stands still until a test assigns now, so readings taken one after another agree exactly.
class FixedClock : public IDeviceClock {
public:
    DateTime Now() const override { return now; }
    DateTime now{};
};

// Builds the value from local calendar fields without any time zone conversion, so the expected
// results do not depend on the machine's zone.
DateTime At(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime{local_days{year{y} / mo / d}} + hours{h} + minutes{mi} + seconds{s} + milliseconds{ms};
}

const DateTime kEpoch = At(2015, 1, 1);

struct TimeUtilsTest : ::testing::Test {
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
    // The order matters: Setup measures the server's seconds against the installed clock, so the
    // clock must already read the epoch for Setup(0) to mean an offset of zero.
    void SetUp() override {
        TimeUtils::SetDeviceClock(clock);
        clock->now = kEpoch;
        TimeUtils::Setup(0);  // no server offset
    }
    // The offset is cleared while the fixed clock is still installed; after the clock is released,
    // Setup(0) would be measured against another time.
    void TearDown() override {
        clock->now = kEpoch;
        TimeUtils::Setup(0);
        TimeUtils::SetDeviceClock(nullptr);
    }
};

// At most two units are shown: the largest one and the next that is not zero. So 7384 s, which is
// 2 h 3 min 4 s, loses its seconds, while 3601 s skips the empty minutes and shows 1h:1s. Zero and
// negative input both give 0s.
TEST(TimeUtilsFormatTime, ExamplesTable) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {-5, "0s"},      {0, "0s"},        {45, "45s"},      {60, "1m "},       {61, "1m 1s"},
        {184, "3m 4s"},  {3600, "1h:"},    {3601, "1h:1s"},  {3661, "1h:1m"},   {7384, "2h:3m"},
        {86400, "1d:"},  {86401, "1d:1s"}, {86460, "1d:1m"}, {93784, "1d:2h"},
        // Days are unbounded; the builder must hold the longest count without breaking.
        {INT64_MAX, "106751991167300d:15h"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeUtils::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(TimeUtilsNames, DayOfWeekNamesAndOutOfRange) {
    const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int d = 0; d < 7; ++d) EXPECT_EQ(TimeUtils::GetDayOfWeekName(d), names[d]);
    // The extreme values make sure the range check comes before any indexing and covers both ends.
    for (int d : {7, -1, INT32_MIN, INT32_MAX}) EXPECT_EQ(TimeUtils::GetDayOfWeekName(d), "") << d;
}

TEST(TimeUtilsNames, PatternsAndTheirUse) {
    EXPECT_EQ(TimeUtils::GetDateTimeFormat(), "dd/MMM/yyyy HH:mm:ss");
    // The 900 ms are dropped, not rounded up to second 10.
    EXPECT_EQ(TimeUtils::FormatDateTime(At(2015, 3, 5, 7, 4, 9, 900), TimeUtils::GetDateTimeFormat()),
              "05/Mar/2015 07:04:09");
    EXPECT_EQ(TimeUtils::FormatDateTime(At(2024, 12, 31, 23, 59, 59), TimeUtils::dateFormat), "31/Dec/2024");
    // The year is padded to four digits.
    EXPECT_EQ(TimeUtils::FormatDateTime(At(999, 1, 1), "yyyy-dd"), "0999-01");
}

TEST(TimeUtilsConversion, EpochSecondsTruncateTowardZero) {
    EXPECT_EQ(TimeUtils::ConvertToDateTime(0), kEpoch);
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(kEpoch), 0u);
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(kEpoch + milliseconds{1900}), 1u);
    // -1.9 s becomes -1; rounding down would give -2.
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(kEpoch - milliseconds{1900}), -1);
    // Before the epoch the unsigned form is the two's-complement pattern.
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecond(kEpoch - seconds{5}), UINT64_MAX - 4);
    EXPECT_EQ(TimeUtils::ConvertToTimeInSecondLong(At(2014, 12, 31)), -86400);
    EXPECT_EQ(TimeUtils::ConvertToDateTime(-86400), At(2014, 12, 31));
    // The ten years from 2015 to 2025 hold three leap days, in 2016, 2020 and 2024.
    EXPECT_EQ(TimeUtils::ConvertToDateTimeLong(int64_t{10} * 365 * 86400 + 3 * 86400), At(2025, 1, 1));
}

TEST(TimeUtilsConversion, DateTimesOutsideTheCalendarThrowInsteadOfOverflowing) {
    EXPECT_THROW(TimeUtils::ConvertToDateTimeLong(INT64_MAX), std::out_of_range);
    EXPECT_THROW(TimeUtils::ConvertToDateTimeLong(INT64_MIN), std::out_of_range);
    // The whole 32-bit range spans about 68 years on either side of 2015, well inside the
    // calendar.
    EXPECT_NO_THROW(TimeUtils::ConvertToDateTime(INT32_MAX));
    EXPECT_NO_THROW(TimeUtils::ConvertToDateTime(INT32_MIN));
}

TEST_F(TimeUtilsTest, CurrentTimeFollowsTheInjectedClockAndTheServerOffset) {
    clock->now = At(2015, 1, 2, 0, 0, 10, 750);  // 86410.75 s after the epoch
    EXPECT_EQ(TimeUtils::GetCurrentTimeInSecond(), 86410);
    EXPECT_EQ(TimeUtils::GetCurrentTimeInMilisecond(), 86410750);
    EXPECT_EQ(TimeUtils::GetCurrentDateTime(), clock->now);

    // The argument is the server's present time, not a difference. The offset is taken in whole
    // seconds, so the device's 750 ms survive in the corrected time.
    TimeUtils::Setup(86410 + 3000000);  // the server is about 35 days ahead
    EXPECT_EQ(TimeUtils::GetCurrentTimeInSecond(), 86410 + 3000000);
    // 3,000,000 s is 3e9 ms: more than a 32-bit product could hold.
    EXPECT_EQ(TimeUtils::GetCurrentTimeInMilisecond(), 86410750 + int64_t{3000000000});
    EXPECT_EQ(TimeUtils::GetCurrentDateTime(), clock->now + seconds{3000000});

    // A second call replaces the offset. It is measured from the device clock, 86410, and not from
    // the corrected time, so the result is 100 s behind.
    TimeUtils::Setup(86410 - 100);  // and now behind
    EXPECT_EQ(TimeUtils::GetCurrentTimeInSecond(), 86310);
    EXPECT_EQ(TimeUtils::GetCurrentDateTime(), clock->now - seconds{100});
}

TEST_F(TimeUtilsTest, MidnightsOfTheCorrectedDay) {
    clock->now = At(2015, 1, 2, 23, 30);
    EXPECT_EQ(TimeUtils::GetTodayMidnightTimeInSecond(), 86400u);
    // The current time is read before the new offset applies: 23:30 on 2 January plus an hour is
    // 00:30 on 3 January, whose midnight is two days after the epoch.
    TimeUtils::Setup(TimeUtils::GetCurrentTimeInSecond() + 3600);  // the server is past midnight
    EXPECT_EQ(TimeUtils::GetTodayMidnightTimeInSecond(), 2u * 86400);
    EXPECT_EQ(TimeUtils::GetMidnightTimeOfDate(At(2015, 1, 1, 12)), 0u);
    // Before the epoch midnight is the earlier day's start, not the one nearer the epoch.
    EXPECT_EQ(TimeUtils::GetMidnightTimeOfDate(At(2014, 12, 31, 12)), static_cast<uint64_t>(-86400));
}

// 2024-05-15 is a Wednesday, 2024-05-19 a Sunday.
TEST(TimeUtilsWeekdays, NextDayOfWeekIsStrictlyLater) {
    // The time of day is kept, and asking for the day it already is gives 7 days, not 0.
    const DateTime wednesday = At(2024, 5, 15, 13, 45, 7);
    const struct {
        DayOfWeek ask;
        int days;
    } cases[] = {
        {DayOfWeek::Wednesday, 7}, {DayOfWeek::Thursday, 1}, {DayOfWeek::Monday, 5},
        {DayOfWeek::Sunday, 4},    {DayOfWeek::Saturday, 3}, {DayOfWeek::Tuesday, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeUtils::NextDayOfWeek(wednesday, c.ask), wednesday + days{c.days}) << static_cast<int>(c.ask);
}

TEST(TimeUtilsWeekdays, ThisNextAndPreviousWeekDay) {
    const DateTime sunday = At(2024, 5, 19, 15, 30);
    const DateTime wednesday = At(2024, 5, 15, 8);
    // The shifts equal the asked day's number less the date's, where Sunday is 0 when asked for
    // but 7 as the date itself. Monday from a Sunday is 1 - 7 = -6, and Sunday from a Sunday is 0
    // - 7 = -7.
    EXPECT_EQ(TimeUtils::GetThisWeekDay(sunday, DayOfWeek::Monday), sunday - days{6});
    EXPECT_EQ(TimeUtils::GetThisWeekDay(sunday, DayOfWeek::Sunday), sunday - days{7});
    EXPECT_EQ(TimeUtils::GetThisWeekDay(wednesday, DayOfWeek::Monday), wednesday - days{2});
    EXPECT_EQ(TimeUtils::GetThisWeekDay(wednesday, DayOfWeek::Saturday), wednesday + days{3});
    EXPECT_EQ(TimeUtils::GetThisWeekDay(wednesday, DayOfWeek::Sunday), wednesday - days{3});
    // Friday of the same week is 2 days on, so the next week's is 2 + 7 = 9 and the previous one's
    // 2 - 7 = -5.
    EXPECT_EQ(TimeUtils::GetNextWeekDay(wednesday, DayOfWeek::Friday), wednesday + days{9});
    EXPECT_EQ(TimeUtils::GetPreviousWeekDay(wednesday, DayOfWeek::Friday), wednesday - days{5});
}

TEST(TimeUtilsWeekdays, StartOfWeekIsThatDaysMidnight) {
    const DateTime sunday = At(2024, 5, 19, 15, 30);
    EXPECT_EQ(TimeUtils::StartOfWeek(sunday, DayOfWeek::Monday), At(2024, 5, 13));
    // When the date already falls on the starting day the result is that same day, unlike
    // GetThisWeekDay, which goes back a week here.
    EXPECT_EQ(TimeUtils::StartOfWeek(sunday, DayOfWeek::Sunday), At(2024, 5, 19));
    EXPECT_EQ(TimeUtils::StartOfWeek(At(2024, 5, 15, 8), DayOfWeek::Thursday), At(2024, 5, 9));
    // Weekdays of days before 1970 (negative day counts) come out right too.
    EXPECT_EQ(TimeUtils::StartOfWeek(At(1969, 12, 31, 1), DayOfWeek::Monday), At(1969, 12, 29));
}

}  // namespace
