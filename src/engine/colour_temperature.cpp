#include "engine/colour_temperature.h"

#include <algorithm>
#include <cmath>

namespace {

// The white points are computed, not looked up: Planck's law integrated
// against the CIE 1931 2° colour-matching functions, then taken into linear
// sRGB. Any kelvin in the range comes out of the same few lines, and the only
// data is the CIE's own table, which anyone can check against the standard.
// (The best-known published table, Mitchell Charity's, steps 100 K, gives 4
// decimals and uses the Judd-Vos corrected functions; the unit tests compare
// against it.)

struct ColourMatch {
    double x, y, z;
};

constexpr int firstWavelength = 380;  // nm
constexpr int wavelengthStep = 5;     // nm

// CIE 1931 2° standard colorimetric observer, x̄ ȳ z̄ every 5 nm from 380 to
// 780 nm: CIE 015:2018 Colorimetry (4th ed.) and the CIE's data file of the
// 1931 2° colour-matching functions, of which these are every fifth row.
// Below 380 nm and above 780 nm the functions add less than 0.01 % to any sum.
constexpr ColourMatch cie1931[] = {
    {0.001368, 0.000039, 0.006450}, {0.002236, 0.000064, 0.010550},  // 380 385
    {0.004243, 0.000120, 0.020050}, {0.007650, 0.000217, 0.036210},  // 390 395
    {0.014310, 0.000396, 0.067850}, {0.023190, 0.000640, 0.110200},  // 400 405
    {0.043510, 0.001210, 0.207400}, {0.077630, 0.002180, 0.371300},  // 410 415
    {0.134380, 0.004000, 0.645600}, {0.214770, 0.007300, 1.039050},  // 420 425
    {0.283900, 0.011600, 1.385600}, {0.328500, 0.016840, 1.622960},  // 430 435
    {0.348280, 0.023000, 1.747060}, {0.348060, 0.029800, 1.782600},  // 440 445
    {0.336200, 0.038000, 1.772110}, {0.318700, 0.048000, 1.744100},  // 450 455
    {0.290800, 0.060000, 1.669200}, {0.251100, 0.073900, 1.528100},  // 460 465
    {0.195360, 0.090980, 1.287640}, {0.142100, 0.112600, 1.041900},  // 470 475
    {0.095640, 0.139020, 0.812950}, {0.057950, 0.169300, 0.616200},  // 480 485
    {0.032010, 0.208020, 0.465180}, {0.014700, 0.258600, 0.353300},  // 490 495
    {0.004900, 0.323000, 0.272000}, {0.002400, 0.407300, 0.212300},  // 500 505
    {0.009300, 0.503000, 0.158200}, {0.029100, 0.608200, 0.111700},  // 510 515
    {0.063270, 0.710000, 0.078250}, {0.109600, 0.793200, 0.057250},  // 520 525
    {0.165500, 0.862000, 0.042160}, {0.225750, 0.914850, 0.029840},  // 530 535
    {0.290400, 0.954000, 0.020300}, {0.359700, 0.980300, 0.013400},  // 540 545
    {0.433450, 0.994950, 0.008750}, {0.512050, 1.000000, 0.005750},  // 550 555
    {0.594500, 0.995000, 0.003900}, {0.678400, 0.978600, 0.002750},  // 560 565
    {0.762100, 0.952000, 0.002100}, {0.842500, 0.915400, 0.001800},  // 570 575
    {0.916300, 0.870000, 0.001650}, {0.978600, 0.816300, 0.001400},  // 580 585
    {1.026300, 0.757000, 0.001100}, {1.056700, 0.694900, 0.001000},  // 590 595
    {1.062200, 0.631000, 0.000800}, {1.045600, 0.566800, 0.000600},  // 600 605
    {1.002600, 0.503000, 0.000340}, {0.938400, 0.441200, 0.000240},  // 610 615
    {0.854450, 0.381000, 0.000190}, {0.751400, 0.321000, 0.000100},  // 620 625
    {0.642400, 0.265000, 0.000050}, {0.541900, 0.217000, 0.000030},  // 630 635
    {0.447900, 0.175000, 0.000020}, {0.360800, 0.138200, 0.000010},  // 640 645
    {0.283500, 0.107000, 0.000000}, {0.218700, 0.081600, 0.000000},  // 650 655
    {0.164900, 0.061000, 0.000000}, {0.121200, 0.044580, 0.000000},  // 660 665
    {0.087400, 0.032000, 0.000000}, {0.063600, 0.023200, 0.000000},  // 670 675
    {0.046770, 0.017000, 0.000000}, {0.032900, 0.011920, 0.000000},  // 680 685
    {0.022700, 0.008210, 0.000000}, {0.015840, 0.005723, 0.000000},  // 690 695
    {0.011359, 0.004102, 0.000000}, {0.008111, 0.002929, 0.000000},  // 700 705
    {0.005790, 0.002091, 0.000000}, {0.004109, 0.001484, 0.000000},  // 710 715
    {0.002899, 0.001047, 0.000000}, {0.002049, 0.000740, 0.000000},  // 720 725
    {0.001440, 0.000520, 0.000000}, {0.001000, 0.000361, 0.000000},  // 730 735
    {0.000690, 0.000249, 0.000000}, {0.000476, 0.000172, 0.000000},  // 740 745
    {0.000332, 0.000120, 0.000000}, {0.000235, 0.000085, 0.000000},  // 750 755
    {0.000166, 0.000060, 0.000000}, {0.000117, 0.000042, 0.000000},  // 760 765
    {0.000083, 0.000030, 0.000000}, {0.000059, 0.000021, 0.000000},  // 770 775
    {0.000042, 0.000015, 0.000000},                                  // 780
};

// Planck's second radiation constant h c / k, in micrometre kelvin (CODATA 2018).
constexpr double secondRadiationConstant = 14387.768775;

struct LinearRgb {
    double red, green, blue;
};

// The blackbody's white point in linear sRGB, in arbitrary units: only the
// ratios between temperatures of one channel are used.
LinearRgb blackbodyWhitePoint(int kelvin) {
    double x = 0.0, y = 0.0, z = 0.0;
    int wavelength = firstWavelength;
    for (const ColourMatch& match : cie1931) {
        const double micrometres = wavelength / 1000.0;
        const double fifthPower = micrometres * micrometres * micrometres * micrometres * micrometres;
        // Planck's spectral radiance without its first constant, which cancels.
        const double radiance = 1.0 / (fifthPower * std::expm1(secondRadiationConstant / (micrometres * kelvin)));
        x += radiance * match.x;
        y += radiance * match.y;
        z += radiance * match.z;
        wavelength += wavelengthStep;
    }
    // XYZ to linear sRGB: the matrix of IEC 61966-2-1.
    return {3.2406 * x - 1.5372 * y - 0.4986 * z,
            -0.9689 * x + 1.8758 * y + 0.0415 * z,
            0.0557 * x - 0.2040 * y + 1.0570 * z};
}

double miredOf(int kelvin) {
    return 1e6 / std::clamp(kelvin, warmestColourTemperature, neutralColourTemperature);
}

}  // namespace

