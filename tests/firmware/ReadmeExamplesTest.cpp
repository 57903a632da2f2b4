// The C programs the README shows, built with SDCC as it tells a user to build them, and the array the
// converter prints, pasted into a program the ways the README names.
#include "RunProgram.h"
#include "ScratchFolder.h"
#include "TestProgram.h"

#include "kelvane/encoding/CodeArrayWriter.h"
#include "kelvane/encoding/NotationEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace kelvane::testing {
namespace {

struct ExampleFile {
    std::string name;
    std::string text;
};

// The README's C blocks, a program each. A block that opens with a comment naming its file
// ("/* main.c */") joins the named blocks just before it, as the files of one program.
std::vector<std::vector<ExampleFile>> readmePrograms() {
    const std::string readme = readFile(KELVANE_README);
    const std::regex block("```c\n([^`]*)```"), named(R"(^/\* (\w+\.c) \*/\n)");
    std::vector<std::vector<ExampleFile>> programs;
    bool lastWasNamed = false;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), block); it != std::sregex_iterator();
         ++it) {
        const std::string text = (*it)[1];
        std::smatch name;
        const bool isNamed = std::regex_search(text, name, named);
        const std::string fileName = isNamed ? name[1].str() : "example.c";
        const bool joins =
            isNamed && lastWasNamed && std::ranges::none_of(programs.back(), [&](const ExampleFile& file) {
                return file.name == fileName;
            });
        if (!joins)
            programs.emplace_back();
        programs.back().push_back({fileName, text});
        lastWasNamed = isNamed;
    }
    return programs;
}

TEST(ReadmeExamples, EveryCProgramBuildsAsShown) {
    const std::vector<std::vector<ExampleFile>> programs = readmePrograms();
    ASSERT_FALSE(programs.empty()) << "the README shows no C program";
    for (const std::vector<ExampleFile>& files : programs) {
        SCOPED_TRACE(files.front().text.substr(0, 120));
        const ScratchFolder folder;
        TestProgram program;
        for (const ExampleFile& file : files) {
            writeFile(folder.file(file.name), file.text);
            program.sources.push_back(folder.file(file.name));
        }
        const BuiltProgram built = buildTestProgram(program, folder.path());
        EXPECT_TRUE(built.linked) << built.messages;
        EXPECT_EQ(built.messages.find("warning"), std::string::npos) << built.messages;
    }
}

struct PastedArrayCase {
    const char* how;
    std::string lineAboveTheArray;
    std::vector<std::string> definitions;
    bool decimal;
    bool builds;
};

// The converter's text pasted as it stands, in hexadecimal and in decimal: SDCC takes it once "code"
// means "__code", from a line of the program or from the command line, and names the word otherwise.
TEST(ReadmeExamples, TheConvertersArrayBuildsOnceCodeMeansSdccsKeyword) {
    const std::optional<NoteCodeBuffer> tune =
        EncodeNotation(readFile(std::string(KELVANE_EXAMPLES_DIR) + "/two-tigers.txt"));
    ASSERT_TRUE(tune);
    const PastedArrayCase cases[] = {
        {"#define in the program, hexadecimal", "#define code __code\n", {}, false, true},
        {"#define in the program, decimal", "#define code __code\n", {}, true, true},
        {"-D on the command line", "", {"code=__code"}, false, true},
        {"neither", "", {}, false, false},
    };
    for (const PastedArrayCase& c : cases) {
        SCOPED_TRACE(c.how);
        const ScratchFolder folder;
        writeFile(folder.file("tune.c"), "#define TONBREK_IMPLEMENTATION\n#include \"Tonbrek.h\"\n\n" +
                                             c.lineAboveTheArray + FormatCodeArray(*tune, c.decimal) +
                                             "\n\nvoid main(void)\n{\n\tPlay(Music_Code, 0, 2, 120);\n}\n");
        const BuiltProgram built = buildTestProgram({{folder.file("tune.c")}, c.definitions}, folder.path());
        EXPECT_EQ(built.linked, c.builds) << built.messages;
        if (!c.builds) {
            EXPECT_NE(built.messages.find("Syntax error, declaration ignored at 'code'"), std::string::npos)
                << built.messages;
        }
    }
}

} // namespace
} // namespace kelvane::testing
