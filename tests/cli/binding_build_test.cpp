#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"

// vintrel-cli build, build --check and unit --save-binding over Debian's
// zlib for both machines and the Pair.dll fixtures.

namespace vintrel {
namespace {

const std::string Zlib64 = ZLIB_DLL_X86_64;
const std::string Zlib32 = ZLIB_DLL_I686;
const std::string ZlibHeader = ZLIB_HEADER;

// The var stream of Free Pascal's hand-written zlib unit, in the header's own types.
const std::string DeflateParms = "(var strm: z_stream; flush: LongInt):LongInt; cdecl;";
const std::string InflateParms = "(var strm: z_stream; flush: LongInt):LongInt; cdecl;";

test::ProcessResult Cli(std::vector<std::string> args, const std::string& workingDir = {})
{
    args.insert(args.begin(), test::CliPath());
    return test::RunProcess(args, workingDir);
}

std::string Folder(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

// zlib's binding: both DLLs, its header, the gz* routines left out and
// deflate and inflate given a var stream, deflate's by its parameter's mode.
std::string ZlibBinding(const std::string& output)
{
    return "output = \"" + output + "\"\n"
           "first = \"win64\"\n"
           "[win64]\ndll = \"" + Zlib64 + "\"\n"
           "[win32]\ndll = \"" + Zlib32 + "\"\n"
           "[header]\nfiles = [\"" + ZlibHeader + "\"]\ninclude = [\"" + Folder(ZlibHeader) + "\"]\n"
           "[exports]\nblock = [\"gz*\"]\n"
           "[routines.deflate.parameters.strm]\nmode = \"var\"\n"
           "[routines.inflate]\nparms = \"" + InflateParms + "\"\n";
}

// The same choices as a declarations list for vintrel-cli unit: an (Ignore)
// line for each gz* export the DLL lists, and the two texts.
std::string ZlibDeclarations()
{
    const test::ProcessResult exports = Cli({"exports", Zlib64});
    EXPECT_EQ(exports.exitCode, 0) << exports.err;
    std::istringstream lines(exports.out);
    std::string decls;
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(line.find('\t') + 1);
        if (name.rfind("gz", 0) == 0)
            decls += "(Ignore)\t" + name + "\n";
    }
    EXPECT_NE(decls, "");
    return decls + "Function\tdeflate\t" + DeflateParms + "\nFunction\tinflate\t" + InflateParms + "\n";
}

TEST(CliBuild, WritesTheBytesOfTheEquivalentCommandLine)
{
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("zlib.vintrel"), ZlibBinding("zlib.pas"));
    test::WriteFileBytes(dir.File("zlib.decls"), ZlibDeclarations());
    const test::ProcessResult built = Cli({"build", dir.File("zlib.vintrel")});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(built.out, "");
    const test::ProcessResult unit = Cli({"unit", Zlib64, "--other", Zlib32, "--header", ZlibHeader, "-I",
                                          Folder(ZlibHeader), "--decls", dir.File("zlib.decls")});
    ASSERT_EQ(unit.exitCode, 0) << unit.err;
    const std::string fromFile = test::ReadFileBytes(dir.File("zlib.pas"));
    EXPECT_EQ(fromFile, unit.out);
    // The choices took effect: no gz routine, deflate's var stream.
    EXPECT_EQ(fromFile.find("gzopen"), std::string::npos);
    EXPECT_NE(fromFile.find("Function deflate" + DeflateParms), std::string::npos);
    // The same reports on standard error, the header's path included.
    EXPECT_EQ(built.err, unit.err);
}

TEST(CliBuild, CheckPassesThenFailsNamingWhatDiffersAndWritesNothing)
{
    const test::TempDir dir;
    const std::string file = dir.File("zlib.vintrel");
    test::WriteFileBytes(file, ZlibBinding("zlib.pas"));
    ASSERT_EQ(Cli({"build", file}).exitCode, 0);
    const std::string built = test::ReadFileBytes(dir.File("zlib.pas"));
    const test::ProcessResult same = Cli({"build", file, "--check"});
    EXPECT_EQ(same.exitCode, 0) << same.err;

    // inflate loses its var stream: the header's pointer comes back.
    std::string changed = ZlibBinding("zlib.pas");
    changed.erase(changed.find("[routines.inflate]"));
    test::WriteFileBytes(file, changed);
    const test::ProcessResult differs = Cli({"build", file, "--check"});
    EXPECT_EQ(differs.exitCode, 1);
    EXPECT_EQ(differs.out, "");
    EXPECT_NE(differs.err.find("vintrel-cli: " + dir.File("zlib.pas") + " is not the unit " + file + " makes now:\n"),
              std::string::npos)
        << differs.err;
    EXPECT_NE(differs.err.find("first difference at line"), std::string::npos);
    EXPECT_NE(differs.err.find("made now \"Function inflate(strm: z_streamp; flush: LongInt):LongInt; cdecl;\""),
              std::string::npos)
        << differs.err;
    EXPECT_EQ(test::ReadFileBytes(dir.File("zlib.pas")), built);

    std::filesystem::remove(dir.File("zlib.pas"));
    const test::ProcessResult missing = Cli({"build", file, "--check"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find(dir.File("zlib.pas") + " does not exist"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("zlib.pas")));
}

// A routine renamed by the file: declared under the chosen identifier with
// its export name beside it, and Read takes the unit back into that row.
TEST(CliBuild, DeclaresARenamedRoutineUnderItsNewIdentifier)
{
    const test::TempDir dir;
    const std::string file = dir.File("zlib.vintrel");
    test::WriteFileBytes(file, ZlibBinding("zlib.pas") + "[routines.zlibVersion]\nname = \"ZVersion\"\n");
    const test::ProcessResult built = Cli({"build", file});
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const std::string unit = test::ReadFileBytes(dir.File("zlib.pas"));
    EXPECT_NE(unit.find("Function ZVersion:PAnsiChar; cdecl;"), std::string::npos);
    EXPECT_NE(unit.find("Function ZVersion; external ZLIB1DLL name 'zlibVersion';"), std::string::npos) << unit;
    EXPECT_EQ(unit.find("Function zlibVersion"), std::string::npos);
    const test::ProcessResult table = Cli({"table", Zlib64, "--read", dir.File("zlib.pas")});
    ASSERT_EQ(table.exitCode, 0) << table.err;
    EXPECT_NE(table.out.find("Function\tzlibVersion\t"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Function\tdeflate\t"), std::string::npos);
    EXPECT_NE(table.out.find("\t(var strm: z_stream; flush: LongInt):LongInt; cdecl;\n"), std::string::npos);
}

// A wrong file stops before anything is written, naming the file, the line and the key.
TEST(CliBuild, RefusesAWrongFileAndWritesNothing)
{
    const test::TempDir dir;
    const std::string file = dir.File("zlib.vintrel");
    const std::string good = ZlibBinding("zlib.pas");
    const std::pair<std::string, std::string> cases[] = {
        {good + "[routines.deflat]\nkind = \"Function\"\n", ":16: routines.deflat: no export is named deflat.\n"},
        {good + "[routines.deflateBound.parameters.sourceLen]\nmode = \"var\"\n",
         ":16: routines.deflateBound.parameters.sourceLen: deflateBound, parameter sourceLen: its type uLong is no "
         "pointer to one object.\n"},
        {"colour = \"red\"\n" + good, ":1: colour: unknown key.\n"},
        {"index = 1\n" + good, ":1: index: expected true or false.\n"},
    };
    for (const auto& [text, message] : cases) {
        test::WriteFileBytes(file, text);
        const test::ProcessResult built = Cli({"build", file});
        EXPECT_EQ(built.exitCode, 1);
        EXPECT_NE(built.err.find("vintrel-cli: " + file + message), std::string::npos) << built.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("zlib.pas")));
    }
}

// The file of a command line: paths relative to the file's folder, only the
// options given, and build makes the same unit from it.
TEST(CliBuild, SaveBindingWritesTheFileOfTheCommandLine)
{
    const test::TempDir dir;
    std::filesystem::create_directories(dir.File("sub"));
    std::filesystem::copy_file(std::string(CLI_FIXTURES) + "/win32/Pair.dll", dir.File("p32.dll"));
    std::filesystem::copy_file(std::string(CLI_FIXTURES) + "/win64/Pair.dll", dir.File("p64.dll"));
    const test::ProcessResult unit = Cli({"unit", "p32.dll", "--other", "p64.dll", "-I", "inc", "-D", "A=1",
                                          "--loader", "--fpc", "-o", "u.pas", "--save-binding", "sub/pair.vintrel"},
                                         dir.Path());
    ASSERT_EQ(unit.exitCode, 0) << unit.err;
    // toml++ writes the keys in order, the tables after the values.
    EXPECT_EQ(test::ReadFileBytes(dir.File("sub/pair.vintrel")),
              "first = 'win32'\nform = 'loader'\nfpc = true\noutput = '../u.pas'\n\n"
              "[header]\ndefines = [ 'A=1' ]\ninclude = [ '../inc' ]\n\n"
              "[win32]\ndll = '../p32.dll'\n\n[win64]\ndll = '../p64.dll'\n");
    const std::string written = test::ReadFileBytes(dir.File("u.pas"));
    std::filesystem::remove(dir.File("u.pas"));
    const test::ProcessResult built = Cli({"build", "sub/pair.vintrel"}, dir.Path());
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_EQ(test::ReadFileBytes(dir.File("u.pas")), written);
}

TEST(CliBuild, SaveBindingRefusesAUnitReadAfterAHeaderAndWritesNothing)
{
    const test::TempDir dir;
    ASSERT_EQ(Cli({"unit", Zlib64, "-o", dir.File("old.pas")}).exitCode, 0);
    const test::ProcessResult unit =
        Cli({"unit", Zlib64, "--header", ZlibHeader, "--read", dir.File("old.pas"), "-o", dir.File("z.pas"),
             "--save-binding", dir.File("z.vintrel")});
    EXPECT_EQ(unit.exitCode, 1);
    EXPECT_NE(unit.err.find("A binding file reads its units before its headers"), std::string::npos) << unit.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("z.pas")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("z.vintrel")));
}

}  // namespace
}  // namespace vintrel
