#include "schedule/periods.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "schedule/sun_times.h"

namespace {

struct Change {
    std::int64_t at;
    Period begins;
    int date;  // which of the dates in view gave it
};

// A local date the sun never sets or never rises on: one period from its
// local midnight to the next.
struct PolarDate {
    std::int64_t from, to;
    Period allDay;
    int date;
};

// The UTC instant of minutes after 00:00 UTC of a date.
std::int64_t utcAt(CivilDate date, double minutes) {
    return daysFromCivil(date) * millisecondsPerDay + std::llround(minutes * millisecondsPerMinute);
}

std::int64_t localMidnight(CivilDate date) {
    return utcOfLocalTime(atMinute(date, 0));
}

void addChangesOf(const ScheduleSettings& settings, CivilDate date, int index, std::vector<Change>& changes,
                  std::vector<PolarDate>& polarDates) {
    std::optional<SunDay> sun;
    if (usesSun(settings) && settings.latitude && settings.longitude) {
        sun = sunDay(date, *settings.latitude, *settings.longitude);
        if (sun->kind != SunDayKind::risesAndSets) {
            const Period allDay = sun->kind == SunDayKind::neverSets ? Period::day : Period::night;
            polarDates.push_back({localMidnight(date), localMidnight(addDays(date, 1)), allDay, index});
            return;
        }
    }
    auto instantOf = [&](const BoundaryTime& boundary, bool evening) -> std::optional<std::int64_t> {
        if (!boundary.atSun) return utcOfLocalTime(atMinute(date, boundary.minuteOfDay));
        if (!sun) return std::nullopt;
        return utcAt(date, evening ? sun->sunsetMinutes : sun->sunriseMinutes);
    };
    if (std::optional<std::int64_t> at = instantOf(settings.nightStarts, true)) changes.push_back({*at, Period::night, index});
    if (std::optional<std::int64_t> at = instantOf(settings.normalReturns, false)) changes.push_back({*at, Period::day, index});
}

// A polar date is its one period through. Near the edge of the midnight sun
// the sun sets around solar midnight, which in zones ahead of solar time
// (Central European summer time in northern Norway) falls after local
// midnight: the last sunset before the midnight sun lands on its first date.
// Such an event of a neighbouring date may not start the other period inside
// a polar date, and the polar date's own change comes after every event of
// the dates before it, so none of theirs can follow and undo it.
void settlePolarDates(std::vector<Change>& changes, const std::vector<PolarDate>& polarDates) {
    for (const PolarDate& polar : polarDates) {
        std::erase_if(changes, [&](const Change& change) {
            return change.at >= polar.from && change.at < polar.to && change.begins != polar.allDay;
        });
    }
    for (const PolarDate& polar : polarDates) {
        std::int64_t from = polar.from;
        for (const Change& change : changes) {
            if (change.date < polar.date && change.at < polar.to) from = std::max(from, change.at);
        }
        changes.push_back({from, polar.allDay, polar.date});
    }
}

}  // namespace

PeriodAt periodAt(const ScheduleSettings& settings, std::int64_t utcMilliseconds) {
    if (settings.nightStarts == settings.normalReturns && !settings.nightStarts.atSun) return {};
    const CivilDate today = dateOf(localTimeOf(utcMilliseconds));
    // Two days either side cover any zone offset and a polar stretch's edge.
    std::vector<Change> changes;
    std::vector<PolarDate> polarDates;
    for (int day = -2; day <= 2; ++day) addChangesOf(settings, addDays(today, day), day, changes, polarDates);
    settlePolarDates(changes, polarDates);
    // At the same instant the later date's change is the one in force.
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.at != b.at ? a.at < b.at : a.date < b.date; });

    // The first change in view only tells which period runs from there: what
    // came before it is out of view, so it is no boundary. A polar stretch
    // thus has none until its real end comes into view.
    std::vector<Change> runs;
    for (const Change& change : changes) {
        if (!runs.empty() && runs.back().at == change.at) runs.pop_back();
        if (runs.empty() || runs.back().begins != change.begins) runs.push_back(change);
    }
    PeriodAt result;
    if (runs.empty()) return result;
    std::size_t current = runs.size();  // the last run begun by now
    for (std::size_t i = 0; i < runs.size() && runs[i].at <= utcMilliseconds; ++i) current = i;
    if (current == runs.size()) {
        // Before every change in view: the period is the one the first ends.
        result.period = runs.front().begins == Period::night ? Period::day : Period::night;
        result.next = runs.front().at;
        return result;
    }
    result.period = runs[current].begins;
    if (current > 0) result.since = runs[current].at;
    if (current + 1 < runs.size()) result.next = runs[current + 1].at;
    return result;
}
