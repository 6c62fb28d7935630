// The screen after a kill: the record of the originals, how the next start
// reads what the displays show, and when the record is written and removed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/colour_temperature.h"
#include "engine/recovery.h"
#include "platform/clock.h"
#include "platform/crash.h"
#include "platform/storage.h"
#include "shell/event_queue.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tests/fake/fake.h"

namespace {

using enum Control;

// What an 8-bit display keeps of a ramp, as read back.
GammaRamp asReadBack(GammaRamp ramp) {
    // Keeps each entry's high byte and repeats it in both bytes: 0x12F0 keeps 0x12, which is 18,
    // and 18 * 257 = 4626, or 0x1212.
    for (std::uint16_t& entry : ramp) entry = static_cast<std::uint16_t>((entry >> 8) * 257);
    return ramp;
}

// The display's own ramp in these tests; not the identity, so a restore to identity instead of it
// would show.
const GammaRamp calibrated = gammaRamp(1.25);

TEST(RecordBytes, ComeBackAsTheyWent) {
    // Keys with backslashes, with non-ASCII text and an empty one, so encoding must carry any
    // bytes; an empty list must round-trip too.
    const std::vector<RecordedDisplay> displays{{"\\\\?\\DISPLAY#A#0000", gammaRamp(1.25)},
                                                {"显示器 2", identityRamp()},
                                                {"", gammaRamp(0.7)}};
    EXPECT_EQ(decodeRecord(encodeRecord(displays)), displays);
    EXPECT_EQ(decodeRecord(encodeRecord({})), std::vector<RecordedDisplay>{});
}

TEST(RecordBytes, AnythingButAnIntactRecordOfThisVersionIsRefused) {
    // Two displays encoded; each bad case below changes its own copy of these bytes.
    const std::vector<std::uint8_t> good = encodeRecord({{"key", calibrated}, {"other", identityRamp()}});
    auto changed = [&](const std::function<void(std::vector<std::uint8_t>&)>& change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> bad{
        {"empty", {}},
        {"cut in the middle", changed([](auto& b) { b.resize(b.size() / 2); })},
        {"last byte missing", changed([](auto& b) { b.pop_back(); })},
        {"one entry changed", changed([](auto& b) { b[40] ^= 0x10; })},
        {"trailing bytes", changed([](auto& b) { b.push_back(0); })},
        {"another file's magic", changed([](auto& b) { b[0] = 'X'; })},
        {"a later version", [&] {
             // A well-formed record of version 3: magic, version, no displays, its checksum.
             std::vector<std::uint8_t> other = encodeRecord({});
             // Byte 4 is the version.
             other[4] = 3;
             // The checksum is recomputed over every byte but the last eight and stored in those
             // eight, low byte first, so only the version is wrong and decodeRecord must refuse on
             // it alone.
             std::uint64_t hash = 14695981039346656037ull;
             for (std::size_t i = 0; i + 8 < other.size(); ++i) hash = (hash ^ other[i]) * 1099511628211ull;
             for (int i = 0; i < 8; ++i) other[other.size() - 8 + i] = static_cast<std::uint8_t>(hash >> (8 * i));
             return other;
         }()},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!', '!', '!'}},
    };
    // Every bad input must decode to nullopt; the name tells which one did not.
    for (const auto& [name, bytes] : bad) EXPECT_FALSE(decodeRecord(bytes).has_value()) << name;
}

struct Shown {
    const char* name;
    // Built only when the test body calls it.
    std::function<GammaRamp()> ramp;
    // original for the recorded ramp itself, ownAdjustment for one the program's offsets or
    // warming could make from it, foreign for the rest.
    ShownRamp expected;
};

void PrintTo(const Shown& s, std::ostream* out) {
    *out << s.name;
}

class WhatADisplayShows : public ::testing::TestWithParam<Shown> {};

TEST_P(WhatADisplayShows, IsTheOriginalTheProgramsOwnRampOrAnotherProgramsRamp) {
    // The recorded original goes first, what the display shows second.
    EXPECT_EQ(classifyShownRamp(calibrated, GetParam().ramp()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, WhatADisplayShows, ::testing::Values(
    Shown{"TheOriginal", [] { return calibrated; }, ShownRamp::original},
    Shown{"TheOriginalAsAnEightBitDisplayKeepsIt", [] { return asReadBack(calibrated); }, ShownRamp::original},
    Shown{"Night", [] { return asReadBack(computeRamp(calibrated, {-15, -15, -15})); }, ShownRamp::ownAdjustment},
    Shown{"TheDarkEnd", [] { return computeRamp(calibrated, {-50, -50, -50}); }, ShownRamp::ownAdjustment},
    Shown{"Game", [] { return computeRamp(calibrated, {25, 25, 25}); }, ShownRamp::ownAdjustment},
    Shown{"AColourOfItsOwnPerChannel", [] { return asReadBack(computeRamp(calibrated, {10, -20, 5})); },
          ShownRamp::ownAdjustment},
    Shown{"OneChannelOnly", [] { return computeRamp(calibrated, {0, 0, -40}); }, ShownRamp::ownAdjustment},
    Shown{"AnOffsetFromAHandEditedFile", [] { return computeRamp(calibrated, {-100, 0, 300}); },
          ShownRamp::ownAdjustment},
    Shown{"AWarmNight", [] { return asReadBack(warmedRamp(computeRamp(calibrated, {-15, -15, -15}),
                                                         factorsForColourTemperature(3400))); },
          ShownRamp::ownAdjustment},
    Shown{"WarmOnly", [] { return warmedRamp(calibrated, factorsForColourTemperature(5000)); }, ShownRamp::ownAdjustment},
    Shown{"AWarmColourOfItsOwnPerChannel",
          [] { return asReadBack(warmedRamp(computeRamp(calibrated, {20, -5, 0}), factorsForColourTemperature(2600))); },
          ShownRamp::ownAdjustment},
    Shown{"AWarmNightInItsBandForm",
          [] { return asReadBack(warmedRampWithinBand(computeRamp(calibrated, {-15, -15, -15}),
                                                      factorsForColourTemperature(3400))); },
          ShownRamp::ownAdjustment},
    Shown{"TheWarmestNightInItsBandForm",
          [] { return asReadBack(warmedRampWithinBand(computeRamp(calibrated, {-15, -15, -15}),
                                                      factorsForColourTemperature(1900))); },
          ShownRamp::ownAdjustment},
    Shown{"AWarmColourOfItsOwnPerChannelInItsBandForm",
          [] { return warmedRampWithinBand(computeRamp(calibrated, {10, -30, -20}), factorsForColourTemperature(2600)); },
          ShownRamp::ownAdjustment},
    Shown{"AWarmGame", [] { return warmedRamp(computeRamp(calibrated, {10, 10, 10}), factorsForColourTemperature(3400)); },
          ShownRamp::ownAdjustment},
    // Another program's white point: every row scaled by a factor of its own, red too.
    Shown{"AnotherProgramsWhitePoint", [] { return asReadBack(warmedRamp(calibrated, {0.955, 0.93, 0.885})); },
          ShownRamp::foreign},
    Shown{"AWarmGameWithItsRedScaledToo",
          [] {
              const ChannelFactors warm = factorsForColourTemperature(3400);
              // Only red departs from the 3400 K factors here, and that alone must make the ramp
              // foreign.
              return warmedRamp(computeRamp(calibrated, {10, 10, 10}), {0.97, warm.green, warm.blue});
          },
          ShownRamp::foreign},
    Shown{"AWarmGameWithGreenAndBlueOfTwoTemperatures",
          [] {
              const double green = factorsForColourTemperature(3400).green;
              const double blue = factorsForColourTemperature(5000).blue;
              // Green from 3400 K and blue from 5000 K: no single temperature gives this pair, so
              // the ramp is foreign.
              return warmedRamp(computeRamp(calibrated, {10, 10, 10}), {1.0, green, blue});
          },
          ShownRamp::foreign},
    Shown{"AnotherCurveWarmed",
          [] { return warmedRamp(gammaRamp(0.6), factorsForColourTemperature(3400)); }, ShownRamp::foreign},
    Shown{"AnotherCurveMovedIntoTheBand",
          [] { return nearestAcceptedRamp(computeRamp(gammaRamp(3.0), {-50, -50, -50})); }, ShownRamp::foreign},
    Shown{"AnotherGammaCurve", [] { return gammaRamp(0.6); }, ShownRamp::foreign},
    Shown{"Identity", [] { return identityRamp(); }, ShownRamp::foreign}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WhatADisplayShowsInTheBand, IsTheProgramsOwnWhenItsOriginalIsTheOneThatWasMovedIntoTheBand) {
    // A calibration whose own ramp lies outside the band.
    const GammaRamp dark = computeRamp(gammaRamp(3.0), {-50, -50, -50});
    // A gamma 3.0 curve taken 50 darker falls outside the accepted band, so what the display shows
    // is the nearest accepted ramp, and it must still count as the program's own.
    ASSERT_FALSE(withinAcceptedBand(dark));
    EXPECT_EQ(classifyShownRamp(dark, nearestAcceptedRamp(computeRamp(dark, {-20, -20, -20}))),
              ShownRamp::ownAdjustment);
    EXPECT_EQ(classifyShownRamp(dark, nearestAcceptedRamp(dark)), ShownRamp::ownAdjustment)
        << "a restore that got no further than the band";
}

// Runs of the whole program against one set of displays and files.
class Restarts : public ::testing::Test {
protected:
    void SetUp() override {
        resetFake();
        // Each test starts with the display at calibrated, the ramp every restore must return to.
        fake.display().ramp = calibrated;
    }

    // A run the user ends as given; a kill ends it without closing the window.
    void run(const std::function<void()>& userSession) {
        // Only the program is reset between runs; the fake's displays and files carry over, so
        // each run finds what the one before left.
        resetProgramForNextRun();
        fake.userSession = userSession;
        programEntry();
    }

    static void killed() {}
    static void closes() { destroyMainWindow(); }

    // A record exists only while its path is among the fake's files.
    bool recordExists() const { return fake.files.count(recordFilePath()) == 1; }
};

TEST_F(Restarts, AKillWithNightIsUndoneAtTheNextStartAndNeverCompounds) {
    // Each start restores calibrated before the Night click, so the second kill's Night is taken
    // from calibrated again and equals the first, not Night on Night.
    for (int kill = 0; kill < 2; ++kill) {
        run([] {
            userClicks(nightButton);
            ASSERT_EQ(fake.display().ramp, computeRamp(calibrated, {-15, -15, -15}));
        });
        EXPECT_TRUE(recordExists()) << "the process is gone; its record stays";
        EXPECT_EQ(fake.display().ramp, computeRamp(calibrated, {-15, -15, -15})) << "a kill leaves the ramp";
    }
    run([] {
        EXPECT_EQ(fake.display().ramp, calibrated) << "written back at start";
        // The slider starts at 100, not at the Night the kill left.
        EXPECT_EQ(fake.sliderPositions[indexOf(brightnessSlider)], 100);
        EXPECT_EQ(programState().displays.displays[0].original, calibrated);
        userClicks(gameButton);
        closes();
    });
    EXPECT_EQ(fake.display().ramp, calibrated);
    EXPECT_FALSE(recordExists()) << "a clean close removes it";
}

TEST_F(Restarts, AfterAKillAnotherProgramsRampIsLeftAloneAndRestoredAtClose) {
    run([] { userClicks(nightButton); });
    const GammaRamp theirs = gammaRamp(0.6);
    // Another program's ramp replaces the kill's Night; clearing the writes leaves only the next
    // run's to check.
    otherProgramWrites(fake.display(), theirs);
    fake.display().writes.clear();

    // The shown ramp is foreign, so the start takes it as the original: nothing is written then,
    // and the close writes it back and removes the record.
    run([] {
        EXPECT_TRUE(fake.display().writes.empty()) << "nothing written at start";
        userClicks(nightButton);
        closes();
    });

    EXPECT_EQ(fake.display().ramp, theirs);
    EXPECT_FALSE(recordExists());
}

struct StartCase {
    const char* name;
    std::function<void()> before;  // the record and the display as the start finds them
    GammaRamp runsOriginal;        // what the run takes for the display's own ramp
    // Whether the start writes runsOriginal to the display.
    bool writtenAtStart;
    // Whether the record file is there once the run is over.
    bool recordAfterStart;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

void recordOriginal(const GammaRamp& original) {
    // A record of one entry for display 0, with no time given.
    fake.files[recordFilePath()] = encodeRecord({{fake.display().key, original}});
}

class StartWithARecord : public Restarts, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartWithARecord, DecidesWhatTheDisplaysOwnRampIs) {
    const StartCase& c = GetParam();
    c.before();
    // Taken before the run, to tell a start that wrote from one that did not.
    const GammaRamp shownAtStart = fake.display().ramp;

    // The session does nothing and never closes the window, so only the start's own steps act.
    run([] {});

    EXPECT_EQ(programState().displays.displays[0].original, c.runsOriginal);
    EXPECT_EQ(fake.display().writes.size(), c.writtenAtStart ? 1u : 0u);
    EXPECT_EQ(fake.display().ramp, c.writtenAtStart ? c.runsOriginal : shownAtStart);
    EXPECT_EQ(recordExists(), c.recordAfterStart);
}

INSTANTIATE_TEST_SUITE_P(, StartWithARecord, ::testing::Values(
    StartCase{"NoRecord", [] {}, calibrated, false, false},
    StartCase{"OwnNight", [] {
                  // The program's own ramps are written back at start and their record kept; a
                  // record that matches the shown ramp, or one beside a foreign ramp, is removed.
                  recordOriginal(calibrated);
                  fake.display().ramp = computeRamp(calibrated, {-15, -15, -15});
              }, calibrated, true, true},
    StartCase{"OwnColourPerChannel", [] {
                  recordOriginal(calibrated);
                  fake.display().ramp = asReadBack(computeRamp(calibrated, {10, -20, 5}));
              }, calibrated, true, true},
    StartCase{"OwnDarkEnd", [] {
                  recordOriginal(calibrated);
                  fake.display().ramp = computeRamp(calibrated, {-50, -50, -50});
              }, calibrated, true, true},
    StartCase{"OwnWarmNightInItsBandForm", [] {
                  recordOriginal(calibrated);
                  fake.display().ramp = warmedRampWithinBand(computeRamp(calibrated, {-15, -15, -15}),
                                                             factorsForColourTemperature(3400));
              }, calibrated, true, true},
    StartCase{"TheOriginalItself", [] { recordOriginal(calibrated); }, calibrated, false, false},
    StartCase{"AnotherProgramsWhitePoint", [] {
                  recordOriginal(calibrated);
                  fake.display().ramp = warmedRamp(calibrated, {0.955, 0.93, 0.885});
              }, warmedRamp(calibrated, {0.955, 0.93, 0.885}), false, false},
    StartCase{"AForeignRamp", [] {
                  recordOriginal(calibrated);
                  fake.display().ramp = gammaRamp(0.6);
              }, gammaRamp(0.6), false, false},
    StartCase{"ATruncatedRecord", [] {
                  recordOriginal(identityRamp());
                  // Cut to 900 bytes, the record no longer decodes, so the shown Night is taken as
                  // the original and the record is removed.
                  fake.files[recordFilePath()].resize(900);
                  fake.display().ramp = computeRamp(identityRamp(), {-15, -15, -15});
              }, computeRamp(identityRamp(), {-15, -15, -15}), false, false},
    StartCase{"AnotherVersionsRecord", [] {
                  recordOriginal(identityRamp());
                  // Version byte 9 with the checksum left as it was; such a record is removed
                  // unused.
                  fake.files[recordFilePath()][4] = 9;
                  fake.display().ramp = computeRamp(identityRamp(), {-15, -15, -15});
              }, computeRamp(identityRamp(), {-15, -15, -15}), false, false},
    StartCase{"ARecordOfAnotherDisplay", [] {
                  // The only entry names another monitor, so this display has nothing on record;
                  // the entry stays for that monitor.
                  fake.files[recordFilePath()] = encodeRecord({{"some other monitor", identityRamp()}});
              }, calibrated, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Restarts, ACaptureThatFailsLeavesTheRecordForALaterStart) {
    recordOriginal(identityRamp());
    const std::vector<std::uint8_t> record = fake.files[recordFilePath()];
    fake.display().ramp = computeRamp(identityRamp(), {-15, -15, -15});
    // Nothing can be read, so this run cannot compare the shown ramp with the record and must
    // leave the record byte for byte.
    fake.display().reads = false;
    fake.wholeScreen.reads = false;

    run(closes);

    EXPECT_TRUE(fake.display().writes.empty());
    EXPECT_EQ(fake.files[recordFilePath()], record);

    // With reads back, the next start finds Night under the record and restores identity.
    fake.display().reads = true;  // the display can be read again
    run(closes);
    EXPECT_EQ(fake.display().ramp, identityRamp());
    EXPECT_FALSE(recordExists());
}

TEST_F(Restarts, TheRecordIsWrittenOnceBeforeTheFirstAdjustedWrite) {
    run([] {
        EXPECT_EQ(loggedCount("replaceFile"), 0) << "an idle start writes no record";
        // The first adjustment; loggedCalls keeps just the two named calls in order, so two
        // entries mean one record write and one ramp write.
        userMovesSlider(redSlider, 40);
        const std::vector<std::string> calls = loggedCalls({"replaceFile", "setDeviceGammaRamp"});
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], "replaceFile") << "stored before the ramp changes";
        // Eleven positions, 0 to 100 in tens, then Night: none of them writes the record again.
        for (int position = 0; position <= 100; position += 10) userMovesSlider(brightnessSlider, position);
        userClicks(nightButton);
        EXPECT_EQ(loggedCount("replaceFile"), 1) << "no disk write per adjustment";
        // The entry holds display 0's key, the calibrated original and the clock's seconds now.
        EXPECT_EQ(decodeRecord(fake.files[recordFilePath()]),
                  (std::vector<RecordedDisplay>{{fake.display().key, calibrated, secondsSinceEpoch()}}));
        closes();
    });
    EXPECT_FALSE(recordExists());
}

TEST_F(Restarts, ARestoreThatIsRefusedKeepsTheRecord) {
    run([] {
        userClicks(nightButton);
        // The display now refuses every write, so the close cannot restore and the record must
        // stay.
        fake.display().refusesAll = true;
        closes();
    });
    EXPECT_EQ(decodeRecord(fake.files[recordFilePath()]),
              (std::vector<RecordedDisplay>{{fake.display().key, calibrated, secondsSinceEpoch()}}));
}

TEST_F(Restarts, ALeftoverThatCannotBeUndoneKeepsItsRecordUntilItCanBe) {
    run([] { userClicks(nightButton); });  // killed
    // The second run starts with the kill's Night shown, but nothing can be written, so it cannot
    // be undone.
    fake.display().refusesAll = true;       // a run in which nothing can be written
    run(closes);
    ASSERT_EQ(fake.display().ramp, computeRamp(calibrated, {-15, -15, -15}));
    EXPECT_TRUE(recordExists()) << "the leftover is still there: so is the record";

    fake.display().refusesAll = false;
    run(closes);
    EXPECT_EQ(fake.display().ramp, calibrated);
    EXPECT_FALSE(recordExists());
}

TEST_F(Restarts, ARecordMadeOnTheWholeScreenIsTheNextStartsPrimaryDisplay) {
    // Every enumerated display fails to open, so the run works on the whole screen and records it
    // there.
    fake.display().opens = false;  // nothing enumerated can be opened: the whole screen stands in
    fake.wholeScreen.ramp = calibrated;
    run([] {
        userClicks(nightButton);
        ASSERT_EQ(fake.wholeScreen.ramp, computeRamp(calibrated, {-15, -15, -15}));
    });
    // The next start reaches the display itself, showing what the kill left.
    fake.display().opens = true;
    // The display now opens, showing the whole screen's Night; the record made on the whole screen
    // must be matched to it as the primary display.
    fake.display().ramp = fake.wholeScreen.ramp;

    run(closes);

    EXPECT_EQ(fake.display().ramp, calibrated);
    EXPECT_FALSE(recordExists());
}

TEST_F(Restarts, ARecordThatCannotBeWrittenIsTriedOnceAndTheProgramWorksOn) {
    fake.filesWritable = false;
    run([] {
        // Eleven slider positions, 0 to 200 in twenties, then Night: still one attempt to store
        // the record.
        for (int position = 0; position <= 200; position += 20) userMovesSlider(brightnessSlider, position);
        userClicks(nightButton);
        EXPECT_EQ(fake.display().ramp, computeRamp(calibrated, {-15, -15, -15}));
        EXPECT_EQ(loggedCount("replaceFile"), 1) << "not a disk write per adjustment";
        closes();
    });
    EXPECT_EQ(fake.display().ramp, calibrated);
}

TEST_F(Restarts, WithoutALocalDataFolderTheProgramStillAdjustsAndRestores) {
    // No local data folder: no path for the record, so no file of any kind is made.
    fake.localData.clear();
    run([] {
        userClicks(nightButton);
        EXPECT_EQ(fake.display().ramp, computeRamp(calibrated, {-15, -15, -15}));
        closes();
    });
    EXPECT_EQ(fake.display().ramp, calibrated);
    EXPECT_TRUE(fake.files.empty());
}

TEST_F(Restarts, AFullRecordMakesRoomForThisRunsDisplayAndAKillIsStillUndone) {
    // Projectors met and unplugged before, as many as a record holds.
    std::vector<RecordedDisplay> met;
    // mostRampsKept entries, each an hour older than the one before: i = 0 one hour ago, the last
    // mostRampsKept hours ago.
    for (std::size_t i = 0; i < mostRampsKept; ++i) {
        const std::int64_t hoursAgo = static_cast<std::int64_t>(i) + 1;
        met.push_back({"projector " + std::to_string(i), gammaRamp(0.5 + 0.05 * double(i)),
                       secondsSinceEpoch() - hoursAgo * 3600});
    }
    fake.files[recordFilePath()] = encodeRecord(met);

    run([] { userClicks(nightButton); });  // killed

    const std::optional<std::vector<RecordedDisplay>> onRecord = decodeRecord(fake.files[recordFilePath()]);
    ASSERT_TRUE(onRecord.has_value()) << "written no bigger than it can be read";
    ASSERT_EQ(onRecord->size(), mostRampsKept);
    EXPECT_EQ(onRecord->front().key, fake.display().key);
    // The oldest, projector mostRampsKept - 1, is dropped; this display's entry goes first, so
    // projector mostRampsKept - 2 ends the list.
    EXPECT_EQ(onRecord->back().key, "projector " + std::to_string(mostRampsKept - 2))
        << "the one seen longest ago made room";
    run(closes);
    EXPECT_EQ(fake.display().ramp, calibrated);
}

TEST_F(Restarts, EntriesNotSeenForAMonthSayNothingAndAreDropped) {
    const std::int64_t now = secondsSinceEpoch(), day = 24 * 60 * 60;
    const GammaRamp colourToolsRamp = computeRamp(calibrated, {-15, -15, -15});
    // Display 0's entry and projector a are 31 days old, projector b 29.
    fake.files[recordFilePath()] = encodeRecord({{fake.display().key, calibrated, now - 31 * day},
                                                 {"projector a", identityRamp(), now - 31 * day},
                                                 {"projector b", identityRamp(), now - 29 * day}});
    fake.display().ramp = colourToolsRamp;

    run([&] {
        EXPECT_TRUE(fake.display().writes.empty());
        // The stale entry counts for nothing, so the shown ramp is the original and nothing is
        // written, though it is calibrated under Night's offsets.
        EXPECT_EQ(programState().displays.displays[0].original, colourToolsRamp);
        userClicks(nightButton);
    });

    const std::optional<std::vector<RecordedDisplay>> onRecord = decodeRecord(fake.files[recordFilePath()]);
    ASSERT_TRUE(onRecord.has_value());
    std::vector<std::string> keys;
    for (const RecordedDisplay& entry : *onRecord) keys.push_back(entry.key);
    // Projector a, unseen for over a month, is dropped; b is kept beside the fresh entry.
    EXPECT_EQ(keys, (std::vector<std::string>{fake.display().key, "projector b"}));
}

TEST_F(Restarts, AFileTooLargeToBeARecordIsRemovedSoTheNextKillIsUndone) {
    // One byte past largestOwnFile, so the start cannot take it for a record of its own.
    fake.files[recordFilePath()] = std::vector<std::uint8_t>(largestOwnFile + 1, 'x');
    run([] {
        EXPECT_EQ(fake.files.count(recordFilePath()), 0u) << "not ours: removed at start, as a damaged record is";
        userClicks(nightButton);
    });  // killed
    // The kill's Night left a fresh record in its place.
    EXPECT_EQ(decodeRecord(fake.files[recordFilePath()]),
              (std::vector<RecordedDisplay>{{fake.display().key, calibrated, secondsSinceEpoch()}}));

    run(closes);
    EXPECT_EQ(fake.display().ramp, calibrated);
    EXPECT_FALSE(recordExists());
}

struct UnwritableRecord {
    const char* name;
    std::function<void()> make;
};

void PrintTo(const UnwritableRecord& u, std::ostream* out) {
    *out << u.name;
}

class ARecordThatCannotBeStored : public Restarts, public ::testing::WithParamInterface<UnwritableRecord> {};

TEST_P(ARecordThatCannotBeStored, IsSaidOncePerRunAndTheProgramWorksOn) {
    GetParam().make();
    // Two runs: the warning comes once in each run, not once ever.
    for (int runs = 0; runs < 2; ++runs) {
        run([] {
            userClicks(nightButton);
            EXPECT_EQ(fake.display().ramp, computeRamp(calibrated, {-15, -15, -15}));
            ASSERT_EQ(fake.messageBoxes.size(), 1u);
            EXPECT_EQ(fake.messageBoxes[0].title, "原始伽马曲线未记录");
            EXPECT_NE(fake.messageBoxes[0].text.find(recordFilePath()), std::string::npos) << "names the file";
            EXPECT_EQ(fake.messageBoxes[0].kind, MessageBoxKind::warning);
            // New originals to store, and more adjustments: tried again, not said again.
            fake.displays.push_back(secondDisplay(gammaRamp(0.9)));
            raiseEvent(mainWindowSource, Event::displaysChanged);
            userClicks(gameButton);
            userMovesSlider(brightnessSlider, 40);
            EXPECT_EQ(fake.messageBoxes.size(), 1u);
            closes();
        });
        EXPECT_EQ(fake.display(0).ramp, calibrated) << "a close still puts the screen back";
        EXPECT_EQ(fake.display(1).ramp, gammaRamp(0.9));
        // The second display goes, so the next run starts with one, as this one did.
        fake.displays.pop_back();
    }
}

INSTANTIATE_TEST_SUITE_P(, ARecordThatCannotBeStored,
                         ::testing::Values(UnwritableRecord{"AFolderInItsPlace",
                                                            [] { fake.folders.push_back(recordFilePath()); }},
                                           UnwritableRecord{"NoRightToWrite", [] { fake.filesWritable = false; }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Restarts, ARecordThatCannotBeStoredAtCloseSaysNothing) {
    run([] {
        userClicks(nightButton);  // stored
        fake.filesWritable = false;
        fake.display().refusesAll = true;  // its way back refused: the record is written again at close
        closes();
    });
    // One store at the Night click, and one more at close after the restore is refused; the second
    // fails without a message.
    EXPECT_EQ(loggedCount("replaceFile"), 2);
    EXPECT_TRUE(fake.messageBoxes.empty()) << "nothing holds up the exit";
}

struct HeldRecord {
    const char* name;
    int failingReads;  // reads that find the file there but cannot read it
    // Whether this run reads the record after all and restores from it.
    bool recovered;
};

void PrintTo(const HeldRecord& h, std::ostream* out) {
    *out << h.name;
}

class ARecordHeldByAnotherProgram : public Restarts, public ::testing::WithParamInterface<HeldRecord> {};

TEST_P(ARecordHeldByAnotherProgram, IsReadOnceFreeOrLeftUntouchedForALaterStart) {
    const GammaRamp linear = identityRamp();
    fake.display().ramp = linear;
    run([] { userClicks(nightButton); });  // killed: Night stays, and so does the record
    const std::vector<std::uint8_t> record = fake.files[recordFilePath()];
    // The reads that fail before one works: 2 are outlasted by the start, 1000 are not.
    fake.failingReads[recordFilePath()] = GetParam().failingReads;  // a virus scanner holds it

    run([] {
        // Game and Night on top of the kill's Night; with the record unread, the program cannot
        // tell whether the shown ramp is a leftover.
        userClicks(gameButton);
        userClicks(nightButton);
        closes();
    });

    if (GetParam().recovered) {
        EXPECT_EQ(fake.display().ramp, linear);
        EXPECT_FALSE(recordExists());
        EXPECT_TRUE(fake.messageBoxes.empty());
        return;
    }
    // Unread, the record stays byte for byte, and one warning names its path.
    EXPECT_EQ(fake.files[recordFilePath()], record) << "neither replaced nor removed";
    ASSERT_EQ(fake.messageBoxes.size(), 1u) << "a ramp that may be a leftover is not taken silently";
    EXPECT_NE(fake.messageBoxes[0].text.find(recordFilePath()), std::string::npos);
    EXPECT_EQ(fake.messageBoxes[0].kind, MessageBoxKind::warning);

    fake.failingReads.clear();  // free again at the next start
    // The record reads now, so the kill's Night is undone and the record removed.
    run(closes);
    EXPECT_EQ(fake.display().ramp, linear);
    EXPECT_FALSE(recordExists());
}

INSTANTIATE_TEST_SUITE_P(, ARecordHeldByAnotherProgram,
                         ::testing::Values(HeldRecord{"ForAMoment", 2, true}, HeldRecord{"ForTheWholeStart", 1000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Restarts, WithNothingOnRecordALinearRampUnderOffsetsIsTakenAsFoundAndLogged) {
    // Another user's Night left on the display across a switch of users, whose
    // record is in that user's profile.
    const GammaRamp anotherUsersNight = computeRamp(identityRamp(), {-15, -15, -15});
    // A linear ramp under Night's offsets, with no record: kept as the original, nothing written,
    // and one notice naming the display.
    fake.display().ramp = anotherUsersNight;

    run(closes);

    EXPECT_EQ(fake.display().ramp, anotherUsersNight);
    ASSERT_EQ(fake.notices.size(), 1u);
    EXPECT_NE(fake.notices[0].find(fake.display().name), std::string::npos);
    EXPECT_TRUE(fake.messageBoxes.empty()) << "nothing the user can act on";
}

TEST_F(Restarts, ADisplayRecordedUnderAnotherKeyIsKnownByTheProgramsLeftover) {
    run([] { userClicks(nightButton); });  // killed
    // No entry has the new key; the start must still see its own Night on the display, restore
    // calibrated and remove the record.
    fake.display().key = "\\\\?\\DISPLAY#Docked_Monitor#0000";  // the same monitor, through a dock now

    run(closes);

    EXPECT_EQ(fake.display().ramp, calibrated);
    EXPECT_FALSE(recordExists());
}

}  // namespace
