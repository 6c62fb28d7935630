// The schedule's arithmetic: sun times against published tables, which period
// a local time falls in (across midnight, on both daylight-saving days, at
// the poles), and the steps of a fade.
#include <gtest/gtest.h>

#include <cmath>

#include "schedule/fade.h"
#include "schedule/periods.h"
#include "schedule/sun_times.h"
#include "tests/fake/fake.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr std::int64_t minute = 60'000;
constexpr std::int64_t hour = 60 * minute;

// Minutes after local midnight of an event given in minutes after 00:00 UTC.
double localMinutes(double utcMinutes, double zoneHours) {
    return std::fmod(utcMinutes + zoneHours * 60 + 2880, 1440.0);
}

double clockMinutes(int h, int m, int s = 0) {
    return h * 60 + m + s / 60.0;
}

struct PublishedSunTimes {
    const char* place;
    CivilDate date;
    double latitude, longitude, zoneHours;
    double sunrise, sunset;  // local clock minutes
};

void PrintTo(const PublishedSunTimes& row, std::ostream* out) {
    *out << row.place << " " << row.date.year << "-" << row.date.month << "-" << row.date.day;
}

class SunTimes : public ::testing::TestWithParam<PublishedSunTimes> {};

// Published sunrise and sunset (the upper edge with refraction), local time:
// - Beijing 2026-07-01: the daily table of vercalendario.info for Beijing, July 2026;
// - Beijing 2007-12-22: Xinhua, 2007-12-21, figures of the Jiangsu Astronomical Society;
// - Shanghai 2022-12-27: a list of city sunrise and sunset times for December 2022;
// - Harbin 2025-12-21: Xinhua's graphic for the winter solstice of 2025;
// - Tromsø (69.5 N, 19.0 E, UTC+1), 2014: the U.S. Naval Observatory's
//   "Sun and Moon Data for One Day", which also gives the sun up without a
//   break from 18 May to 25 July.
// Each within two minutes, the tolerance NOAA states for its own calculator.
TEST_P(SunTimes, MatchPublishedTablesWithinTwoMinutes) {
    const PublishedSunTimes& row = GetParam();
    const SunDay sun = sunDay(row.date, row.latitude, row.longitude);
    ASSERT_EQ(sun.kind, SunDayKind::risesAndSets);
    EXPECT_NEAR(localMinutes(sun.sunriseMinutes, row.zoneHours), row.sunrise, 2.0);
    EXPECT_NEAR(localMinutes(sun.sunsetMinutes, row.zoneHours), row.sunset, 2.0);
}

INSTANTIATE_TEST_SUITE_P(, SunTimes, ::testing::Values(
    PublishedSunTimes{"Beijing", {2026, 7, 1}, 39.9042, 116.4074, 8, clockMinutes(4, 49, 23), clockMinutes(19, 46, 55)},
    PublishedSunTimes{"Beijing", {2007, 12, 22}, 39.9042, 116.4074, 8, clockMinutes(7, 33), clockMinutes(16, 53)},
    PublishedSunTimes{"Shanghai", {2022, 12, 27}, 31.2304, 121.4737, 8, clockMinutes(6, 51), clockMinutes(16, 58)},
    PublishedSunTimes{"Harbin", {2025, 12, 21}, 45.8038, 126.5350, 8, clockMinutes(7, 11), clockMinutes(15, 51)},
    PublishedSunTimes{"Tromso", {2014, 4, 1}, 69.5, 19.0, 1, clockMinutes(4, 50), clockMinutes(18, 49)},
    PublishedSunTimes{"Tromso", {2014, 4, 30}, 69.5, 19.0, 1, clockMinutes(2, 29), clockMinutes(20, 58)},
    PublishedSunTimes{"Tromso", {2014, 7, 25}, 69.5, 19.0, 1, clockMinutes(23, 50), clockMinutes(23, 20)}));

