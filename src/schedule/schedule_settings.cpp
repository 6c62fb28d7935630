#include "schedule/schedule_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "overlay/extra_dimming.h"

namespace {

// Degrees are read and written in whole units of 1/10000 degree, as fixed-point
// decimal text: exact for four decimals, and no floating-point conversion of
// the C++ library (std::to_chars and std::from_chars for double alone would
// take up as much of the executable as the whole program).
constexpr std::int64_t degreeUnits = 10000;

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<int> parseSmallNumber(std::string_view digits, std::size_t mostDigits = 3) {
    if (digits.empty() || digits.size() > mostDigits) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!isDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A level of extra dimming (0..90), as a whole number.
std::optional<int> parseDimming(std::string_view text) {
    std::optional<int> level = parseSmallNumber(trimmed(text));
    if (!level || !isExtraDimmingLevel(*level)) return std::nullopt;
    return level;
}

// A colour temperature (1900..6500 K), as a whole number.
std::optional<int> parseTemperature(std::string_view text) {
    std::optional<int> kelvin = parseSmallNumber(trimmed(text), 4);
    if (!kelvin || !isColourTemperature(*kelvin)) return std::nullopt;
    return kelvin;
}

// A level of the night's backlight (0..100 %), as a whole number.
std::optional<int> parseBacklightLevel(std::string_view text) {
    std::optional<int> level = parseSmallNumber(trimmed(text));
    if (!level || *level > 100) return std::nullopt;
    return level;
}

std::optional<int> parseFadeMinutes(std::string_view text) {
    std::optional<int> minutes = parseSmallNumber(trimmed(text));
    if (!minutes || *minutes > longestFadeMinutes) return std::nullopt;
    return minutes;
}

// A boundary as stored or typed: the sun's word, or a time of day.
std::optional<BoundaryTime> parseBoundary(std::string_view text, std::string_view sunWord) {
    const std::string_view value = trimmed(text);
    if (value == sunWord) return BoundaryTime{true, 0};
    std::optional<int> minute = parseTimeOfDay(value);
    if (!minute) return std::nullopt;
    return BoundaryTime{false, *minute};
}

std::string boundaryText(const BoundaryTime& boundary, const char* sunWord) {
    return boundary.atSun ? std::string(sunWord) : formatTimeOfDay(boundary.minuteOfDay);
}

}  // namespace

bool usesSun(const ScheduleSettings& settings) {
    return settings.nightStarts.atSun || settings.normalReturns.atSun;
}

std::optional<int> parseTimeOfDay(std::string_view text) {
    text = trimmed(text);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() - colon != 3) return std::nullopt;
    std::optional<int> hour = parseSmallNumber(text.substr(0, colon));
    std::optional<int> minute = parseSmallNumber(text.substr(colon + 1));
    if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
    return *hour * 60 + *minute;
}

std::string formatTimeOfDay(int minuteOfDay) {
    const int hour = minuteOfDay / 60 % 24, minute = minuteOfDay % 60;
    return {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
            static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
}

std::optional<double> parseDegrees(std::string_view text, double limit) {
    text = trimmed(text);
    // Only a plain decimal: no exponent, no "inf", no comma for the point.
    if (text.size() > 24) return std::nullopt;
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    // Whole degrees, capped: anything that large is out of range anyway.
    const std::int64_t cap = 1000;
    std::int64_t whole = 0;
    const std::size_t wholeStart = at;
    for (; at < text.size() && isDigit(text[at]); ++at) whole = std::min(whole * 10 + (text[at] - '0'), cap);
    bool anyDigit = at > wholeStart;
    // The fraction in units of 1/10000 degree, rounded half away from zero at
    // the fifth decimal; any later nonzero digit still counts for the limit.
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false, beyondUnits = false;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionStart = ++at;
        for (; at < text.size() && isDigit(text[at]); ++at) {
            const int digit = text[at] - '0';
            if (fractionDigits < 4) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else {
                if (fractionDigits == 4) roundUp = digit >= 5;
                if (digit != 0) beyondUnits = true;
                fractionDigits = 5;
            }
        }
        anyDigit = anyDigit || at > fractionStart;
    }
    if (!anyDigit || at != text.size()) return std::nullopt;
    for (int digits = std::min(fractionDigits, 4); digits < 4; ++digits) fraction *= 10;
    // The limit is judged on the text as written: 90.00001 is beyond 90.
    const auto limitUnits = static_cast<std::int64_t>(limit) * degreeUnits;
    const std::int64_t exact = whole * degreeUnits + fraction;
    if (exact > limitUnits || (exact == limitUnits && beyondUnits)) return std::nullopt;
    const std::int64_t units = exact + (roundUp ? 1 : 0);
    if (units == 0) return 0.0;
    // A quotient of two exact integers: the double nearest the four-decimal value.
    return static_cast<double>(negative ? -units : units) / degreeUnits;
}

