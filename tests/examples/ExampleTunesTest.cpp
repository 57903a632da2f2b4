#include "RunProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The example tunes are what users hear first: each must convert, keep the bars of its time signature
// and be listed in examples/README.md with settings the player accepts.

namespace kelvane {
namespace {

using testing::readFile;
using testing::runProgram;

const std::string Encoder = KELVANE_ENCODE_PROGRAM;
const std::filesystem::path ExamplesDir = KELVANE_EXAMPLES_DIR;

// Note values are counted in 64ths of a whole note, so that a dotted sixteenth is still whole.
constexpr int WholeNote = 64;

// One row of the table in examples/README.md.
struct ExampleRow {
    std::string file;
    int beatsPerBar = 0;
    int beatUnit = 0;
    int key = 0;
    int octave = 0;
    int speed = 0;
};

std::vector<ExampleRow> readTable() {
    static const std::regex row(R"(^\| `([^`]+)` \|[^|]+\|[^|]+\| (\d+)/(\d+) \| )"
                                R"(`Play\(Music_Code, (\d+), (\d+), (\d+)\)` \|$)");
    std::vector<ExampleRow> rows;
    std::istringstream readme(readFile((ExamplesDir / "README.md").string()));
    for (std::string line; std::getline(readme, line);) {
        if (!line.starts_with("| `"))
            continue;
        std::smatch cells;
        if (!std::regex_match(line, cells, row)) {
            ADD_FAILURE() << "table row not in the form | `file` | title | origin | N/M | `Play(...)` |: "
                          << line;
            continue;
        }
        rows.push_back({cells[1], std::stoi(cells[2]), std::stoi(cells[3]), std::stoi(cells[4]),
                        std::stoi(cells[5]), std::stoi(cells[6])});
    }
    return rows;
}

std::set<std::string> exampleFiles() {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesDir))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.insert(entry.path().filename().string());
    return files;
}

// A tune read plainly from the notation's rules: each bar's length and the number of notes.
struct BarCount {
    std::vector<int> barLengths;
    int notes = 0; // and rests
    std::string problem;
};

struct NoteValue {
    int exponent = 2; // 0 whole ... 4 sixteenth
    bool dotted = false;

    int length() const { return (WholeNote >> exponent) * (dotted ? 3 : 2) / 2; }
};

BarCount countBars(std::string notation) {
    // A note or a rest: each takes a value and is one pair of the tune.
    static const std::regex note(R"(^(\.[1-7]|[1-7]\.?|r)(_{0,2})$)");
    std::erase_if(notation, [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
    BarCount count;
    std::istringstream bars(notation);
    std::string bar;
    while (std::getline(bars, bar, '|')) {
        if (bars.eof()) {
            // Text after the last bar line: a tune ends on a bar line.
            if (!bar.empty())
                count.problem = "notes after the last bar line: " + bar;
            break;
        }
        if (!bar.ends_with(',')) {
            count.problem = "a bar that does not end with a comma: " + bar;
            break;
        }
        std::vector<NoteValue> values;
        std::istringstream tokens(bar);
        for (std::string token; std::getline(tokens, token, ',');) {
            std::smatch parts;
            if (std::regex_match(token, parts, note)) {
                values.push_back({2 + static_cast<int>(parts[2].length()), false});
                ++count.notes;
            } else if (values.empty()) {
                count.problem = "a bar that starts with the mark " + token;
            } else if (token == "-") {
                values.back().exponent = std::max(0, values.back().exponent - 1);
            } else if (token == "(.)") {
                values.back().dotted = true;
            } else if (token != "#" && token != "~" && token != "0") {
                count.problem = "unknown token " + token;
            }
        }
        int length = 0;
        for (const NoteValue& value : values)
            length += value.length();
        count.barLengths.push_back(length);
    }
    return count;
}

TEST(ExampleTunes, TheTableListsEveryExampleOnce) {
    std::vector<std::string> listed;
    for (const ExampleRow& row : readTable())
        listed.push_back(row.file);
    std::ranges::sort(listed);
    EXPECT_TRUE(std::ranges::adjacent_find(listed) == listed.end()) << "a file is listed twice";
    const std::set<std::string> files = exampleFiles();
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), files);
    EXPECT_GE(files.size(), 12u);
}

TEST(ExampleTunes, EveryExampleConverts) {
    for (const std::string& file : exampleFiles()) {
        const testing::ProgramRun run = runProgram(Encoder, {(ExamplesDir / file).string()});
        EXPECT_EQ(run.exitCode, 0) << file << ": " << run.err;
        EXPECT_TRUE(run.out.starts_with("unsigned char code Music_Code[]={")) << file;
        EXPECT_EQ(run.err, "") << file;
    }
}

TEST(ExampleTunes, BarsFollowTheTimeSignature) {
    for (const ExampleRow& row : readTable()) {
        SCOPED_TRACE(row.file);
        ASSERT_GT(row.beatUnit, 0);
        const int fullBar = row.beatsPerBar * WholeNote / row.beatUnit;
        const BarCount count = countBars(readFile((ExamplesDir / row.file).string()));
        EXPECT_EQ(count.problem, "");
        ASSERT_GE(count.barLengths.size(), 2u);
        for (std::size_t bar = 0; bar < count.barLengths.size(); ++bar) {
            const int length = count.barLengths[bar];
            const bool pickupAllowed = bar == 0 || bar + 1 == count.barLengths.size();
            if (pickupAllowed) {
                EXPECT_GT(length, 0) << "bar " << bar + 1;
                EXPECT_LE(length, fullBar) << "bar " << bar + 1;
            } else {
                EXPECT_EQ(length, fullBar) << "bar " << bar + 1 << " (in 64ths of a whole note)";
            }
        }
    }
}

// The preview sounds each example at its table settings for exactly its counted length; the player
// counts lengths in ticks of 1/4000 s, so each note may be off by one tick.
TEST(ExampleTunes, PlaySettingsAreAcceptedAndGiveTheCountedLength) {
    constexpr double SampleRate = 44100.0;
    constexpr double TickSeconds = 1.0 / 4000.0;
    for (const ExampleRow& row : readTable()) {
        SCOPED_TRACE(row.file);
        const std::string wav = ::testing::TempDir() + "example.wav";
        const testing::ProgramRun run = runProgram(
            Encoder, {"--wav", wav, "--key", std::to_string(row.key), "--octave", std::to_string(row.octave),
                      "--speed", std::to_string(row.speed), (ExamplesDir / row.file).string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;

        const BarCount count = countBars(readFile((ExamplesDir / row.file).string()));
        int wholeNotes64 = 0;
        for (int length : count.barLengths)
            wholeNotes64 += length;
        const double quarters = wholeNotes64 / (WholeNote / 4.0);
        const double expectedSamples = quarters * 60.0 / row.speed * SampleRate;

        const testing::ProgramRun soxi = runProgram("/usr/bin/soxi", {"-s", wav});
        ASSERT_EQ(soxi.exitCode, 0) << soxi.err;
        EXPECT_NEAR(std::stod(soxi.out), expectedSamples, count.notes * TickSeconds * SampleRate);
    }
}

} // namespace
} // namespace kelvane