// Ürümqi: no published table was at hand, so the reference is an independent
// method, the U.S. Naval Observatory's sunrise/sunset algorithm from the
// "Almanac for Computers" (1990), coded here from its published steps.
double almanacEvent(CivilDate date, double latitude, double longitude, bool rising) {
    auto sinD = [](double d) { return std::sin(d * pi / 180); };
    auto cosD = [](double d) { return std::cos(d * pi / 180); };
    const int n1 = 275 * date.month / 9;
    const int n2 = (date.month + 9) / 12;
    const int n3 = 1 + (date.year - 4 * (date.year / 4) + 2) / 3;
    const int dayOfYear = n1 - n2 * n3 + date.day - 30;
    const double lngHour = longitude / 15;
    const double t = dayOfYear + ((rising ? 6 : 18) - lngHour) / 24;
    const double m = 0.9856 * t - 3.289;
    double l = std::fmod(m + 1.916 * sinD(m) + 0.020 * sinD(2 * m) + 282.634 + 720, 360.0);
    double ra = std::fmod(std::atan(0.91764 * std::tan(l * pi / 180)) * 180 / pi + 720, 360.0);
    ra += std::floor(l / 90) * 90 - std::floor(ra / 90) * 90;
    ra /= 15;
    const double sinDec = 0.39782 * sinD(l);
    const double cosDec = std::cos(std::asin(sinDec));
    const double cosH = (cosD(90.833) - sinDec * sinD(latitude)) / (cosDec * cosD(latitude));
    double h = std::acos(cosH) * 180 / pi;
    if (rising) h = 360 - h;
    h /= 15;
    const double localMean = h + ra - 0.06571 * t - 6.622;
    return std::fmod((localMean - lngHour) * 60 + 2880, 1440.0);  // UTC minutes of the day
}

TEST(SunTimesUrumqi, AgreeWithTheAlmanacForComputersWithinTwoMinutes) {
    const double latitude = 43.8256, longitude = 87.6168;
    for (CivilDate date : {CivilDate{2024, 3, 20}, CivilDate{2024, 6, 21}, CivilDate{2024, 9, 22}, CivilDate{2024, 12, 21}}) {
        const SunDay sun = sunDay(date, latitude, longitude);
        ASSERT_EQ(sun.kind, SunDayKind::risesAndSets);
        EXPECT_NEAR(localMinutes(sun.sunriseMinutes, 8), localMinutes(almanacEvent(date, latitude, longitude, true), 8), 2.0)
            << date.month << "-" << date.day;
        EXPECT_NEAR(localMinutes(sun.sunsetMinutes, 8), localMinutes(almanacEvent(date, latitude, longitude, false), 8), 2.0)
            << date.month << "-" << date.day;
    }
}

TEST(SunTimesPolar, MidnightSunAndPolarNightNorthOfTheArcticCircle) {
    EXPECT_EQ(sunDay({2014, 6, 21}, 69.5, 19.0).kind, SunDayKind::neverSets);
    EXPECT_EQ(sunDay({2014, 7, 1}, 69.5, 19.0).kind, SunDayKind::neverSets);
    EXPECT_EQ(sunDay({2014, 12, 21}, 69.5, 19.0).kind, SunDayKind::neverRises);
    EXPECT_EQ(sunDay({2014, 12, 21}, -69.5, 19.0).kind, SunDayKind::neverSets);  // the other hemisphere
    EXPECT_EQ(sunDay({2014, 12, 21}, 45.8, 126.5).kind, SunDayKind::risesAndSets);
}

// Periods.

ScheduleSettings clockSchedule(int nightHour, int nightMinute, int dayHour, int dayMinute) {
    ScheduleSettings settings;
    settings.enabled = true;
    settings.nightStarts = {false, nightHour * 60 + nightMinute};
    settings.normalReturns = {false, dayHour * 60 + dayMinute};
    return settings;
}

