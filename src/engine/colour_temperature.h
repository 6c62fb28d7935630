#pragma once
// Warming the screen to a colour temperature: each row of a computed ramp is
// multiplied by its channel's factor, so that the light of every grey level
// has the blackbody's white point at that temperature, relative to 6500 K.
// Fades move through the temperatures evenly in mired (10^6 / K), the scale on
// which equal steps look alike.
#include <cstdint>

#include "engine/ramp.h"

inline constexpr int warmestColourTemperature = 1900;  // K
inline constexpr int neutralColourTemperature = 6500;  // K: no warming at all

// A ramp holds the signal, not the light: a monitor turns the signal into light
// at about its 2.2nd power (the sRGB curve is close to it, and so are monitors
// set to it). A factor f on the ramp scales the light by about f^2.2, so the
// white point, worked out in light, is raised to 1 / 2.2 before it goes on the
// ramp; used as it is, 3400 K would show a white of about 2200 K.
inline constexpr double displayGamma = 2.2;

// Below this temperature the warmed form of an identity ramp leaves the band
// Windows accepts (its blue row falls under half at the top; the green row
// stays inside down to 1900 K). A display that refuses it then gets the blue
// row scaled only as far as the band allows, so lower temperatures may stop
// warming further. A darkened or calibrated ramp leaves the band at other
// temperatures.
inline constexpr int warmestColourTemperatureWithinBand = 3304;  // K

// What each row of a ramp is multiplied by, 0..1: warming only takes light away.
struct ChannelFactors {
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    friend bool operator==(const ChannelFactors&, const ChannelFactors&) = default;
};

// Whether a value is a colour temperature the program offers, 1900..6500 K.
// The command line refuses others, the settings file reads them as 6500 K.
bool isColourTemperature(int kelvin);

// The channel factors at a temperature, in signal terms: each channel's value
// of the blackbody white point (in linear light) there divided by its value at
// 6500 K, all three divided by the largest, so that the largest (red) is
// exactly 1, then raised to 1 / displayGamma. 6500 K gives exactly 1 for every
// channel. A temperature outside 1900..6500 K is taken as the nearest end: no
// caller can get garbage or a division by zero from it.
ChannelFactors factorsForColourTemperature(int kelvin);

// Each row of the ramp times its channel's factor, in doubles, truncated
// toward zero. A row whose factor is exactly 1 is copied untouched, so all
// three at 1 give the ramp back bit for bit.
GammaRamp warmedRamp(const GammaRamp& ramp, ChannelFactors factors);

// The warmest factor (at most 1) the row of a ramp inside the band Windows
// accepts can be multiplied by, truncated as warmedRamp does, and stay inside
// it: the row's entry nearest the band's lower edge, relative to its place,
// decides. 1 for a row outside the band: no factor brings it back.
double warmestFactorWithinBand(const GammaRamp& ramp, int row);

// What a display that refuses ramps outside the band gets for a warmed ramp
// (the ramp before its warming, ramp): the ramp moved into the band entry by
// entry, as any other adjustment is, then each row times its channel's factor,
// limited to the warmest the band allows that row. The whole row is scaled
// alike and keeps its shape: whites stay as warm as the highlights and
// mid-tones, where moving the warmed entries one by one would bend the curve.
GammaRamp warmedRampWithinBand(const GammaRamp& ramp, ChannelFactors factors);

// The temperature a fraction (0..1) of the way from one temperature to
// another, evenly in mired, to the nearest kelvin. Ends outside 1900..6500 K
// are taken as the nearest end; the fraction is held to 0..1.
int colourTemperatureAlong(int from, int to, double fraction);
// The temperature at step k of a fade in n equal mired steps: from at step 0,
// to at step n and beyond; to straight away when n is 0 or less.
int colourTemperatureAtStep(int from, int to, std::int64_t step, std::int64_t steps);
