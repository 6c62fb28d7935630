#include "engine/shown_ramp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/colour_temperature.h"
#include "engine/transform.h"

namespace {

// Beyond +-100 the entries stop at the ends: a hand-edited offset shows as one of these.
constexpr int strongestOffset = 100;

bool rowsMatch(const GammaRamp& a, const GammaRamp& b, int row) {
    for (int i = row * rampRowLength; i < (row + 1) * rampRowLength; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > rampTolerance) return false;
    }
    return true;
}

// The two forms a display may have taken the program's ramp in.
enum class Form {
    asWritten,   // the ramp as the program computes it
    withinBand,  // what a display that refused it outside the band got instead
};

// The ramp a form warms: the original under an offset, moved into the band for
// a display that refuses ramps outside it.
GammaRamp rampBeforeWarming(const GammaRamp& original, int offset, Form form) {
    const GammaRamp ramp = computeRamp(original, {offset, offset, offset});
    return form == Form::withinBand ? nearestAcceptedRamp(ramp) : ramp;
}

GammaRamp warmedInForm(const GammaRamp& ramp, ChannelFactors factors, Form form) {
    return form == Form::withinBand ? warmedRampWithinBand(ramp, factors) : warmedRamp(ramp, factors);
}

// Colour temperature factors f with low <= f < high.
struct FactorSpan {
    double low = 0.0, high = 0.0;
};

// A row's offset and the temperature factors under which it may show.
struct RowCandidate {
    int offset;
    FactorSpan factors;
};

// The factors of at most 1 that bring the row, times the factor and
// truncated, within one 8-bit step of what shows; none when no factor does. A
// hair wider than exact: a temperature found in it is checked entry by entry.
std::optional<FactorSpan> factorsBringing(const GammaRamp& ramp, const GammaRamp& shown, int row) {
    constexpr double slack = 1e-9;
    FactorSpan span{0.0, std::nextafter(1.0, 2.0)};
    for (int i = row * rampRowLength; i < (row + 1) * rampRowLength; ++i) {
        const double entry = ramp[static_cast<std::size_t>(i)];
        const int seen = shown[static_cast<std::size_t>(i)];
        if (entry == 0.0) {
            if (seen > rampTolerance) return std::nullopt;  // warmed it stays 0
            continue;
        }
        // trunc(entry * f) is within a step of what shows exactly when entry * f
        // lies in [seen - step, seen + step + 1).
        span.low = std::max(span.low, (seen - rampTolerance) / entry * (1.0 - slack));
        span.high = std::min(span.high, (seen + rampTolerance + 1) / entry * (1.0 + slack));
        if (span.low >= span.high) return std::nullopt;
    }
    return span;
}

// The temperature factors under which the row of the ramp shows in the form.
// Within the band a factor below the warmest the band allows the row is
// written as that one, so all of them show alike.
std::optional<FactorSpan> temperatureFactorsShowing(const GammaRamp& ramp, const GammaRamp& shown, int row, Form form) {
    const std::optional<FactorSpan> span = factorsBringing(ramp, shown, row);
    if (!span || form == Form::asWritten) return span;
    const double warmest = warmestFactorWithinBand(ramp, row);
    if (warmest >= span->high) return std::nullopt;
    if (warmest >= span->low) return FactorSpan{0.0, span->high};
    return span;
}

double factorOfRow(ChannelFactors factors, int row) {
    return row == 1 ? factors.green : factors.blue;
}

// Whether the row shows under one of the candidates at this temperature,
// checked entry by entry with the program's own arithmetic.
bool rowShowsAt(const GammaRamp& original, const GammaRamp& shown, int row, Form form, ChannelFactors factors,
                const std::vector<RowCandidate>& candidates) {
    const double factor = factorOfRow(factors, row);
    for (const RowCandidate& candidate : candidates) {
        if (factor < candidate.factors.low || factor >= candidate.factors.high) continue;
        const GammaRamp warmed = warmedInForm(rampBeforeWarming(original, candidate.offset, form), factors, form);
        if (rowsMatch(warmed, shown, row)) return true;
    }
    return false;
}

