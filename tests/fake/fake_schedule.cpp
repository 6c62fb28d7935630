// The fake's wall clock and time zone, the settings dialog and the system menu.
#include "platform/clock.h"
#include "platform/dialog.h"
#include "schedule/civil_time.h"
#include "shell/event_queue.h"
#include "shell/settings_layout.h"
#include "tests/fake/fake.h"

void record(const std::string& entry);

namespace {

constexpr std::int64_t hour = 3'600'000;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Milliseconds of a local time counted as if it were UTC.
std::int64_t asMilliseconds(const LocalTime& time) {
    return daysFromCivil({time.year, time.month, time.day}) * millisecondsPerDay + time.hour * hour +
           time.minute * millisecondsPerMinute + time.second * 1000;
}

LocalTime fromMilliseconds(std::int64_t ms) {
    const std::int64_t days = floorDiv(ms, millisecondsPerDay);
    const CivilDate date = civilFromDays(days);
    const std::int64_t ofDay = ms - days * millisecondsPerDay;
    return {date.year, date.month, date.day, static_cast<int>(ofDay / hour),
            static_cast<int>(ofDay / millisecondsPerMinute % 60), static_cast<int>(ofDay / 1000 % 60)};
}

// The last Sunday of the month at the hour, in milliseconds counted as if UTC.
std::int64_t lastSundayAt(int year, int month, int atHour) {
    const CivilDate firstOfNext = month == 12 ? CivilDate{year + 1, 1, 1} : CivilDate{year, month + 1, 1};
    const std::int64_t lastDay = daysFromCivil(firstOfNext) - 1;
    const std::int64_t weekday = ((lastDay + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday; 0 is Sunday
    return (lastDay - weekday) * millisecondsPerDay + atHour * hour;
}

bool inDaylightSaving(std::int64_t standardLocal) {
    const FakeTimeZone& zone = fake.timeZone;
    if (!zone.daylightSaving) return false;
    const int year = fromMilliseconds(standardLocal).year;
    const std::int64_t start = lastSundayAt(year, zone.daylightStartMonth, zone.daylightStartHour);
    const std::int64_t end = lastSundayAt(year, zone.daylightEndMonth, zone.daylightEndHour) - hour;
    return standardLocal >= start && standardLocal < end;
}

int dialogIndex(DialogControl control) {
    return indexOf(control);
}

}  // namespace

FakeTimeZone chinaStandardTime() {
    return FakeTimeZone{};
}

FakeTimeZone centralEuropeanTime() {
    FakeTimeZone zone;
    zone.standardOffsetMinutes = 60;
    zone.daylightSaving = true;
    return zone;
}

std::int64_t utcMilliseconds() {
    return fake.utcNow;
}

LocalTime localTimeOf(std::int64_t utc) {
    const std::int64_t standardLocal = utc + fake.timeZone.standardOffsetMinutes * millisecondsPerMinute;
    return fromMilliseconds(standardLocal + (inDaylightSaving(standardLocal) ? hour : 0));
}

// Where a local time shows twice, the first (daylight) instant; where the
// change to daylight saving skips it, the instant an hour later by the clock.
std::int64_t utcOfLocalTime(const LocalTime& local) {
    const std::int64_t standard = asMilliseconds(local) - fake.timeZone.standardOffsetMinutes * millisecondsPerMinute;
    const std::int64_t daylight = standard - hour;
    if (fake.timeZone.daylightSaving && localTimeOf(daylight) == local) return daylight;
    return standard;
}

void setLocalTime(const LocalTime& local) {
    fake.utcNow = utcOfLocalTime(local);
}

void sleepFor(std::int64_t milliseconds) {
    fake.utcNow += milliseconds;
}

// The settings dialog.

void openDialog(const DialogLayout& layout) {
    record("openDialog(" + std::string(layout.title) + ")");
    fake.dialog.shown = true;
    ++fake.dialog.opened;
    for (const DialogControlLayout& row : layout.controls) {
        fake.dialog.texts[dialogIndex(row.control)] = row.text;
        fake.dialog.checked[dialogIndex(row.control)] = false;
        fake.dialog.enabled[dialogIndex(row.control)] = true;
        fake.dialog.thumbHidden[dialogIndex(row.control)] = false;
        fake.dialog.entries[dialogIndex(row.control)].clear();
        fake.dialog.chosen[dialogIndex(row.control)] = -1;
        fake.dialog.keys[dialogIndex(row.control)] = {};
    }
    fake.dialog.focus.reset();
}

void closeDialog() {
    record("closeDialog");
    fake.dialog.shown = false;
}

bool dialogShown() {
    return fake.dialog.shown;
}

std::string getDialogText(DialogControl control) {
    return fake.dialog.texts[dialogIndex(control)];
}

void setDialogText(DialogControl control, const std::string& text) {
    fake.dialog.texts[dialogIndex(control)] = text;
}

bool getDialogChecked(DialogControl checkbox) {
    return fake.dialog.checked[dialogIndex(checkbox)];
}

void setDialogChecked(DialogControl checkbox, bool checked) {
    fake.dialog.checked[dialogIndex(checkbox)] = checked;
}

int getDialogSliderPosition(DialogControl slider) {
    return std::atoi(fake.dialog.texts[dialogIndex(slider)].c_str());
}

void setDialogSliderPosition(DialogControl slider, int position) {
    fake.dialog.texts[dialogIndex(slider)] = std::to_string(position);
}

void setDialogSliderThumbShown(DialogControl slider, bool shown) {
    fake.dialog.thumbHidden[dialogIndex(slider)] = !shown;
}

void setDialogChoices(DialogControl list, const std::vector<std::string>& entries) {
    fake.dialog.entries[dialogIndex(list)] = entries;
    fake.dialog.chosen[dialogIndex(list)] = entries.empty() ? -1 : 0;
}

int getDialogChoice(DialogControl list) {
    return fake.dialog.chosen[dialogIndex(list)];
}

void setDialogEnabled(DialogControl control, bool enabled) {
    fake.dialog.enabled[dialogIndex(control)] = enabled;
}

void focusDialogControl(DialogControl control) {
    fake.dialog.focus = control;
}

void addSystemMenuItems(std::span<const SystemMenuItemLayout> items) {
    for (const SystemMenuItemLayout& item : items) fake.systemMenuItems.emplace_back(item.text);
}

void userChoosesSystemMenuItem(SystemMenuItem item) {
    raiseEvent(sourceOf(item), Event::click);
}

void userTypesInDialog(DialogControl box, const std::string& text) {
    if (!fake.dialog.shown) return;
    fake.dialog.texts[dialogIndex(box)] = text;
}

void userPressesKeyInDialog(DialogControl box, const KeyCombination& combination) {
    if (!fake.dialog.shown) return;
    fake.dialog.keys[dialogIndex(box)] = combination;
}

KeyCombination getDialogKey(DialogControl box) {
    return fake.dialog.keys[dialogIndex(box)];
}

void setDialogKey(DialogControl box, const KeyCombination& combination) {
    fake.dialog.keys[dialogIndex(box)] = combination;
}

void userMovesDialogSlider(DialogControl slider, int position) {
    if (!fake.dialog.shown || !fake.dialog.enabled[dialogIndex(slider)] || getDialogSliderPosition(slider) == position)
        return;
    setDialogSliderPosition(slider, position);
    raiseEvent(sourceOf(slider), Event::positionChanged, 0);
}

void userChoosesInDialog(DialogControl list, int entry) {
    if (!fake.dialog.shown || fake.dialog.chosen[dialogIndex(list)] == entry) return;
    fake.dialog.chosen[dialogIndex(list)] = entry;
    raiseEvent(sourceOf(list), Event::choiceChanged, 0);
}

void userClicksInDialog(DialogControl control) {
    if (!fake.dialog.shown || !fake.dialog.enabled[dialogIndex(control)]) return;
    if (settingsDialogLayout.of(control).kind == DialogControlKind::checkbox)
        fake.dialog.checked[dialogIndex(control)] = !fake.dialog.checked[dialogIndex(control)];
    raiseEvent(sourceOf(control), Event::click);
}
