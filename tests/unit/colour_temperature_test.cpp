#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/colour_temperature.h"
#include "engine/transform.h"

namespace {

// Rows that differ, entries above 32767 and odd ones: a calibrated display.
GammaRamp calibratedRamp() {
    GammaRamp ramp{};
    for (int i = 0; i < rampRowLength; ++i) {
        ramp[i] = static_cast<std::uint16_t>(257 * i);
        ramp[rampRowLength + i] = static_cast<std::uint16_t>(65535 - 200 * i);
        ramp[2 * rampRowLength + i] = static_cast<std::uint16_t>(131 * i + 997);
    }
    return ramp;
}

GammaRamp filledRamp(std::uint16_t entry) {
    GammaRamp ramp;
    ramp.fill(entry);
    return ramp;
}

TEST(ColourTemperature, NeutralLeavesEveryRampBitForBit) {
    EXPECT_EQ(factorsForColourTemperature(neutralColourTemperature), (ChannelFactors{1.0, 1.0, 1.0}));
    const std::vector<GammaRamp> ramps = {
        linearRamp(), calibratedRamp(), computeRamp(calibratedRamp(), {-50, -50, -50}),
        computeRamp(linearRamp(), {-13, 7, -41}), filledRamp(65535), filledRamp(1)};
    for (const GammaRamp& ramp : ramps)
        EXPECT_EQ(warmedRamp(ramp, factorsForColourTemperature(neutralColourTemperature)), ramp);
}

TEST(ColourTemperature, WarmedRowsAreTheirChannelsTimesTheFactorTruncated) {
    // Factors exact in binary: each row must be its own entries halved or quartered.
    const GammaRamp ramp = calibratedRamp();
    const GammaRamp warmed = warmedRamp(ramp, {1.0, 0.5, 0.25});
    for (int i = 0; i < rampRowLength; ++i) {
        ASSERT_EQ(warmed[i], ramp[i]) << "red " << i;
        ASSERT_EQ(warmed[rampRowLength + i], ramp[rampRowLength + i] / 2) << "green " << i;
        ASSERT_EQ(warmed[2 * rampRowLength + i], ramp[2 * rampRowLength + i] / 4) << "blue " << i;
    }

    struct Case {
        std::uint16_t entry;
        double factor;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {65535, 0.3, 19660},    // 19660.5: truncated, not rounded
        {65535, 0.999, 65469},  // 65469.465
        {1, 0.9999, 0},
        {40000, 0.0, 0},
        {65535, 1.5, 65535},    // a hand-made factor above 1 stops at the top
        {40000, -0.5, 0},
    };
    for (const Case& c : cases) {
        const GammaRamp blueOnly = warmedRamp(filledRamp(c.entry), {1.0, 1.0, c.factor});
        EXPECT_EQ(blueOnly[2 * rampRowLength + 17], c.expected) << c.entry << " times " << c.factor;
        EXPECT_EQ(blueOnly[17], c.entry) << "red untouched";
    }
}

// The factors go on the ramp, which holds the signal: the light is about its
// 2.2nd power. The published tables are compared in those terms.
struct PublishedWhitePoint {
    int kelvin;
    double red, green, blue;
};

TEST(ColourTemperature, FactorsAreTheBlackbodysWhitePointInSignalTerms) {
    // The figures a user reads: 3400 K and 4500 K, to three places.
    const ChannelFactors night = factorsForColourTemperature(3400);
    EXPECT_EQ(night.red, 1.0);
    EXPECT_NEAR(night.green, 0.784, 0.0005);
    EXPECT_NEAR(night.blue, 0.522, 0.0005);
    const ChannelFactors evening = factorsForColourTemperature(4500);
    EXPECT_EQ(evening.red, 1.0);
    EXPECT_NEAR(evening.green, 0.8885, 0.0005);
    EXPECT_NEAR(evening.blue, 0.734, 0.0005);

    // Redshift's table (src/colorramp.c, provided by Ingo Thies, 2013), rows
    // in signal terms relative to 6500 K. Its green runs up to 0.022 below
    // ours: the table's own method, not the exponent.
    constexpr double redshiftTolerance = 0.025;
    const PublishedWhitePoint redshift[] = {
        {1900, 1.0, 0.51943421, 0.0},
        {2500, 1.0, 0.64373109, 0.28819679},
        {3400, 1.0, 0.76888303, 0.52427322},
        {4500, 1.0, 0.86860704, 0.73688797},
        {5500, 1.0, 0.93853986, 0.88130458},
    };
    for (const PublishedWhitePoint& row : redshift) {
        const ChannelFactors factors = factorsForColourTemperature(row.kelvin);
        EXPECT_EQ(factors.red, 1.0) << row.kelvin << " K";
        EXPECT_NEAR(factors.green, row.green, redshiftTolerance) << row.kelvin << " K";
        EXPECT_NEAR(factors.blue, row.blue, redshiftTolerance) << row.kelvin << " K";
    }
}

// Mitchell Charity, "What color is a blackbody?", bbr_color.txt (2001-Jun-22),
// rows "2deg": linear sRGB, the largest channel 1, blue 0 where out of gamut.
constexpr PublishedWhitePoint published6500 = {6500, 1.0000, 0.9436, 0.9621};
const PublishedWhitePoint charityTable[] = {
    {1900, 1.0000, 0.2434, 0.0000},
    {3400, 1.0000, 0.5630, 0.2216},
    {4500, 1.0000, 0.7360, 0.4803},
    {5500, 1.0000, 0.8541, 0.7277},
};

// A published white point in linear light, re-normalised as ours: each
// channel relative to 6500 K, then the largest taken as 1.
ChannelFactors charityRelativeTo6500(const PublishedWhitePoint& row) {
    const double red = row.red / published6500.red;
    const double green = row.green / published6500.green;
    const double blue = row.blue / published6500.blue;
    const double largest = std::max({red, green, blue});
    return {red / largest, green / largest, blue / largest};
}

TEST(ColourTemperature, FactorsAgreeWithAPublishedBlackbodyTable) {
    // That table's 2° rows use the Judd-Vos corrected 1931 functions, ours the
    // CIE's own; the two differ by up to 0.011 here, in signal terms.
    constexpr double tolerance = 0.015;
    for (const PublishedWhitePoint& row : charityTable) {
        const ChannelFactors light = charityRelativeTo6500(row);
        const ChannelFactors factors = factorsForColourTemperature(row.kelvin);
        EXPECT_EQ(factors.red, 1.0) << row.kelvin << " K";
        EXPECT_NEAR(factors.green, std::pow(light.green, 1 / 2.2), tolerance) << row.kelvin << " K";
        EXPECT_NEAR(factors.blue, std::pow(light.blue, 1 / 2.2), tolerance) << row.kelvin << " K";
    }
}

// What a monitor decoding at the 2.2nd power shows of a warmed identity ramp:
// the light of every grey level, dark to white, has the blackbody's white
// point, not only the white.
TEST(ColourTemperature, EveryGreyLevelsLightHasTheBlackbodysWhitePoint) {
    for (const PublishedWhitePoint& row : charityTable) {
        if (row.kelvin == 1900) continue;  // its blue is 0: no ratio to compare
        const ChannelFactors light = charityRelativeTo6500(row);
        const GammaRamp warmed = warmedRamp(linearRamp(), factorsForColourTemperature(row.kelvin));
        for (int level : {64, 128, 192, 255}) {
            const double red = std::pow(warmed[level], 2.2);
            const double green = std::pow(warmed[rampRowLength + level], 2.2);
            const double blue = std::pow(warmed[2 * rampRowLength + level], 2.2);
            EXPECT_NEAR(green / red, light.green, 0.02) << row.kelvin << " K, level " << level;
            EXPECT_NEAR(blue / red, light.blue, 0.02) << row.kelvin << " K, level " << level;
        }
    }
}

TEST(ColourTemperature, FactorsNeverFallAsTheTemperatureRises) {
    ChannelFactors previous = factorsForColourTemperature(warmestColourTemperature);
    for (int kelvin = warmestColourTemperature; kelvin <= neutralColourTemperature; ++kelvin) {
        const ChannelFactors factors = factorsForColourTemperature(kelvin);
        ASSERT_EQ(factors.red, 1.0) << kelvin << " K";
        ASSERT_GE(factors.green, previous.green) << kelvin << " K";
        ASSERT_GE(factors.blue, previous.blue) << kelvin << " K";
        ASSERT_GE(factors.blue, 0.0) << kelvin << " K";
        ASSERT_LE(factors.green, 1.0) << kelvin << " K";
        ASSERT_LE(factors.blue, factors.green) << kelvin << " K";
        previous = factors;
    }
}

TEST(ColourTemperature, TemperaturesOutsideTheRangeAreTakenAsTheNearestEnd) {
    for (int kelvin : {1899, 1000, 1, 0, -6500, INT_MIN}) {
        EXPECT_FALSE(isColourTemperature(kelvin)) << kelvin;
        EXPECT_EQ(factorsForColourTemperature(kelvin), factorsForColourTemperature(warmestColourTemperature)) << kelvin;
    }
    for (int kelvin : {6501, 10000, INT_MAX}) {
        EXPECT_FALSE(isColourTemperature(kelvin)) << kelvin;
        EXPECT_EQ(factorsForColourTemperature(kelvin), (ChannelFactors{1.0, 1.0, 1.0})) << kelvin;
    }
    for (int kelvin : {warmestColourTemperature, 3400, neutralColourTemperature})
        EXPECT_TRUE(isColourTemperature(kelvin)) << kelvin;
}

double mired(int kelvin) {
    return 1e6 / kelvin;
}

TEST(ColourTemperatureFade, EndsAreTheGivenTemperaturesAndTheMiddleIsEvenInMired) {
    const int pairs[][2] = {{6500, 3400}, {3400, 6500}, {6500, 1900}, {4500, 4499}, {2741, 5003}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(colourTemperatureAlong(pair[0], pair[1], 0.0), pair[0]);
        EXPECT_EQ(colourTemperatureAlong(pair[0], pair[1], 1.0), pair[1]);
        EXPECT_EQ(colourTemperatureAtStep(pair[0], pair[1], 0, 7), pair[0]);
        EXPECT_EQ(colourTemperatureAtStep(pair[0], pair[1], 7, 7), pair[1]);
    }
    // (153.85 + 294.12) / 2 mired = 223.98 mired: 4465 K, not the 4950 K halfway in kelvin.
    EXPECT_EQ(colourTemperatureAlong(6500, 3400, 0.5), 4465);
    EXPECT_EQ(colourTemperatureAlong(3400, 6500, 0.5), 4465);
}

TEST(ColourTemperatureFade, StepsAreEqualInMired) {
    const int ends[][2] = {{6500, 3400}, {1900, 6500}};
    for (const auto& fade : ends) {
        constexpr int steps = 10;
        const double step = (mired(fade[1]) - mired(fade[0])) / steps;
        for (int k = 1; k <= steps; ++k) {
            const double moved = mired(colourTemperatureAtStep(fade[0], fade[1], k, steps)) -
                                 mired(colourTemperatureAtStep(fade[0], fade[1], k - 1, steps));
            // Whole kelvin move a temperature by at most 0.14 mired at 1900 K.
            EXPECT_NEAR(moved, step, 0.3) << fade[0] << " to " << fade[1] << ", step " << k;
        }
    }
}

TEST(ColourTemperatureFade, OddInputsStayWithinTheFade) {
    EXPECT_EQ(colourTemperatureAtStep(6500, 3400, 11, 10), 3400);
    EXPECT_EQ(colourTemperatureAtStep(6500, 3400, -1, 10), 6500);
    EXPECT_EQ(colourTemperatureAtStep(6500, 3400, 0, 0), 3400);
    EXPECT_EQ(colourTemperatureAtStep(6500, 3400, 5, -3), 3400);
    EXPECT_EQ(colourTemperatureAlong(6500, 3400, -0.5), 6500);
    EXPECT_EQ(colourTemperatureAlong(6500, 3400, 2.0), 3400);
    EXPECT_EQ(colourTemperatureAlong(6500, 3400, std::numeric_limits<double>::quiet_NaN()), 6500);
    EXPECT_EQ(colourTemperatureAlong(10000, 1000, 0.0), neutralColourTemperature);
    EXPECT_EQ(colourTemperatureAlong(10000, 1000, 1.0), warmestColourTemperature);
    EXPECT_EQ(colourTemperatureAlong(0, 0, 0.5), warmestColourTemperature);
}

TEST(ColourTemperature, AnIdentityRampLeavesWindowsBandBelowTheStatedTemperature) {
    int mismatches = 0;
    for (int kelvin = warmestColourTemperature; kelvin <= neutralColourTemperature; ++kelvin) {
        const bool within = withinAcceptedBand(warmedRamp(linearRamp(), factorsForColourTemperature(kelvin)));
        if (within != (kelvin >= warmestColourTemperatureWithinBand) && ++mismatches <= 5)
            ADD_FAILURE() << kelvin << " K is " << (within ? "within" : "outside") << " the band";
    }
    EXPECT_EQ(mismatches, 0);
}

// A display that refuses ramps outside the band gets the warmed ramp with each
// row scaled as a whole, no further than the band allows: its shape kept, so
// whites are as warm as the mid-tones, never clipped entry by entry.
TEST(WarmingWithinTheBand, EachRowIsScaledAsAWholeAndNoFurtherThanTheBandAllows) {
    struct Case {
        const char* name;
        GammaRamp ramp;  // before warming
        int kelvin;
    };
    const Case cases[] = {
        {"identity at 1900 K", linearRamp(), 1900},
        {"identity at 3000 K", linearRamp(), 3000},
        {"Night at 3400 K", computeRamp(linearRamp(), {-15, -15, -15}), 3400},
        {"the darkest offsets at 4500 K", computeRamp(linearRamp(), {-50, -50, -50}), 4500},
        {"a calibration with a row outside the band at 2500 K", calibratedRamp(), 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelFactors factors = factorsForColourTemperature(c.kelvin);
        const GammaRamp moved = nearestAcceptedRamp(c.ramp);
        const GammaRamp warmed = warmedRampWithinBand(c.ramp, factors);
        const GammaRamp asAsked = warmedRamp(moved, factors);
        EXPECT_TRUE(withinAcceptedBand(warmed));
        const double asked[] = {factors.red, factors.green, factors.blue};
        for (int row = 0; row < 3; ++row) {
            const std::size_t top = static_cast<std::size_t>(row * rampRowLength + rampRowLength - 1);
            const double factor = double(warmed[top]) / moved[top];
            int nearestTheEdge = INT_MAX;
            for (int index = 0; index < rampRowLength; ++index) {
                const std::size_t i = static_cast<std::size_t>(row * rampRowLength + index);
                // One factor for the whole row, to the truncation of its entries.
                ASSERT_NEAR(warmed[i], moved[i] * factor, 2.0) << "row " << row << ", entry " << index;
                ASSERT_GE(warmed[i], asAsked[i]) << "never warmer than asked: row " << row << ", entry " << index;
                if (index >= 128) nearestTheEdge = std::min(nearestTheEdge, warmed[i] - lowestAcceptedEntry(index));
            }
            if (asked[row] == 1.0) {
                EXPECT_EQ(factor, 1.0) << "row " << row << " is not warmed";
            } else if (factor > asked[row] + 1e-4) {
                EXPECT_LE(nearestTheEdge, 1) << "held back, row " << row << " reaches the band's edge";
            }
        }
    }
    // A warmed ramp the band holds anyway is written as it is.
    const GammaRamp night = computeRamp(linearRamp(), {-15, -15, -15});
    for (int kelvin : {4500, 5000, neutralColourTemperature}) {
        EXPECT_EQ(warmedRampWithinBand(night, factorsForColourTemperature(kelvin)),
                  warmedRamp(night, factorsForColourTemperature(kelvin)))
            << kelvin << " K";
    }
    EXPECT_EQ(warmedRampWithinBand(linearRamp(), factorsForColourTemperature(3400)),
              warmedRamp(linearRamp(), factorsForColourTemperature(3400)));
}

TEST(WarmingWithinTheBand, TheWarmestFactorKeepsTheRowJustInsideAndARowOutsideGetsNone) {
    // Identity's blue row: 65535 at the top may fall to 32768, no lower.
    const double warmest = warmestFactorWithinBand(linearRamp(), 2);
    EXPECT_NEAR(warmest, 32768.0 / 65535.0, 1e-9);
    EXPECT_TRUE(withinAcceptedBand(warmedRamp(linearRamp(), {1.0, 1.0, warmest})));
    EXPECT_FALSE(withinAcceptedBand(warmedRamp(linearRamp(), {1.0, 1.0, warmest - 1e-6})));
    // Darker rows have less room; a row outside the band has none.
    const GammaRamp night = computeRamp(linearRamp(), {-15, -15, -15});
    EXPECT_NEAR(warmestFactorWithinBand(night, 1), 32768.0 / 55704.0, 1e-6);
    EXPECT_EQ(warmestFactorWithinBand(computeRamp(linearRamp(), {0, 0, -60}), 2), 1.0);
}

}  // namespace
