// Tunes built into images for the installed boards with SDCC and played in ucsim's 8051 simulator with
// each board's crystal and chip: the image against the Intel HEX format and the chip's flash, every
// note against equal temperament and its value, and the refusals of what a chip cannot hold.
#include "HexRecords.h"
#include "MidiBytes.h"
#include "RepeatedText.h"
#include "RunProgram.h"
#include "ScratchFolder.h"

#include "kelvane/board/BoardCatalog.h"
#include "kelvane/board/DataFolder.h"
#include "kelvane/board/FirmwareBuild.h"
#include "kelvane/encoding/NotationEncoder.h"
#include "kelvane/import/SongImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

namespace kelvane::board {
namespace {

const std::string DataFolder = KELVANE_BUILD_DATADIR;

BoardCatalog installedCatalog() {
    return std::get<BoardCatalog>(BoardCatalog::load(DataFolder + "/" + BoardsFileName));
}

Board installedBoard(const std::string& id) {
    const BoardCatalog catalog = installedCatalog();
    return std::get<Board>(catalog.resolve(*catalog.preset(id), {}));
}

std::vector<std::string> completePresets() {
    std::vector<std::string> ids;
    const BoardCatalog catalog = installedCatalog();
    for (const BoardPreset& preset : catalog.presets())
        if (catalog.isComplete(preset))
            ids.push_back(preset.id);
    return ids;
}

ProgramTune tuneOf(const std::string& label, std::string_view notation, int key, int octave, int speed) {
    const std::optional<NoteCodeBuffer> notes = EncodeNotation(notation);
    if (!notes)
        throw std::runtime_error("the test tune " + label + " does not encode");
    return {label, *notes, {key, octave, speed}};
}

BuildResult build(const FirmwareProgram& program, bool verify = true,
                  const std::atomic<bool>* cancel = nullptr) {
    return buildFirmware(program, Toolchain::find(), {DataFolder, verify, cancel});
}

// A note as a musician reads it: its MIDI key number and its value in quarter notes.
struct WrittenNote {
    int midiKey;
    double quarters;
};

double equalTempered(int midiKey) { return 440 * std::pow(2.0, (midiKey - 69) / 12.0); }

// Each note sounds at its equal-tempered pitch and begins when the values before it have passed.
void expectPlayedAsWritten(const std::vector<MeasuredNote>& played, const std::vector<WrittenNote>& written,
                           int speed) {
    ASSERT_EQ(played.size(), written.size());
    const double quarter = 60.0 / speed;
    double due = played.front().begin;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const double hz = equalTempered(written[i].midiKey), value = written[i].quarters * quarter;
        EXPECT_NEAR(played[i].frequencyHz, hz, hz * 0.005) << "note " << i + 1;
        EXPECT_NEAR(played[i].begin, due, value * 0.01) << "note " << i + 1;
        due += value;
    }
}

// C5, G4 and E4, C4 (eighths, sixteenths), then a quarter G3 from the low register; ordinary notes
// that sound for 7/8 of their value.
constexpr std::string_view ShortTune = " .1_, 5_, 3__, 1__, 5.,";
const std::vector<WrittenNote> ShortTuneNotes = {{72, 0.5}, {67, 0.5}, {64, 0.25}, {60, 0.25}, {55, 1}};

class InstalledBoard : public ::testing::TestWithParam<std::string> {};

TEST_P(InstalledBoard, PlaysAShortTuneInTuneAndInTime) {
    const Board board = installedBoard(GetParam());
    const FirmwareProgram program("short", board, {tuneOf("short.txt", ShortTune, 0, 2, 600)}, false);
    const BuildResult built = build(program);
    ASSERT_FALSE(built.failure) << built.failure->message;
    ASSERT_TRUE(built.verification);
    const Verification& proof = *built.verification;
    for (const std::string& problem : proof.problems())
        ADD_FAILURE() << problem;
    EXPECT_TRUE(proof.proven());
    expectPlayedAsWritten(proof.notes, ShortTuneNotes, 600);
    for (std::size_t i = 0; i < proof.notes.size(); ++i) {
        const MeasuredNote& note = proof.notes[i];
        const double value = ShortTuneNotes[i].quarters * 0.1;
        EXPECT_NEAR(std::clamp(value * 7 / 8, note.end.low - note.begin, note.end.high - note.begin),
                    value * 7 / 8, value * 0.01)
            << "note " << i + 1 << " sounds 7/8 of its value";
    }

    const std::vector<testing::HexRecord> records = testing::hexRecords(built.image->hex.text());
    ASSERT_FALSE(records.empty());
    for (const testing::HexRecord& record : records) {
        EXPECT_TRUE(record.checksumAddsUp);
        EXPECT_TRUE(record.lengthAgrees);
        EXPECT_LE(record.address + record.count, board.flashBytes) << "a byte past the chip's flash";
    }
    EXPECT_EQ(records.back().type, 1) << "the last record ends the file";
    EXPECT_EQ(std::ranges::count(records, 1, &testing::HexRecord::type), 1);
    EXPECT_EQ(records.front().address, 0) << "the reset vector";
    std::printf("%s: code %d of %d bytes, internal RAM %d of %d bytes (%d for the stack); %s\n",
                board.id.c_str(), built.fit->codeBytes, board.flashBytes, built.fit->ramBytes, board.ramBytes,
                built.fit->stackBytes, proof.figures().c_str());
}

INSTANTIATE_TEST_SUITE_P(Presets, InstalledBoard, ::testing::ValuesIn(completePresets()),
                         [](const auto& info) {
                             std::string name;
                             for (char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(BoardBuild, PlaysEveryTuneWithItsOwnSettingsAndComesRoundAgainWhenLooping) {
    // The second tune a fifth and an octave up at twice the speed, under a label that would end a comment.
    const FirmwareProgram program("two", installedBoard("89c51-12m-p15"),
                                  {tuneOf("first.txt", " 1_, 3_,", 0, 2, 600),
                                   tuneOf("evil */ label\n.mid", " 5__, .1__,", 7, 3, 1200)},
                                  true);
    const BuildResult built = build(program);
    ASSERT_FALSE(built.failure) << built.failure->message;
    for (const std::string& problem : built.verification->problems())
        ADD_FAILURE() << problem;
    EXPECT_TRUE(built.verification->finished) << "the program did not begin its second round";
    const std::vector<MeasuredNote>& notes = built.verification->notes;
    ASSERT_EQ(notes.size(), 4u);
    expectPlayedAsWritten({notes.begin(), notes.begin() + 2}, {{60, 0.5}, {64, 0.5}}, 600);
    expectPlayedAsWritten({notes.begin() + 2, notes.end()}, {{86, 0.25}, {91, 0.25}}, 1200);
}

TEST(BoardBuild, WaitsOutRestsBeforeAndBetweenTunes) {
    // C4 for an eighth; a tune of an eighth rest alone; a sixteenth rest, then G4 for a sixteenth.
    const FirmwareProgram program("rests", installedBoard("89c52-12m-p15"),
                                  {tuneOf("note.txt", " 1_,", 0, 2, 600),
                                   tuneOf("rest.txt", " r_,", 0, 2, 600),
                                   tuneOf("late.txt", " r__, 5__,", 0, 2, 600)},
                                  false);
    const BuildResult built = build(program);
    ASSERT_FALSE(built.failure) << built.failure->message;
    for (const std::string& problem : built.verification->problems())
        ADD_FAILURE() << problem;
    const std::vector<MeasuredNote>& notes = built.verification->notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NEAR(notes[0].frequencyHz, equalTempered(60), equalTempered(60) * 0.005);
    EXPECT_NEAR(notes[1].frequencyHz, equalTempered(67), equalTempered(67) * 0.005);
    // An eighth, an eighth rest and a sixteenth rest at 600 quarter notes a minute; each of the two
    // Play calls between sets itself up (a long division) in under 2 ms.
    EXPECT_NEAR(notes[1].begin - notes[0].begin, 0.05 + 0.05 + 0.025 + 2e-3, 2e-3);
}

// A beeper driven through an NPN transistor rests low. With either tone timer the pin goes low as the
// program starts and holds low whenever nothing sounds: before the first note, in each note's silence
// with the rests after it, between the tunes and after the last. The notes are proven as on any board.
TEST(BoardBuild, ABeeperRestingLowHoldsLowWheneverNothingSounds) {
    const BoardCatalog catalog = installedCatalog();
    BoardSettings restingLow;
    restingLow.beeperIdle = 0;
    // C4 and G4 eighths with an eighth rest between; then a sixteenth rest and C5 for a sixteenth, at
    // 600 quarter notes a minute. Every note is ordinary, so a silence follows each.
    const std::vector<ProgramTune> tunes = {tuneOf("first.txt", " 1_, r_, 5_,", 0, 2, 600),
                                            tuneOf("second.txt", " r__, .1__,", 0, 2, 600)};
    const std::vector<WrittenNote> written = {{60, 1.0}, {67, 0.5}, {72, 0.25}};
    for (const char* id : {"89c52-12m-p15", "89c51-12m-p15"}) {
        SCOPED_TRACE(id);
        const Board board = std::get<Board>(catalog.resolve(*catalog.preset(id), restingLow));
        const BuildResult built = build(FirmwareProgram("low", board, tunes, false));
        ASSERT_FALSE(built.failure) << built.failure->message;
        const Verification& proof = *built.verification;
        for (const std::string& problem : proof.problems())
            ADD_FAILURE() << problem;
        EXPECT_TRUE(proof.proven());
        ASSERT_EQ(proof.notes.size(), written.size());
        expectPlayedAsWritten({proof.notes.begin(), proof.notes.begin() + 2},
                              {written.begin(), written.begin() + 2}, 600);
        EXPECT_NEAR(proof.notes[2].frequencyHz, equalTempered(72), equalTempered(72) * 0.005);

        // From the reset to the first note the pin only settles low; from there on the proof holds it
        // at rest through every silence, between the tunes and after the last.
        const PinTrace& start = proof.start;
        EXPECT_TRUE(start.initialLevel) << "every port pin is high after a reset";
        ASSERT_EQ(start.edges.size(), 1u) << "the pin moved before the first note";
        EXPECT_FALSE(start.edges[0].level);
        EXPECT_LT(start.edges[0].seconds, 20e-6) << "the pin went low that late after the reset";
    }
}

TEST(BoardBuild, PlaysAMidiSongAtItsOwnPitchAndTempo) {
    // G4 A4 B4 G4 D5 as quarter notes at 150 quarter notes a minute, in one track.
    testing::MidiBytes midi;
    midi.header(0, 1, 480).track().tempo(0, 400000);
    const int keys[] = {67, 69, 71, 67, 74};
    for (int key : keys)
        midi.noteOn(0, 0, key).noteOff(480, 0, key);
    const auto imported = importSongBytes(midi.endTrack().bytes());
    ASSERT_TRUE(std::holds_alternative<ImportedSong>(imported))
        << englishSentence(std::get<ImportError>(imported));
    const ImportedSong& song = std::get<ImportedSong>(imported);
    const FirmwareProgram program("song", installedBoard("89c52-11m-p23"),
                                  {tuneOf("song.mid", song.notation, song.key, song.octave, song.speed)},
                                  false);
    const BuildResult built = build(program);
    ASSERT_FALSE(built.failure) << built.failure->message;
    EXPECT_TRUE(built.verification->proven()) << built.verification->figures();
    std::vector<WrittenNote> written;
    for (int key : keys)
        written.push_back({key, 1});
    expectPlayedAsWritten(built.verification->notes, written, 150);
}

TEST(BoardBuild, RefusesATuneTooLargeForThe2051NamingTheNotesThatMustGo) {
    const Board board = installedBoard("2051-12m-p37");
    const auto programOf = [&](int notes) {
        return FirmwareProgram(
            "long", board,
            {tuneOf("long.txt", testing::repeated(" 1_,", static_cast<std::size_t>(notes)), 0, 2, 120)},
            false);
    };
    const int notes = 400;
    const BuildResult tooLarge = build(programOf(notes), false);
    ASSERT_TRUE(tooLarge.failure);
    EXPECT_EQ(tooLarge.failure->kind, BuildFailure::Kind::DoesNotFit);
    const std::string& message = tooLarge.failure->message;
    EXPECT_NE(message.find("the 89C2051 has 2048 bytes of flash"), std::string::npos) << message;
    std::smatch figures;
    ASSERT_TRUE(std::regex_search(
        message, figures,
        std::regex(R"(code (\d+) bytes.*: (\d+) bytes? too many; (\d+) of the (\d+) notes must go)")))
        << message;
    EXPECT_EQ(std::stoi(figures[1]) - 2048, std::stoi(figures[2]));
    EXPECT_EQ(std::stoi(figures[4]), notes);
    const int mustGo = std::stoi(figures[3]);
    EXPECT_FALSE(tooLarge.image->hex.text().empty()) << "the figures come from a real build";

    // Exactly that many fewer notes fit, one note fewer gone does not.
    const BuildResult fits = build(programOf(notes - mustGo), false);
    EXPECT_FALSE(fits.failure) << fits.failure->message;
    EXPECT_GE(fits.fit->codeBytes, 2047) << "more notes taken out than needed";
    const BuildResult stillTooLarge = build(programOf(notes - mustGo + 1), false);
    ASSERT_TRUE(stillTooLarge.failure);
    EXPECT_EQ(stillTooLarge.failure->kind, BuildFailure::Kind::DoesNotFit);
}

TEST(BoardBuild, AsksForTheDebianPackageOfAMissingCompilerOrSimulator) {
    const FirmwareProgram program("short", installedBoard("89c52-12m-p15"),
                                  {tuneOf("short.txt", ShortTune, 0, 2, 600)}, false);
    const Toolchain found = Toolchain::find();
    const BuildResult noCompiler =
        buildFirmware(program, {std::nullopt, found.s51}, {DataFolder, true, nullptr});
    ASSERT_TRUE(noCompiler.failure);
    EXPECT_EQ(noCompiler.failure->kind, BuildFailure::Kind::CompilerMissing);
    EXPECT_NE(noCompiler.failure->message.find("Debian package sdcc"), std::string::npos);

    const BuildResult noSimulator =
        buildFirmware(program, {found.sdcc, std::nullopt}, {DataFolder, true, nullptr});
    ASSERT_TRUE(noSimulator.failure);
    EXPECT_EQ(noSimulator.failure->kind, BuildFailure::Kind::SimulatorMissing);
    EXPECT_NE(noSimulator.failure->message.find("Debian package sdcc-ucsim"), std::string::npos);
    EXPECT_TRUE(buildFirmware(program, {found.sdcc, std::nullopt}, {DataFolder, false, nullptr}).succeeded())
        << "a build without the proof needs no simulator";
}

TEST(BoardBuild, KeptSourcesBuildTheSameImageWithMake) {
    const FirmwareProgram program("kept", installedBoard("89c52-12m-p23"),
                                  {tuneOf("short.txt", ShortTune, 3, 1, 90)}, false);
    const BuildResult built = build(program, false);
    ASSERT_FALSE(built.failure) << built.failure->message;
    const testing::ScratchFolder folder;
    const auto sources = program.sources(DataFolder);
    for (const SourceFile& file : std::get<std::vector<SourceFile>>(sources))
        testing::writeFile(folder.path() + "/" + file.name, file.text);
    const testing::ProgramRun make = testing::runProgram(KELVANE_MAKE, {"-C", folder.path()});
    ASSERT_EQ(make.exitCode, 0) << make.out << make.err;
    const std::vector<testing::HexRecord> records =
        testing::hexRecords(testing::readFile(folder.path() + "/kept.hex"));
    const std::map<int, int> made = testing::hexBytes(records);
    EXPECT_EQ(static_cast<int>(made.size()), built.image->hex.usedBytes());
    for (const auto& [address, byte] : made)
        EXPECT_EQ(built.image->hex.at(address), byte) << "at " << address;

    // make clean leaves the sources as they were kept, and nothing else.
    ASSERT_EQ(testing::runProgram(KELVANE_MAKE, {"-C", folder.path(), "clean"}).exitCode, 0);
    std::set<std::string> left, kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.insert(entry.path().filename().string());
    for (const SourceFile& file : std::get<std::vector<SourceFile>>(sources))
        kept.insert(file.name);
    EXPECT_EQ(left, kept);
}

TEST(BoardBuild, StopsTheSimulatorWhenCancelledAndLeavesNoFilesBehind) {
    const testing::ScratchFolder temporary;
    const char* before = std::getenv("TMPDIR");
    const std::string kept = before ? before : "";
    setenv("TMPDIR", temporary.path().c_str(), 1);
    // Two tigers at speed 30: two minutes of sound.
    const FirmwareProgram program(
        "slow", installedBoard("89c52-12m-p15"),
        {tuneOf("two-tigers.txt", testing::readFile(std::string(KELVANE_EXAMPLES_DIR) + "/two-tigers.txt"), 0,
                2, 30)},
        false);
    std::atomic<bool> cancel{false};
    const auto start = std::chrono::steady_clock::now();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        cancel = true;
    });
    const BuildResult built = build(program, true, &cancel);
    canceller.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (before)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_TRUE(built.failure);
    EXPECT_EQ(built.failure->kind, BuildFailure::Kind::Cancelled);
    EXPECT_LT(seconds, 10) << "the simulation went on after the cancel";
    EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << "a temporary folder was left behind";
}

// A long tune at a speed whose whole note is no whole number of machine cycles: the player rounds every
// value down to whole cycles, so the tune drifts ahead of the music, a cycle a note at most, and the
// proof follows it note by note to the end.
TEST(Proof, FollowsALongTuneAtANonRoundSpeedToItsEnd) {
    const FirmwareProgram program(
        "eighths", installedBoard("89c52-12m-p15"),
        {tuneOf("eighths.txt", testing::repeated(" 1_, 2_, 3_, 5_,", 75), 0, 2, 132)}, false);
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    const BuildResult built =
        buildFirmware(program, Toolchain::find(),
                      {DataFolder, true, nullptr,
                       [&](std::size_t followed, std::size_t all) { progress.emplace_back(followed, all); }});
    ASSERT_FALSE(built.failure) << built.failure->message;
    const Verification& proof = *built.verification;
    for (const std::string& problem : proof.problems())
        ADD_FAILURE() << problem;
    ASSERT_EQ(proof.notes.size(), 300u);
    // An eighth at 132 quarter notes a minute is 60/132/2 s; 300 of them drift less than a cycle each.
    const double eighth = 60.0 / 132 / 2;
    EXPECT_NEAR(proof.notes.back().begin - proof.notes.front().begin, 299 * eighth, 299e-6);
    EXPECT_LT(proof.drift.seconds, 0) << "whole cycles rounded down play ahead of the music";
    EXPECT_NEAR(proof.drift.over, 299 * eighth, 1e-3);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(std::size_t{300}, std::size_t{300}));
    EXPECT_TRUE(std::ranges::is_sorted(progress)) << "the notes followed only grow";
    EXPECT_GT(progress.size(), 100u) << "the progress comes note by note, not at the end";
}

// The data folder with the player header changed: a player that plays off tempo or off pitch.
class ChangedPlayer {
public:
    ChangedPlayer(const std::string& from, const std::string& to) {
        for (const char* file : {"boards.conf", "Tonbrek.h", "program/main.c", "program/Makefile"}) {
            std::filesystem::create_directories(std::filesystem::path(folder_.file(file)).parent_path());
            std::string text = testing::readFile(DataFolder + "/" + file);
            if (std::string(file) == "Tonbrek.h") {
                changed_ = text.find(from) != std::string::npos;
                if (changed_)
                    text.replace(text.find(from), from.size(), to);
            }
            testing::writeFile(folder_.file(file), text);
        }
    }
    bool changed() const { return changed_; }
    const std::string& path() const { return folder_.path(); }

private:
    testing::ScratchFolder folder_;
    bool changed_ = false;
};

// Planted faults, each in a tune played as written otherwise, are named for what they are: a tempo off
// by 0.8% either way, a pitch off by 0.6% either way, ordinary notes that sound on without their
// silence.
TEST(Proof, NamesEachPlantedFaultForWhatItIs) {
    // Sixteen ordinary notes over an octave and a half, at a speed that is no round number.
    const std::string notation = " 1_, 3_, 5_, .1_, 6, 4_, 2_, 7._, 5._, 1, 2_, #, 4_, 6_, .2_, 5, 3,";
    const Board board = installedBoard("89c52-12m-p15");
    const FirmwareProgram asWritten("planted", board, {tuneOf("planted.txt", notation, 0, 2, 132)}, false);
    const std::string whole =
        "#define TONBREK_WHOLE_CYCLES(crystal, speed)\t((unsigned long)(crystal) / 12 * 240 / (speed))";
    const std::string period =
        "#define TONBREK_PERIOD_OF(hz)\tTONBREK_PERIOD_HALVES(TONBREK_CRYSTAL_HZ, hz),";
    const struct {
        const char* what;
        std::string from, to;
        const char* named;
    } changes[] = {
        {"lengths 0.8% long", whole, whole.substr(0, whole.size() - 1) + " / 125 * 126)",
         "tempo: planted.txt plays 0.80% slow"},
        {"lengths 0.8% short", whole, whole.substr(0, whole.size() - 1) + " / 125 * 124)",
         "tempo: planted.txt plays 0.80% fast"},
        {"pitch 0.6% sharp", period,
         "#define TONBREK_PERIOD_OF(hz)\tTONBREK_PERIOD_HALVES(TONBREK_CRYSTAL_HZ / 1006 * 1000, hz),",
         "pitch: 16 notes off the player's period by up to 0.6"},
        {"pitch 0.6% flat", period,
         "#define TONBREK_PERIOD_OF(hz)\tTONBREK_PERIOD_HALVES(TONBREK_CRYSTAL_HZ / 994 * 1000, hz),",
         "pitch: 16 notes off the player's period by up to 0.6"},
    };
    const auto expectNamed = [](const Verification& proof, const std::string& named) {
        EXPECT_FALSE(proof.proven());
        const std::vector<std::string> problems = proof.problems();
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(problems.front().starts_with(named)) << problems.front();
        for (const char* other : {"tempo:", "pitch:", "silence missing:", "lengths:", "timing:"}) {
            if (named.starts_with(other))
                continue;
            for (const std::string& problem : problems)
                EXPECT_FALSE(problem.starts_with(other)) << problem;
        }
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const ChangedPlayer player(change.from, change.to);
        ASSERT_TRUE(player.changed()) << "the header no longer defines " << change.from;
        const BuildResult built = buildFirmware(asWritten, Toolchain::find(), {player.path(), true});
        ASSERT_FALSE(built.failure) << built.failure->message;
        expectNamed(*built.verification, change.named);
    }

    // The image of the tune with every note legato: proven against its own tune, each note handing
    // over to the next; against the tune as written, its silences are missing.
    SCOPED_TRACE("no silences");
    std::string legato;
    for (std::size_t at = 0; at < notation.size(); ++at)
        legato += notation[at] == ',' && (at + 1 == notation.size() || notation[at + 2] != '#')
                      ? ", ~,"
                      : notation.substr(at, 1);
    const FirmwareProgram allLegato("planted", board, {tuneOf("planted.txt", legato, 0, 2, 132)}, false);
    const BuildResult built = build(allLegato);
    ASSERT_FALSE(built.failure) << built.failure->message;
    for (const std::string& problem : built.verification->problems())
        ADD_FAILURE() << problem;
    ASSERT_EQ(built.verification->notes.size(), 16u);
    const testing::ScratchFolder folder;
    testing::writeFile(folder.file("legato.hex"), built.image->hex.text());
    expectNamed(verifyFirmware(*Toolchain::find().s51, folder.file("legato.hex"), *built.image, asWritten,
                               PlayerSettings{7}, nullptr),
                "silence missing: 16 notes sound on");
}

// A figure the proof states as a bound: rounded up to what two decimals show, and never 0.00%.
TEST(ProofFigures, AreBoundsThatTwoDecimalsCanShow) {
    const struct {
        double share;
        const char* shown;
    } cases[] = {{0, "0.01%"},      {0.0000003, "0.01%"}, {0.0001, "0.01%"}, {0.00011, "0.02%"},
                 {0.0035, "0.35%"}, {0.003501, "0.36%"},  {0.005, "0.50%"},  {0.0123, "1.23%"}};
    for (const auto& c : cases)
        EXPECT_EQ(percentBound(c.share), c.shown) << c.share;
}

} // namespace
} // namespace kelvane::board