LocalTime at(int year, int month, int day, int h, int m, int s = 0) {
    return {year, month, day, h, m, s};
}

class Periods : public ::testing::Test {
protected:
    void SetUp() override { resetFake(); }
    static std::int64_t utc(const LocalTime& local) { return utcOfLocalTime(local); }
};

TEST_F(Periods, ANightAcrossMidnight) {
    const ScheduleSettings settings = clockSchedule(22, 0, 6, 30);
    struct Case {
        LocalTime time;
        Period period;
        LocalTime next;
    };
    const Case cases[] = {
        {at(2024, 6, 10, 21, 59, 59), Period::day, at(2024, 6, 10, 22, 0)},
        {at(2024, 6, 10, 22, 0), Period::night, at(2024, 6, 11, 6, 30)},
        {at(2024, 6, 10, 23, 59, 59), Period::night, at(2024, 6, 11, 6, 30)},
        {at(2024, 6, 11, 0, 0), Period::night, at(2024, 6, 11, 6, 30)},
        {at(2024, 6, 11, 6, 29), Period::night, at(2024, 6, 11, 6, 30)},
        {at(2024, 6, 11, 6, 30), Period::day, at(2024, 6, 11, 22, 0)},
        {at(2024, 12, 31, 23, 0), Period::night, at(2025, 1, 1, 6, 30)},  // across the year too
    };
    for (const Case& c : cases) {
        const PeriodAt found = periodAt(settings, utc(c.time));
        EXPECT_EQ(found.period, c.period) << c.time.hour << ":" << c.time.minute;
        ASSERT_TRUE(found.next);
        EXPECT_EQ(localTimeOf(*found.next), c.next) << c.time.hour << ":" << c.time.minute;
    }
}

TEST_F(Periods, ANightWithinOneDayAndEqualTimesThatLeaveNoNight) {
    const ScheduleSettings evening = clockSchedule(1, 0, 5, 0);
    EXPECT_EQ(periodAt(evening, utc(at(2024, 6, 10, 0, 59))).period, Period::day);
    EXPECT_EQ(periodAt(evening, utc(at(2024, 6, 10, 3, 0))).period, Period::night);
    EXPECT_EQ(periodAt(evening, utc(at(2024, 6, 10, 5, 0))).period, Period::day);

    const PeriodAt none = periodAt(clockSchedule(22, 0, 22, 0), utc(at(2024, 6, 10, 23, 0)));
    EXPECT_EQ(none.period, Period::day);
    EXPECT_FALSE(none.next);
}

// Europe/Berlin: daylight saving from 2024-03-31 02:00 to 2024-10-27 03:00.
TEST_F(Periods, BothDaylightSavingDaysFollowTheLocalClock) {
    fake.timeZone = centralEuropeanTime();
    const ScheduleSettings settings = clockSchedule(22, 0, 6, 0);

    const PeriodAt spring = periodAt(settings, utc(at(2024, 3, 31, 1, 30)));
    EXPECT_EQ(spring.period, Period::night);
    ASSERT_TRUE(spring.since && spring.next);
    EXPECT_EQ(*spring.next, 1'711'857'600'000);  // 2024-03-31 04:00 UTC = 06:00 summer time
    EXPECT_EQ(*spring.next - *spring.since, 7 * hour);  // the clock skipped an hour
    EXPECT_EQ(localTimeOf(*spring.next), at(2024, 3, 31, 6, 0));
    EXPECT_EQ(periodAt(settings, utc(at(2024, 3, 31, 3, 30))).period, Period::night);  // just after the skip

    const PeriodAt autumn = periodAt(settings, utc(at(2024, 10, 27, 2, 30)));
    EXPECT_EQ(autumn.period, Period::night);
    ASSERT_TRUE(autumn.since && autumn.next);
    EXPECT_EQ(*autumn.next, 1'730'005'200'000);  // 2024-10-27 05:00 UTC = 06:00 winter time
    EXPECT_EQ(*autumn.next - *autumn.since, 9 * hour);  // the clock went back an hour

    // A boundary the clock skips comes when the clock has passed it; one it
    // shows twice comes the first time.
    const ScheduleSettings skipped = clockSchedule(22, 0, 2, 30);
    EXPECT_EQ(periodAt(skipped, utc(at(2024, 3, 31, 1, 59))).next, 1'711'848'600'000);  // 01:30 UTC = 03:30 summer time
    EXPECT_EQ(periodAt(skipped, utc(at(2024, 10, 27, 1, 0))).next, 1'729'989'000'000);   // 00:30 UTC, the first 02:30
}