bool isColourTemperature(int kelvin) {
    return kelvin >= warmestColourTemperature && kelvin <= neutralColourTemperature;
}

ChannelFactors factorsForColourTemperature(int kelvin) {
    // Stated, not computed: the temperature off must leave every ramp exactly
    // as it is, whatever precision the compiler keeps between two sums.
    if (kelvin >= neutralColourTemperature) return {};
    const LinearRgb reference = blackbodyWhitePoint(neutralColourTemperature);
    const LinearRgb white = blackbodyWhitePoint(std::max(kelvin, warmestColourTemperature));
    // Near 1900 K the blackbody lies just outside the sRGB gamut and its blue
    // comes out a little below zero: the display can do no less than none.
    const double red = std::max(0.0, white.red / reference.red);
    const double green = std::max(0.0, white.green / reference.green);
    const double blue = std::max(0.0, white.blue / reference.blue);
    const double largest = std::max({red, green, blue});
    const auto onTheRamp = [](double light) { return std::pow(light, 1.0 / displayGamma); };
    return {onTheRamp(red / largest), onTheRamp(green / largest), onTheRamp(blue / largest)};
}

namespace {

std::uint16_t warmedEntry(std::uint16_t entry, double factor) {
    const double w = std::trunc(entry * factor);
    // Factors outside 0..1 come only from a hand-made value; hold its entries
    // at the ends rather than wrap them.
    if (!(w > 0.0)) return 0;
    if (w > 65535.0) return 65535;
    return static_cast<std::uint16_t>(w);
}

}  // namespace

