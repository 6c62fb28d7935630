#pragma once
// Which period a moment falls in, and where the periods change: from the
// settings, the local dates around the moment and the system's time zone.
#include <cstdint>
#include <optional>

#include "schedule/schedule_settings.h"

enum class Period { day, night };

struct PeriodAt {
    Period period = Period::day;
    std::optional<std::int64_t> since;  // the boundary that began it (UTC ms); none: out of view (a polar
                                        // stretch), or no boundaries at all
    std::optional<std::int64_t> next;   // the boundary that ends it
};

// Each local date has the night's start and its end: at the set times, or at
// sunset and sunrise. A date on which the sun does not set is day all through,
// one on which it does not rise is night all through (from its local midnight
// to the next; a neighbouring date's sunset or sunrise falling on it changes
// nothing). Only a change of period counts as a boundary, and only dates two
// days either side are looked at. Equal set times leave no night.
PeriodAt periodAt(const ScheduleSettings& settings, std::int64_t utcMilliseconds);