TEST_F(Periods, SunsetAndSunriseOfThePlace) {
    ScheduleSettings settings;
    settings.enabled = true;
    settings.nightStarts = {true, 0};
    settings.normalReturns = {true, 0};
    settings.latitude = 39.9042;
    settings.longitude = 116.4074;
    const PeriodAt evening = periodAt(settings, utc(at(2026, 7, 1, 19, 45)));
    EXPECT_EQ(evening.period, Period::day);
    ASSERT_TRUE(evening.next);
    EXPECT_NEAR(static_cast<double>(*evening.next - utc(at(2026, 7, 1, 19, 46, 55))), 0, 2 * minute);
    const PeriodAt night = periodAt(settings, utc(at(2026, 7, 1, 23, 0)));
    EXPECT_EQ(night.period, Period::night);
    ASSERT_TRUE(night.next);
    EXPECT_EQ(localTimeOf(*night.next).day, 2);
    EXPECT_EQ(localTimeOf(*night.next).hour, 4);
}

TEST_F(Periods, PolarDayIsDayAllThroughAndPolarNightIsNight) {
    fake.timeZone = centralEuropeanTime();
    ScheduleSettings settings;
    settings.enabled = true;
    settings.nightStarts = {true, 0};
    settings.normalReturns = {false, 7 * 60};  // a sun boundary is enough for the polar rule
    settings.latitude = 69.65;
    settings.longitude = 18.96;
    for (int h : {0, 3, 12, 23}) {
        EXPECT_EQ(periodAt(settings, utc(at(2024, 6, 21, h, 30))).period, Period::day) << h;
        EXPECT_FALSE(periodAt(settings, utc(at(2024, 6, 21, h, 30))).next) << "nothing changes for days";
        EXPECT_EQ(periodAt(settings, utc(at(2024, 12, 21, h, 30))).period, Period::night) << h;
    }
}

// Where the zone runs ahead of solar time, the sunsets around the midnight
// sun fall after local midnight, so the last sunset before it lands on the
// first date the sun does not set:
// - Tromsø (69.65 N, 18.96 E) in Central European summer time: solar midnight
//   near 00:44; 2024-05-17's sunset at 00:40 on 05-18; the first sunset after
//   the midnight sun at 00:23 on 07-26;
// - McMurdo Station (77.85 S, 166.67 E) in New Zealand summer time (+13):
//   2024-10-22's sunset at 01:37 on 10-23.
struct MidnightSun {
    const char* place;
    double latitude, longitude;
    FakeTimeZone zone;
    CivilDate firstDate;
    LocalTime firstSunsetAfter;  // within two minutes
};

void PrintTo(const MidnightSun& row, std::ostream* out) {
    *out << row.place;
}

FakeTimeZone newZealandSummerTime() {
    FakeTimeZone zone;
    zone.standardOffsetMinutes = 13 * 60;
    return zone;
}

class MidnightSunEdge : public Periods, public ::testing::WithParamInterface<MidnightSun> {};

