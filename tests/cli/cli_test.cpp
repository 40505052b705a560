/*
 * Runs vintrel-cli as a separate process and compares its exit code, standard output and standard
 * error with expected text, so a changed word or line end in the program's messages fails here.
 * Calls go through one helper that puts the program's path in front; tests that need input files
 * write them to a temporary folder through the fixture and pass the paths back as arguments. The
 * expected listings rest on the five exports of FOO.DLL, at indexes 0 to 4. Exit code 0 may still
 * come with notices on standard error, 1 means that the work failed, and 2 that the command line
 * was wrong.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/run_process.h"

namespace vintrel {
namespace {

using test::ProcessResult;

const std::string Fixtures = CLI_FIXTURES;
// Built from Fixtures, so it has to stay below it: constants of one source file are initialized in
// the order they are written.
const std::string FooDll = Fixtures + "/FOO.DLL";

// Callers give only the words after the program name. The list is taken by value, so that the path
// can be inserted without changing the caller's copy.
ProcessResult Cli(std::vector<std::string> args)
{
    args.insert(args.begin(), test::CliPath());
    return test::RunProcess(args);
}

// A failure has to leave standard output empty. Only the first line of standard error is compared,
// its line end included; without any line end, find gives npos, npos + 1 wraps to 0, and the empty
// string fails the comparison.
void ExpectFailure(const ProcessResult& result, int exitCode, const std::string& firstErrorLine)
{
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), firstErrorLine);
}

TEST(CliExports, PrintsIndexAndNameOfEveryExport)
{
    const ProcessResult result = Cli({"exports", FooDll});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "0\tAlpha\n1\tBeta\n2\tDelta\n3\tEpsilon\n4\tGamma\n");
}

// Four inputs that fail at different points: no file, a file of no bytes, a file without the MZ
// mark, and a folder, which gets the same message as an absent file. The cases hold the bare
// message; the loop adds the program name in front and the full stop behind.
TEST(CliExports, FailuresPrintTheMessageWithAFullStop)
{
    test::TempDir dir;
    test::WriteFileBytes(dir.File("empty.dll"), "");
    test::WriteFileBytes(dir.File("text.dll"), "hello");
    const std::string absent = dir.File("absent.dll");
    struct Case {
        std::string file;
        std::string message;
    };
    for (const Case& c : {Case{absent, "Couldn't open file " + absent}, Case{dir.File("empty.dll"), "CreateFileMapping failed"},
                          Case{dir.File("text.dll"), "Not a MZ file"}, Case{dir.Path(), "Couldn't open file " + dir.Path()}})
        ExpectFailure(Cli({"exports", c.file}), 1, "vintrel-cli: " + c.message + ".\n");
}

// Among the calls are a missing or extra file, an unknown command or option, an option without its
// value, -o given twice, and options that belong to another command. An absent file would give
// exit code 1, so 2 for these calls also means that the words are judged before the file "a" is
// opened.
TEST(Cli, WrongWordsGiveTheUsageAndExitCode2)
{
    const std::vector<std::vector<std::string>> calls = {
        {}, {"exports"}, {"exports", "a", "b"}, {"frobnicate", "a"}, {"unit", "a", "--frob"},
        {"unit", "a", "-o"}, {"table", "a", "--loader"}, {"unit", "a", "-o", "x", "-o", "y"},
        {"table", "a", "--header"}, {"unit", "a", "-I"}, {"exports", "a", "--header", "h.h"}};
    for (const std::vector<std::string>& call : calls) {
        const ProcessResult result = Cli(call);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(call);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Usage: vintrel-cli"), std::string::npos);
    }
}

TEST(Cli, HelpAndVersionGoToStandardOutput)
{
    const ProcessResult help = Cli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the usage.
    EXPECT_EQ(help.out.rfind("Usage: vintrel-cli", 0), 0u);
    const ProcessResult version = Cli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vintrel-cli " VINTREL_VERSION "\n");
}

// GoogleTest makes a new fixture object for each test, so each gets its own folder member. Write
// returns the full path, which the tests use both as an argument and inside the expected messages.
class CliWithFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        test::WriteFileBytes(dir.File(name), bytes);
        return dir.File(name);
    }

    test::TempDir dir;
};

TEST_F(CliWithFiles, TablePrintsRowsWithEscapedCells)
{
    const std::string decls = Write("decls.txt",
                                    "Function\tAlpha\t(A: Integer; var B: PChar): Integer;\n"
                                    "Comment\tgamma\tback\\slash and cr\r\r\n"
                                    "Procedure\tNowhere\n");
    const ProcessResult result = Cli({"table", FooDll, "--decls", decls});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "vintrel-cli: " + decls + ":3: no export named Nowhere\n");
    EXPECT_EQ(result.out,
              "Function\tAlpha\t0\t(A: Integer; var B: PChar): Integer;\n"
              "\tBeta\t1\t\n"
              "\tDelta\t2\t\n"
              "\tEpsilon\t3\t\n"
              "Comment\tGamma\t4\tback\\\\slash and cr\\r\n");
}

TEST_F(CliWithFiles, ReadsApplyInOrderBeforeTheDeclarations)
{
    // Beta starts as a Procedure here and the second unit makes it a Function, while Alpha, which
    // only this unit names, keeps its heading. The declarations come last and turn Delta into
    // (Ignore) with no text. The tab inside Alpha's heading is printed as \t, as a real one would
    // split the cell.
    const std::string first = Write("first.pas", "unit X;\r\ninterface\r\nProcedure Alpha(A:\tByte);\r\nProcedure Beta;\r\nFunction Delta: Integer;\r\nImplementation\r\n");
    const std::string second = Write("second.pas", "unit X;\r\ninterface\r\nFunction Beta: Word;\r\nImplementation\r\n");
    const std::string decls = Write("decls.txt", "(Ignore)\tDelta\t\n");
    const ProcessResult result = Cli({"table", FooDll, "--read", first, "--read", second, "--decls", decls});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out,
              "Procedure\tAlpha\t0\t(A:\\tByte);\n"
              "Function\tBeta\t1\t:Word;\n"
              "(Ignore)\tDelta\t2\t\n"
              "\tEpsilon\t3\t\n"
              "\tGamma\t4\t\n");
}

// --read and --header in command-line order, --decls after both wherever it
// stands; -I and -D reach every header.
TEST_F(CliWithFiles, HeadersAndReadsApplyInCommandLineOrderBeforeTheDeclarations)
{
    // The header includes this file in angle brackets, which do not search the header's own
    // folder, so it is found only through -I.
    const std::string include = Write("foo_types.h", "typedef unsigned long foo_word;\n");
    const std::string header = Write("foo.h",
                                     "#include <foo_types.h>\n"
                                     "int Alpha(int a, char** b);\n"
                                     "void __stdcall Beta(void);\n"
                                     "#ifdef WITH_DELTA\nfoo_word Delta(void);\n#endif\n"
                                     "int Epsilon(void);\n");
    const std::string unit = Write("beta.pas", "unit X;\r\ninterface\r\nFunction Beta: Word;\r\nImplementation\r\n");
    const std::string decls = Write("decls.txt", "Comment\tEpsilon\thand-made\n");
    // --decls stands first but still wins for Epsilon, and the header, given after the unit, wins
    // for Beta. The count of 4 of 4 includes Epsilon, since the header had filled it before the
    // declarations replaced it; Delta counts because -D switches its prototype on.
    const ProcessResult headerLast = Cli({"table", FooDll, "--decls", decls, "--read", unit, "--header", header,
                                          "-I", dir.Path(), "-D", "WITH_DELTA"});
    EXPECT_EQ(headerLast.exitCode, 0) << headerLast.err;
    EXPECT_EQ(headerLast.out,
              "Function\tAlpha\t0\t(a: LongInt; b: PPAnsiChar):LongInt; cdecl;\n"
              "Procedure\tBeta\t1\t; stdcall;\n"
              "Function\tDelta\t2\t:foo_word; cdecl;\n"
              "Comment\tEpsilon\t3\thand-made\n"
              "\tGamma\t4\t\n");
    EXPECT_EQ(headerLast.err, "vintrel-cli: " + header + ": 4 of 4 declared exports filled\n"
                              "vintrel-cli: Exported names the header does not declare: 1: Gamma\n");

    const ProcessResult readLast = Cli({"table", FooDll, "--header", header, "-I", dir.Path(), "--read", unit});
    EXPECT_EQ(readLast.exitCode, 0) << readLast.err;
    // Cuts the listing at the end of Beta's row. With the order reversed the unit now decides
    // Beta, while Alpha, which the unit does not mention, keeps the header's heading.
    EXPECT_EQ(readLast.out.substr(0, readLast.out.find('\n', readLast.out.find("Beta"))),
              "Function\tAlpha\t0\t(a: LongInt; b: PPAnsiChar):LongInt; cdecl;\n"
              "Function\tBeta\t1\t:Word;");
}

// The name in the comment above the heading is the one looked up, so the notice says Gone@4 and
// not Gone. Beta from the same unit is still read, and the exit code stays 0.
TEST_F(CliWithFiles, ReadSaysWhichHeadingsNameNoExport)
{
    const std::string unit = Write("other.pas", "unit X;\r\ninterface\r\nFunction Beta: Word;\r\n"
                                                "{ Exported as Gone@4 }\r\nProcedure Gone;\r\nImplementation\r\n");
    const ProcessResult result = Cli({"table", FooDll, "--read", unit});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err,
              "vintrel-cli: " + unit + ": 1 heading names no exported name of the DLL, and was not read: Gone@4\n");
    EXPECT_NE(result.out.find("Function\tBeta\t1\t:Word;\n"), std::string::npos) << result.out;
}

TEST_F(CliWithFiles, AHeaderThatCannotBeParsedFailsWithItsFirstError)
{
    const std::string header = Write("bad.h", "#include \"nowhere.h\"\n");
    const ProcessResult result = Cli({"table", FooDll, "--header", header});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // The path appears twice: first as the header that was asked for, then as the place of the
    // error. Column 10 is the opening quote, after the eight characters of #include and a space.
    EXPECT_EQ(result.err, "vintrel-cli: Cannot parse the header " + header + ": " + header +
                              ":1:10: fatal error: 'nowhere.h' file not found.\n");
}

// An empty unit is only worth a notice and the table is still printed, but a heading broken off
// inside its parameters ends the command with exit code 1.
TEST_F(CliWithFiles, ReaderNoticesAndFailures)
{
    const std::string empty = Write("empty.pas", "");
    const ProcessResult notice = Cli({"table", FooDll, "--read", empty});
    EXPECT_EQ(notice.exitCode, 0);
    EXPECT_EQ(notice.err, "vintrel-cli: UNIT not found\n");

    const std::string cut = Write("cut.pas", "unit X;\r\ninterface\r\nFunction Alpha(A:\r\n");
    ExpectFailure(Cli({"table", FooDll, "--read", cut}), 1, "vintrel-cli: Invalid source file.\n");
}

// FOO.DLL's .def numbers its exports from 1, so its ordinal base is 1 and each
// index clause names the example's index plus one.
std::string WithOrdinalBaseOne(const std::string& unit)
{
    std::string shifted;
    // Only the digits are captured, so the words around them are copied over with the rest of the
    // text. The iterator below keeps a pointer to this regex, which therefore must be a named
    // object that outlives the loop.
    const std::regex clause(" index ([0-9]+);");
    auto last = unit.cbegin();
    // Each turn copies the text since the last number and then writes the number plus one: " index
    // 3;" becomes " index 4;". The text after the last match is appended at the end, so a unit
    // without index clauses comes back unchanged.
    for (std::sregex_iterator it(unit.begin(), unit.end(), clause), end; it != end; ++it) {
        shifted.append(last, (*it)[1].first);
        shifted += std::to_string(std::stoul((*it)[1].str()) + 1);
        last = (*it)[1].second;
    }
    return shifted.append(last, unit.cend());
}

// The expected units are the generator's own golden files with their index clauses shifted, so a
// change to those files changes what is expected here too.
TEST(CliUnit, ReproducesTheExampleUnitsWithTheOrdinalBaseAdded)
{
    struct Case {
        std::vector<std::string> options;
        std::string golden;
    };
    const std::vector<Case> cases = {
        {{}, "external.pas"},
        {{"--index"}, "external_index.pas"},
        {{"--stdcall"}, "external_stdcall.pas"},
        {{"--index", "--stdcall"}, "external_index_stdcall.pas"},
        {{"--loader"}, "loader.pas"},
        {{"--loader", "--index", "--stdcall"}, "loader_stdcall.pas"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"unit", FooDll, "--decls", std::string(CLI_SOURCE_FIXTURES) + "/foo.decls"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProcessResult result = Cli(args);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "") << "every name is its own identifier";
        EXPECT_EQ(result.out, WithOrdinalBaseOne(test::ReadFileBytes(std::string(GENERATOR_GOLDEN_DIR) + "/" + c.golden)))
            << c.golden;
    }
}

TEST_F(CliWithFiles, UnitGoesToStandardOutputOrReplacesOut)
{
    const ProcessResult toStdout = Cli({"unit", FooDll, "--loader", "--stdcall"});
    ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out.rfind("{ Interface for FOO.DLL }\r\n", 0), 0u);
    EXPECT_NE(toStdout.out.find("Procedure LoadFOO;\r\n"), std::string::npos);

    // The old content is there to be replaced: afterwards the file must hold the same bytes that
    // the run without -o printed.
    const std::string out = Write("FOO.PAS", "old unit");
    const ProcessResult toFile = Cli({"unit", FooDll, "--loader", "--stdcall", "-o", out});
    EXPECT_EQ(toFile.exitCode, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(test::ReadFileBytes(out), toStdout.out);
}

// Two names count as changed: div becomes div_ and a.b becomes a_b. Plain is kept, and it's is a
// Comment, which declares no identifier. The declarations come out as Plain, a.b, div and it's,
// not in the order of decls.txt.
TEST_F(CliWithFiles, UnitSaysHowManyIdentifiersDifferFromTheirNames)
{
    const std::string decls = Write("decls.txt", "Procedure\tdiv\nFunction\tPlain\t:Integer;\nProcedure\ta.b\n"
                                                 "Comment\tit's\tquote\n");
    const ProcessResult result = Cli({"unit", Fixtures + "/odd-names.dll", "--decls", decls});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "vintrel-cli: the unit is named odd_names, as \"odd-names\" is no Pascal identifier; "
                          "Free Pascal wants it saved as odd_names.pas\n"
                          "vintrel-cli: 2 identifiers differ from the export name; the unit gives each export name "
                          "in a comment above its declaration\n");
    EXPECT_NE(result.out.find("Unit odd_names;\r\n"), std::string::npos);
    EXPECT_NE(result.out.find("Function Plain:Integer;\r\n{ Exported as a.b }\r\nProcedure a_b;\r\n"
                              "{ Exported as div }\r\nProcedure div_;\r\n{it's quote}\r\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("Procedure div_; external ODD_NAMESDLL name 'div';\r\n"), std::string::npos);
}

// A loader unit declares a variadic routine external, and standard error says so.
TEST_F(CliWithFiles, LoaderUnitSaysWhichVariadicRoutinesItDeclaresExternal)
{
    // Both runs use this one declaration, so the notice comes from --loader alone: the external
    // unit is written without a word.
    const std::string decls = Write("decls.txt", "Function\tAlpha\t(F: PAnsiChar): LongInt; cdecl; varargs\n");
    const ProcessResult external = Cli({"unit", FooDll, "--decls", decls});
    EXPECT_EQ(external.exitCode, 0);
    EXPECT_EQ(external.err, "");
    const ProcessResult loader = Cli({"unit", FooDll, "--decls", decls, "--loader"});
    EXPECT_EQ(loader.exitCode, 0);
    EXPECT_EQ(loader.err, "vintrel-cli: 1 routine takes variable arguments, which a procedural variable cannot pass "
                          "on: the loader unit declares it external, so a program that calls it needs the DLL to "
                          "start\n");
    EXPECT_NE(loader.out.find("\r\nFunction Alpha; external 'FOO.DLL';\r\n"), std::string::npos);
}

TEST_F(CliWithFiles, FpcOptionWritesTheModeSwitchAfterTheUnitLine)
{
    for (const std::vector<std::string>& form : {std::vector<std::string>{}, {"--loader"}}) {
        std::vector<std::string> args = {"unit", FooDll};
        args.insert(args.end(), form.begin(), form.end());
        const ProcessResult plain = Cli(args);
        args.push_back("--fpc");
        const ProcessResult fpc = Cli(args);
        EXPECT_EQ(fpc.exitCode, 0) << fpc.err;
        std::string expected = plain.out;
        // 11 is the length of the unit line, nine characters plus \r\n. If the line were absent,
        // find would give npos and replace would throw, which fails the test.
        expected.replace(expected.find("Unit FOO;\r\n"), 11, "Unit FOO;\r\n{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}\r\n");
        EXPECT_EQ(fpc.out, expected);
    }
}

// Three failures in turn: a bad declaration, an absent DLL, and an output folder that does not
// exist. The first two name the existing file as output, so its old bytes show that nothing was
// written before the failure.
TEST_F(CliWithFiles, FailedUnitLeavesAnExistingOutUntouched)
{
    const std::string out = Write("FOO.PAS", "old unit");
    const std::string decls = Write("decls.txt", "Function\tAlpha\n" "Funktion\tBeta\n");
    ExpectFailure(Cli({"unit", FooDll, "--decls", decls, "-o", out}), 1,
                  "vintrel-cli: " + decls + ":2: unknown kind \"Funktion\".\n");
    ExpectFailure(Cli({"unit", dir.File("absent.dll"), "-o", out}), 1,
                  "vintrel-cli: Couldn't open file " + dir.File("absent.dll") + ".\n");
    ExpectFailure(Cli({"unit", FooDll, "-o", dir.File("no/such/folder/FOO.PAS")}), 1,
                  "vintrel-cli: Couldn't write file " + dir.File("no/such/folder/FOO.PAS") +
                      ": No such file or directory.\n");
    EXPECT_EQ(test::ReadFileBytes(out), "old unit");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        left.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no fixed order, so they are sorted before the
    // comparison; capitals sort before small letters, which puts FOO.PAS first.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"FOO.PAS", "decls.txt"})) << "no temporary file is left";
}

}  // namespace
}  // namespace vintrel
