/*
 * Tests ReadBindingFile and BindingFileText on files written to a temporary folder, because both
 * work out paths from where the binding file lies. One long text is read field by field, then
 * written to another folder and read again; bindings built in code cover what the writer must
 * encode or refuse; short faulty texts pin the messages of the exceptions. The DLLs, units and
 * headers that the texts name are not created here, so reading a binding has to succeed without
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "binding/binding_file.h"
#include "core/exception.h"
#include "support/run_process.h"

// The binding file's format: every key read into the binding, paths taken
// relative to the file, written back so that it reads the same, and every
// mistake refused naming the file, the line and the key.

namespace vintrel {
namespace {

using Texts = std::vector<std::string>;

const char* const CompleteFile = R"toml(unit = "zlibunit"
output = "zlibunit.pas"
form = "loader"
index = true
stdcall = true
fpc = true
first = "win32"
read = ["old/zlib.pas"]
decls = "zlib.decls"
doc = "xml"
uses = ["base/zbase.pas"]

[win32]
dll = "bin32/zlib1.dll"
include = ["sdk/win32/include"]
defines = ["NARROW"]
header = "sdk/win32/include/zlib.h"

[win64]
dll = "/opt/zlib/bin64/zlib1.dll"

[header]
files = ["include/zlib.h"]
include = ["include", "/usr/include"]
defines = ["ZLIB_CONST", "Z_SOLO=1"]

[exports]
allow = ["*"]
block = ["gz*", "*_"]
allow_headers = ["zlib.h"]
block_headers = ["zconf*.h"]

[routines.deflate]
parms = "(var strm: z_stream; flush: Integer): Integer; cdecl;"

[routines.zlibCompileFlags]
kind = "(Ignore)"

[routines.inflate.parameters.strm]
mode = "var"
type = "z_stream"
)toml";

// googletest builds a new fixture for each test, so dir_ and the files below it belong to one test
// alone.
class BindingFile : public testing::Test {
protected:
    // Returns the full path, which the tests need both to read the file and to build the messages
    // they expect. The default name lies in a subfolder, so a path resolved against dir_ instead
    // of the binding file's own folder would show up as wrong. Calls with the same name reuse one
    // path, as the loop over the mistakes does.
    std::string Write(const std::string& text, const std::string& name = "proj/zlib.vintrel")
    {
        const std::string path = dir_.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        test::WriteFileBytes(path, text);
        return path;
    }

    // Ends in a slash, so that a test can append a relative path straight to it.
    std::string Folder() const { return dir_.File("proj/"); }

    test::TempDir dir_;
};

TEST_F(BindingFile, ReadsEveryKeyWithPathsRelativeToTheFile)
{
    const std::string path = Write(CompleteFile);
    const Binding binding = ReadBindingFile(path);
    EXPECT_EQ(binding.file, path);
    EXPECT_EQ(binding.unit, "zlibunit");
    EXPECT_EQ(binding.output, Folder() + "zlibunit.pas");
    // form = "loader" is held as UseExternal being false; the other form the reader accepts is
    // "external".
    EXPECT_FALSE(binding.options.UseExternal);
    EXPECT_TRUE(binding.options.UseIndex);
    EXPECT_TRUE(binding.options.UseStdCall);
    EXPECT_TRUE(binding.options.UseFpcMode);
    EXPECT_EQ(binding.doc, "xml");
    EXPECT_EQ(binding.options.Doc, DocForm::Xml);
    // first = "win32": the win32 DLL is opened as vintrel-cli unit's FILE.
    EXPECT_EQ(binding.first, "win32");
    EXPECT_EQ(binding.dll, Folder() + "bin32/zlib1.dll");
    // An absolute path is taken as it stands, while the relative one above gets the binding file's
    // folder put before it. The include list below mixes both kinds in one array.
    EXPECT_EQ(binding.other, "/opt/zlib/bin64/zlib1.dll");
    EXPECT_EQ(binding.dllPlace.line, 14);
    EXPECT_EQ(binding.dllPlace.key, "win32.dll");
    ASSERT_EQ(binding.sources.size(), 2u);
    // The unit read comes before the header, whatever the keys' order.
    EXPECT_FALSE(binding.sources[0].header);
    EXPECT_EQ(binding.sources[0].path, Folder() + "old/zlib.pas");
    EXPECT_TRUE(binding.sources[1].header);
    EXPECT_EQ(binding.sources[1].path, Folder() + "include/zlib.h");
    EXPECT_EQ(binding.include, Texts({Folder() + "include", "/usr/include"}));
    EXPECT_EQ(binding.defines, Texts({"ZLIB_CONST", "Z_SOLO=1"}));
    EXPECT_EQ(binding.decls, Folder() + "zlib.decls");
    EXPECT_EQ(binding.allow, Texts({"*"}));
    EXPECT_EQ(binding.block, Texts({"gz*", "*_"}));
    EXPECT_EQ(binding.allowHeaders, Texts({"zlib.h"}));
    EXPECT_EQ(binding.blockHeaders, Texts({"zconf*.h"}));
    EXPECT_EQ(binding.uses, Texts({Folder() + "base/zbase.pas"}));
    EXPECT_EQ(binding.win32.include, Texts({Folder() + "sdk/win32/include"}));
    EXPECT_EQ(binding.win32.defines, Texts({"NARROW"}));
    EXPECT_EQ(binding.win32.header, Folder() + "sdk/win32/include/zlib.h");
    EXPECT_TRUE(binding.win64.include.empty());
    ASSERT_EQ(binding.routines.size(), 3u);
    EXPECT_EQ(binding.routines[0].exportName, "deflate");
    EXPECT_FALSE(binding.routines[0].hasKind);
    EXPECT_TRUE(binding.routines[0].hasParms);
    EXPECT_EQ(binding.routines[0].parms, "(var strm: z_stream; flush: Integer): Integer; cdecl;");
    EXPECT_EQ(binding.routines[0].place.line, 33);
    // TOML's tables come in key order: inflate before zlibCompileFlags.
    EXPECT_EQ(binding.routines[1].exportName, "inflate");
    EXPECT_FALSE(binding.routines[1].hasKind);
    // The text has no [routines.inflate] table of its own: the parameter's table alone makes the
    // routine, with neither kind nor parms set.
    ASSERT_EQ(binding.routines[1].parameters.size(), 1u);
    EXPECT_EQ(binding.routines[1].parameters[0].mode.name, "strm");
    EXPECT_EQ(binding.routines[1].parameters[0].mode.mode, "var");
    EXPECT_EQ(binding.routines[1].parameters[0].mode.type, "z_stream");
    EXPECT_EQ(binding.routines[1].parameters[0].place.key, "routines.inflate.parameters.strm");
    EXPECT_EQ(binding.routines[2].exportName, "zlibCompileFlags");
    EXPECT_EQ(binding.routines[2].kind, "(Ignore)");
    EXPECT_FALSE(binding.routines[2].hasParms);
}

// Saved elsewhere, the paths must still name the same files, and the text
// read back must give the same binding.
TEST_F(BindingFile, WritesATextThatReadsBackTheSame)
{
    const Binding read = ReadBindingFile(Write(CompleteFile));
    const std::filesystem::path cwd = std::filesystem::current_path();
    // From here the copy can be named by a relative path, while the binding read holds absolute
    // ones. The writer has to relate the two to each other.
    std::filesystem::current_path(dir_.Path());
    const std::string copy = "other/place/copy.vintrel";
    std::filesystem::create_directories("other/place");
    test::WriteFileBytes(copy, BindingFileText(read, copy));
    Binding again = ReadBindingFile(copy);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow. This comes before the ASSERT checks, which would leave the function on failure.
    std::filesystem::current_path(cwd);
    // The read binding's paths hold the temporary folder; made absolute they must agree.
    const auto absolute = [&](const std::string& path) {
        // Joins a relative path to the temporary folder and folds the dots:
        // other/place/../../proj/zlibunit.pas becomes proj/zlibunit.pas below it. A path that is
        // already absolute replaces the folder in the join and so passes through.
        return (std::filesystem::path(dir_.Path()) / path).lexically_normal().generic_string();
    };
    EXPECT_EQ(absolute(again.output), read.output);
    EXPECT_EQ(absolute(again.dll), read.dll);
    // Compared without absolute(), since a path given as absolute must come back unchanged.
    EXPECT_EQ(again.other, read.other);
    ASSERT_EQ(again.sources.size(), 2u);
    EXPECT_EQ(absolute(again.sources[1].path), read.sources[1].path);
    EXPECT_EQ(absolute(again.include[0]), read.include[0]);
    EXPECT_EQ(again.include[1], "/usr/include");
    EXPECT_EQ(absolute(again.decls), read.decls);
    EXPECT_EQ(again.unit, read.unit);
    EXPECT_EQ(again.first, read.first);
    EXPECT_EQ(again.defines, read.defines);
    EXPECT_EQ(again.allow, read.allow);
    EXPECT_EQ(again.block, read.block);
    EXPECT_EQ(again.allowHeaders, read.allowHeaders);
    EXPECT_EQ(again.blockHeaders, read.blockHeaders);
    EXPECT_EQ(absolute(again.uses[0]), read.uses[0]);
    EXPECT_EQ(absolute(again.win32.include[0]), read.win32.include[0]);
    EXPECT_EQ(again.win32.defines, read.win32.defines);
    EXPECT_EQ(absolute(again.win32.header), read.win32.header);
    EXPECT_EQ(again.options.UseExternal, read.options.UseExternal);
    EXPECT_EQ(again.options.UseIndex, read.options.UseIndex);
    EXPECT_EQ(again.options.UseStdCall, read.options.UseStdCall);
    EXPECT_EQ(again.options.UseFpcMode, read.options.UseFpcMode);
    ASSERT_EQ(again.routines.size(), 3u);
    EXPECT_EQ(again.routines[0].parms, read.routines[0].parms);
    ASSERT_EQ(again.routines[1].parameters.size(), 1u);
    EXPECT_EQ(again.routines[1].parameters[0].mode.mode, "var");
    EXPECT_EQ(again.routines[1].parameters[0].mode.type, "z_stream");
    EXPECT_EQ(again.routines[2].kind, read.routines[2].kind);
    // A text that was not given must stay not given, rather than come back as an empty one.
    EXPECT_FALSE(again.routines[2].hasParms);
}

// Names and texts are bytes inside Vintrel; the file holds them as UTF-8.
TEST_F(BindingFile, KeepsLatin1BytesOfNamesAndTextsThroughTheFile)
{
    Binding binding;
    binding.dll = "x.dll";
    binding.first = "win64";
    // The false with the empty text gives no kind, the true gives the parms, and the last field is
    // the Pascal name. The byte E9 is U+00E9 in Latin-1, which UTF-8 writes as C3 A9.
    binding.routines.push_back({"caf\xE9", {}, false, "", true, "(s: PAnsiChar); cdecl; { \xA9 }", {}, "Cafe"});
    // Only the path is wanted here; the real text replaces this empty file below.
    const std::string path = Write("", "latin1.vintrel");
    const std::string text = BindingFileText(binding, path);
    // The written text is checked by itself, because a raw E9 byte passed through unchanged both
    // ways would also satisfy the checks after reading.
    EXPECT_NE(text.find("caf\xC3\xA9"), std::string::npos) << text;
    test::WriteFileBytes(path, text);
    const Binding again = ReadBindingFile(path);
    ASSERT_EQ(again.routines.size(), 1u);
    EXPECT_EQ(again.routines[0].exportName, "caf\xE9");
    EXPECT_EQ(again.routines[0].parms, "(s: PAnsiChar); cdecl; { \xA9 }");
    EXPECT_EQ(again.routines[0].pascalName, "Cafe");
    // The unit is to declare it under that identifier.
    EXPECT_EQ(again.options.ChosenIdentifiers.at("caf\xE9"), "Cafe");
}

// The reader puts units before headers whatever the order of the keys, so a file cannot express a
// header followed by a unit. The writer has to throw rather than save a different order.
TEST_F(BindingFile, RefusesToWriteAUnitReadAfterAHeader)
{
    Binding binding;
    binding.dll = "x.dll";
    binding.sources = {{true, "x.h"}, {false, "x.pas"}};
    EXPECT_THROW(BindingFileText(binding, dir_.File("x.vintrel")), Exception);
}

// One faulty text and the message it must give. The message starts with the line number, counted
// from the text's own first line.
struct MistakeCase {
    const char* text;
    const char* message;  // after "PATH:"
};

// Each mistake is named by its line and its key, so the user finds it at once.
TEST_F(BindingFile, RefusesEveryMistakeNamingTheLineAndTheKey)
{
    // Completes each text with a DLL, so that the missing one is not what gets refused. It goes
    // after the text because top-level keys such as index must precede the first table, and
    // because the text's line numbers then stay as counted.
    const std::string dll = "[win64]\ndll = \"z.dll\"\n";
    const MistakeCase cases[] = {
        {"colour = \"red\"\n", "1: colour: unknown key"},
        {"index = \"yes\"\n", "1: index: expected true or false"},
        {"form = \"static\"\n", "1: form: expected one of \"external\", \"loader\", found \"static\""},
        {"read = \"a.pas\"\n", "1: read: expected an array of strings"},
        {"read = [\"a.pas\", 3]\n", "1: read: expected a string"},
        {"output = \"\"\n", "1: output: the path is empty"},
        {"[win32]\ndll = \"a.dll\"\nlib = \"a.lib\"\n", "3: win32.lib: unknown key"},
        {"win32 = \"a.dll\"\n", "1: win32: expected a table"},
        {"[header]\nfile = [\"z.h\"]\n", "2: header.file: unknown key"},
        {"[exports]\nblock = \"gz*\"\n", "2: exports.block: expected an array of strings"},
        {"[routines.deflate]\nkind = \"function\"\n",
         "2: routines.deflate.kind: expected one of \"Function\", \"Procedure\", \"Comment\", \"(Ignore)\", found "
         "\"function\""},
        {"[routines.deflate]\nparams = \"(x: Integer)\"\n", "2: routines.deflate.params: unknown key"},
        {"[routines]\ndeflate = \"var\"\n", "2: routines.deflate: expected a table"},
        {"[routines.deflate]\nparms = \"(s: \xE2\x82\xAC)\"\n",
         "2: routines.deflate.parms: holds a character past U+00FF, which a unit cannot hold"},
        {"first = \"win32\"\n", "1: first: win32.dll is not given"},
        {"[routines.deflate]\nname = \"begin\"\n",
         "2: routines.deflate.name: \"begin\" is no Pascal identifier of at most 126 characters"},
        {"[routines.deflate]\nname = \"z.deflate\"\n",
         "2: routines.deflate.name: \"z.deflate\" is no Pascal identifier of at most 126 characters"},
        {"[routines.deflate.parameters.strm]\nmode = \"ref\"\n",
         "2: routines.deflate.parameters.strm.mode: expected one of \"var\", \"const\", \"out\", \"pointer\", found \"ref\""},
        {"[routines.deflate.parameters.strm]\ntype = \"z_stream\"\n",
         "1: routines.deflate.parameters.strm: gives no mode"},
        {"unit = \"z\"\n[routines.d\xC3\xA9" "flate]\n",
         "2: a character beyond ASCII outside a string or a comment (names and texts go in quotes)"},
    };
    for (const MistakeCase& c : cases) {
        const std::string path = Write(std::string(c.text) + dll);
        try {
            ReadBindingFile(path);
            // Reached only if the reader accepted the text; it records a failure without ending
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Exception& error) {
            // The whole message is compared: for the first case, the path followed by ":1: colour:
            // unknown key".
            EXPECT_EQ(error.what(), path + ":" + c.message);
        }
    }
}

TEST_F(BindingFile, RefusesTomlThatDoesNotParseAndAFileWithoutADLL)
{
    // The second line has a key without a value, which TOML does not allow.
    const std::string broken = Write("unit = \"z\"\nindex = \n");
    try {
        ReadBindingFile(broken);
        ADD_FAILURE();
    } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.what()).rfind(broken + ":2: ", 0), 0u) << error.what();
    }
    const std::string noDLL = Write("unit = \"z\"\n");
    try {
        ReadBindingFile(noDLL);
        ADD_FAILURE();
    } catch (const Exception& error) {
        // No single line is at fault when a DLL is missing, so the message goes from the path
        // straight to the reason.
        EXPECT_EQ(error.what(), noDLL + ": names no DLL: give win32.dll or win64.dll");
    }
}

}  // namespace
}  // namespace vintrel