TEST_P(MidnightSunEdge, TheFirstDateIsDayFromItsMidnightToTheFirstSunsetAfter) {
    const MidnightSun& row = GetParam();
    fake.timeZone = row.zone;
    ScheduleSettings settings;
    settings.enabled = true;
    settings.nightStarts = {true, 0};
    settings.normalReturns = {true, 0};
    settings.latitude = row.latitude;
    settings.longitude = row.longitude;
    ASSERT_EQ(sunDay(row.firstDate, row.latitude, row.longitude).kind, SunDayKind::neverSets);

    // Every 10 minutes of the first date and the next: day, and nothing ahead.
    const std::int64_t midnight = utc(atMinute(row.firstDate, 0));
    for (std::int64_t t = midnight; t < midnight + 48 * hour; t += 10 * minute) {
        const PeriodAt found = periodAt(settings, t);
        EXPECT_EQ(found.period, Period::day) << (t - midnight) / minute << " minutes after midnight";
        EXPECT_FALSE(found.next) << (t - midnight) / minute << " minutes after midnight";
    }
    // Once it is in view, the end is the first sunset after the midnight sun.
    const std::int64_t sunset = utc(row.firstSunsetAfter);
    const PeriodAt before = periodAt(settings, sunset - 36 * hour);
    EXPECT_EQ(before.period, Period::day);
    ASSERT_TRUE(before.next);
    EXPECT_NEAR(static_cast<double>(*before.next - sunset), 0, 2 * minute);
    EXPECT_EQ(periodAt(settings, *before.next).period, Period::night);
}

INSTANTIATE_TEST_SUITE_P(, MidnightSunEdge, ::testing::Values(
    MidnightSun{"Tromso", 69.65, 18.96, centralEuropeanTime(), {2024, 5, 18}, at(2024, 7, 26, 0, 23)},
    MidnightSun{"McMurdo", -77.85, 166.67, newZealandSummerTime(), {2024, 10, 23}, at(2025, 2, 20, 1, 21)}),
    [](const auto& info) { return std::string(info.param.place); });

// Fades.

TEST(Fade, NightInOneSliderStepAtATimeEvenlyOverTheFade) {
    const std::int64_t start = 1'000'000;
    const FadePlan fade{100, 70, start, 20 * minute};
    EXPECT_EQ(fadePosition(fade, start - 1), 100);
    EXPECT_EQ(fadePosition(fade, start), 100);

    std::vector<std::int64_t> steps;
    std::vector<int> positions;
    std::int64_t now = start;
    while (std::optional<std::int64_t> next = nextFadeStep(fade, now)) {
        ASSERT_GT(*next, now);
        now = *next;
        steps.push_back(now);
        positions.push_back(fadePosition(fade, now));
    }
    ASSERT_EQ(steps.size(), 30u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i] - start, static_cast<std::int64_t>(i + 1) * 40'000) << i;
        EXPECT_EQ(positions[i], 99 - static_cast<int>(i)) << i;
    }
    EXPECT_EQ(fadePosition(fade, start + 20 * minute), 70);
    EXPECT_EQ(fadePosition(fade, start + 5 * hour), 70);
    EXPECT_EQ(fadePosition(fade, start + 20 * minute - 1), 71);
}

TEST(Fade, NeverMoreThanOneStepASecondAndAZeroFadeJumps) {
    const FadePlan quick{200, 70, 0, minute};  // 130 steps in a minute
    std::int64_t now = 0;
    int ticks = 0;
    int last = 200;
    while (std::optional<std::int64_t> next = nextFadeStep(quick, now)) {
        EXPECT_GE(*next - now, 1000);
        now = *next;
        const int position = fadePosition(quick, now);
        EXPECT_LT(position, last);
        last = position;
        ++ticks;
    }
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(last, 70);

    const FadePlan jump{70, 100, 5000, 0};
    EXPECT_EQ(fadePosition(jump, 4999), 70);
    EXPECT_EQ(fadePosition(jump, 5000), 100);
    EXPECT_FALSE(nextFadeStep(jump, 5000));
}

}  // namespace