std::string formatDegrees(double degrees) {
    // Four decimals are about 10 m: far finer than the sun times need.
    if (!(std::fabs(degrees) <= 360)) return "0";  // never a parsed value
    const std::int64_t units = std::llround(degrees * degreeUnits);
    const std::int64_t magnitude = units < 0 ? -units : units;
    std::string text = (units < 0 ? "-" : "") + std::to_string(magnitude / degreeUnits);
    std::int64_t fraction = magnitude % degreeUnits;
    if (fraction == 0) return text;
    int digits = 4;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    const std::string fractionText = std::to_string(fraction);
    return text + "." + std::string(digits - fractionText.size(), '0') + fractionText;
}

ScheduleSettings scheduleFromStored(const StoredSchedule& stored) {
    ScheduleSettings settings;
    bool damaged = false;
    std::optional<BoundaryTime> nightStarts = parseBoundary(stored.nightStarts, "sunset");
    std::optional<BoundaryTime> normalReturns = parseBoundary(stored.normalReturns, "sunrise");
    damaged = !nightStarts || !normalReturns;
    if (nightStarts) settings.nightStarts = *nightStarts;
    if (normalReturns) settings.normalReturns = *normalReturns;

    auto readPosition = [&](const std::string& text, double limit, std::optional<double>& into) {
        if (trimmed(text).empty()) return;
        into = parseDegrees(text, limit);
        if (!into) damaged = true;
    };
    readPosition(stored.latitude, 90, settings.latitude);
    readPosition(stored.longitude, 180, settings.longitude);
    if (usesSun(settings) && (!settings.latitude || !settings.longitude)) damaged = true;

    if (!trimmed(stored.fadeMinutes).empty()) {
        std::optional<int> fade = parseFadeMinutes(stored.fadeMinutes);
        if (fade) settings.fadeMinutes = *fade;
        else damaged = true;
    }
    // An extra the night may do without: a damaged level is no extra dimming,
    // not a reason to switch the schedule off.
    if (std::optional<int> level = parseDimming(stored.nightDimming)) settings.nightDimming = *level;
    // The same for the night's temperature: damaged, it is no warming.
    if (std::optional<int> kelvin = parseTemperature(stored.nightTemperature)) settings.nightTemperature = *kelvin;
    // And the night's backlight: damaged, the backlights are left alone.
    settings.nightBacklight = parseBacklightLevel(stored.nightBacklight);
    settings.enabled = stored.enabled == "Yes" && !damaged;
    return settings;
}

StoredSchedule storedFromSchedule(const ScheduleSettings& settings) {
    StoredSchedule stored;
    stored.enabled = settings.enabled ? "Yes" : "No";
    stored.nightStarts = boundaryText(settings.nightStarts, "sunset");
    stored.normalReturns = boundaryText(settings.normalReturns, "sunrise");
    stored.latitude = settings.latitude ? formatDegrees(*settings.latitude) : "";
    stored.longitude = settings.longitude ? formatDegrees(*settings.longitude) : "";
    stored.fadeMinutes = std::to_string(settings.fadeMinutes);
    stored.nightDimming = std::to_string(settings.nightDimming);
    stored.nightTemperature = std::to_string(settings.nightTemperature);
    stored.nightBacklight = settings.nightBacklight ? std::to_string(*settings.nightBacklight) : "";
    return stored;
}