GammaRamp warmedRamp(const GammaRamp& ramp, ChannelFactors factors) {
    GammaRamp warmed = ramp;
    const double rowFactors[] = {factors.red, factors.green, factors.blue};
    for (int row = 0; row < 3; ++row) {
        if (rowFactors[row] == 1.0) continue;
        for (int i = row * rampRowLength; i < (row + 1) * rampRowLength; ++i)
            warmed[static_cast<std::size_t>(i)] = warmedEntry(ramp[static_cast<std::size_t>(i)], rowFactors[row]);
    }
    return warmed;
}

double warmestFactorWithinBand(const GammaRamp& ramp, int row) {
    const std::size_t first = static_cast<std::size_t>(row * rampRowLength);
    double factor = 0.0;
    for (int index = 0; index < rampRowLength; ++index) {
        const int entry = ramp[first + static_cast<std::size_t>(index)];
        if (entry < lowestAcceptedEntry(index) || entry > highestAcceptedEntry(index)) return 1.0;
        if (lowestAcceptedEntry(index) > 0) factor = std::max(factor, double(lowestAcceptedEntry(index)) / entry);
    }
    // The quotient may come out a hair low, and truncation then puts an entry
    // one below the edge: the next double up until none is.
    for (int index = 0; index < rampRowLength; ++index) {
        const int entry = ramp[first + static_cast<std::size_t>(index)];
        while (warmedEntry(static_cast<std::uint16_t>(entry), factor) < lowestAcceptedEntry(index))
            factor = std::nextafter(factor, 2.0);
    }
    return std::min(factor, 1.0);
}

GammaRamp warmedRampWithinBand(const GammaRamp& ramp, ChannelFactors factors) {
    const GammaRamp moved = nearestAcceptedRamp(ramp);
    return warmedRamp(moved, {std::max(factors.red, warmestFactorWithinBand(moved, 0)),
                              std::max(factors.green, warmestFactorWithinBand(moved, 1)),
                              std::max(factors.blue, warmestFactorWithinBand(moved, 2))});
}

int colourTemperatureAlong(int from, int to, double fraction) {
    const double along = fraction > 0.0 ? std::min(fraction, 1.0) : 0.0;  // NaN too: 0
    const double mired = miredOf(from) + (miredOf(to) - miredOf(from)) * along;
    // Rounded, not truncated: 10^6 / (10^6 / 3400) may come out a hair under
    // 3400, and the fade's ends must be the temperatures it was given.
    return static_cast<int>(std::lround(1e6 / mired));
}

int colourTemperatureAtStep(int from, int to, std::int64_t step, std::int64_t steps) {
    if (steps <= 0 || step >= steps) return colourTemperatureAlong(from, to, 1.0);
    if (step <= 0) return colourTemperatureAlong(from, to, 0.0);
    return colourTemperatureAlong(from, to, static_cast<double>(step) / static_cast<double>(steps));
}