// The lowest temperature whose factor of the row is at least this one;
// past the neutral end when none is. The factors never fall as the
// temperature rises.
int lowestTemperatureReaching(double factor, int row) {
    int low = warmestColourTemperature, high = neutralColourTemperature + 1;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (factorOfRow(factorsForColourTemperature(middle), row) >= factor) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// The temperatures whose factor of the row lies in one of the candidates'
// spans, as one range from the lowest to past the highest.
std::pair<int, int> temperaturesWithin(const std::vector<RowCandidate>& candidates, int row) {
    double low = 1.0, high = 0.0;
    for (const RowCandidate& candidate : candidates) {
        low = std::min(low, candidate.factors.low);
        high = std::max(high, candidate.factors.high);
    }
    return {lowestTemperatureReaching(low, row), lowestTemperatureReaching(high, row)};
}

// Whether some colour temperature the program can set shows in both green
// and blue: their factors belong to one temperature.
bool oneTemperatureShows(const GammaRamp& original, const GammaRamp& shown, Form form,
                         const std::vector<RowCandidate>& green, const std::vector<RowCandidate>& blue) {
    // Only where both rows' spans reach: each temperature is worked out from
    // the blackbody, so the rest are not tried.
    const auto [greenFrom, greenTo] = temperaturesWithin(green, 1);
    const auto [blueFrom, blueTo] = temperaturesWithin(blue, 2);
    const int from = std::max(greenFrom, blueFrom), to = std::min(greenTo, blueTo);
    for (int kelvin = to - 1; kelvin >= from; --kelvin) {
        const ChannelFactors factors = factorsForColourTemperature(kelvin);
        if (rowShowsAt(original, shown, 1, form, factors, green) && rowShowsAt(original, shown, 2, form, factors, blue))
            return true;
    }
    return false;
}

}  // namespace

ShownRamp classifyShownRamp(const GammaRamp& recordedOriginal, const GammaRamp& shown) {
    if (rowsMatch(recordedOriginal, shown, 0) && rowsMatch(recordedOriginal, shown, 1) &&
        rowsMatch(recordedOriginal, shown, 2))
        return ShownRamp::original;
    for (Form form : {Form::asWritten, Form::withinBand}) {
        // Each row under each offset the program can apply: red must show as
        // it stands (no temperature touches it); green and blue gather the
        // temperature factors they may show under.
        bool redShows = false;
        std::vector<RowCandidate> green, blue;
        for (int offset = -strongestOffset; offset <= strongestOffset; ++offset) {
            const GammaRamp ramp = rampBeforeWarming(recordedOriginal, offset, form);
            redShows = redShows || rowsMatch(ramp, shown, 0);
            if (const std::optional<FactorSpan> span = temperatureFactorsShowing(ramp, shown, 1, form))
                green.push_back({offset, *span});
            if (const std::optional<FactorSpan> span = temperatureFactorsShowing(ramp, shown, 2, form))
                blue.push_back({offset, *span});
        }
        if (redShows && !green.empty() && !blue.empty() &&
            oneTemperatureShows(recordedOriginal, shown, form, green, blue))
            return ShownRamp::ownAdjustment;
    }
    return ShownRamp::foreign;
}

std::optional<std::size_t> ownLeftoverOf(const std::vector<const GammaRamp*>& originals, const GammaRamp& shown) {
    for (std::size_t i = 0; i < originals.size(); ++i) {
        if (classifyShownRamp(*originals[i], shown) == ShownRamp::ownAdjustment) return i;
    }
    return std::nullopt;
}

bool mayBeALeftover(const GammaRamp& shown) {
    return classifyShownRamp(linearRamp(), shown) == ShownRamp::ownAdjustment;
}