ScheduleFields fieldsFromSchedule(const ScheduleSettings& settings) {
    ScheduleFields fields;
    fields.enabled = settings.enabled;
    fields.nightStarts = boundaryText(settings.nightStarts, sunsetChoice);
    fields.normalReturns = boundaryText(settings.normalReturns, sunriseChoice);
    fields.latitude = settings.latitude ? formatDegrees(*settings.latitude) : "";
    fields.longitude = settings.longitude ? formatDegrees(*settings.longitude) : "";
    fields.fadeMinutes = std::to_string(settings.fadeMinutes);
    fields.nightDimming = std::to_string(settings.nightDimming);
    fields.nightTemperature = std::to_string(settings.nightTemperature);
    fields.nightBacklight = settings.nightBacklight ? std::to_string(*settings.nightBacklight) : "";
    return fields;
}

std::variant<ScheduleSettings, FieldFault> scheduleFromFields(const ScheduleFields& fields) {
    ScheduleSettings settings;
    settings.enabled = fields.enabled;
    std::optional<BoundaryTime> nightStarts = parseBoundary(fields.nightStarts, sunsetChoice);
    if (!nightStarts) return FieldFault{ScheduleField::nightStarts, "夜间模式开始：请填写时间（时:分，如 21:30）或选择“日落”。"};
    std::optional<BoundaryTime> normalReturns = parseBoundary(fields.normalReturns, sunriseChoice);
    if (!normalReturns) return FieldFault{ScheduleField::normalReturns, "恢复正常：请填写时间（时:分，如 07:00）或选择“日出”。"};
    settings.nightStarts = *nightStarts;
    settings.normalReturns = *normalReturns;

    if (!trimmed(fields.latitude).empty()) {
        settings.latitude = parseDegrees(fields.latitude, 90);
        if (!settings.latitude) return FieldFault{ScheduleField::latitude, "纬度：请填写 -90 到 90 之间的十进制度数（北纬为正）。"};
    }
    if (!trimmed(fields.longitude).empty()) {
        settings.longitude = parseDegrees(fields.longitude, 180);
        if (!settings.longitude) return FieldFault{ScheduleField::longitude, "经度：请填写 -180 到 180 之间的十进制度数（东经为正）。"};
    }
    if (usesSun(settings) && !settings.latitude)
        return FieldFault{ScheduleField::latitude, "纬度：按日落、日出切换需要所在地的纬度和经度。"};
    if (usesSun(settings) && !settings.longitude)
        return FieldFault{ScheduleField::longitude, "经度：按日落、日出切换需要所在地的纬度和经度。"};

    std::optional<int> fade = parseFadeMinutes(fields.fadeMinutes);
    if (!fade) return FieldFault{ScheduleField::fadeMinutes, "渐变时长：请填写 0 到 120 之间的整数分钟。"};
    settings.fadeMinutes = *fade;
    std::optional<int> nightDimming = parseDimming(fields.nightDimming);
    if (!nightDimming) return FieldFault{ScheduleField::nightDimming, "夜间额外调暗：请填写 0 到 90 之间的整数（百分比）。"};
    settings.nightDimming = *nightDimming;
    std::optional<int> nightTemperature = parseTemperature(fields.nightTemperature);
    if (!nightTemperature) return FieldFault{ScheduleField::nightTemperature, "夜间色温：请填写 1900 到 6500 之间的整数（K）。"};
    settings.nightTemperature = *nightTemperature;
    if (!trimmed(fields.nightBacklight).empty()) {
        settings.nightBacklight = parseBacklightLevel(fields.nightBacklight);
        if (!settings.nightBacklight)
            return FieldFault{ScheduleField::nightBacklight, "夜间背光：请填写 0 到 100 之间的整数（百分比），留空则不调节背光。"};
    }
    return settings;
}
