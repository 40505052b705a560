// --json: every document is read back by a real JSON parser. Names are bytes,
// written as the Latin-1 characters of the same numbers, so each one comes
// back whole, whatever bytes it holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/pe_builder.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

using nlohmann::json;
using test::ProcessResult;

const std::string Fixtures = CLI_FIXTURES;

// The arguments come by value so that the program's path can go in front of them. Both checks are
// EXPECTs: after a bad exit code or stray error output the parse still runs, so one run reports
// all three problems.
json CliJson(std::vector<std::string> args)
{
    args.insert(args.begin(), test::CliPath());
    const ProcessResult result = test::RunProcess(args);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return json::parse(result.out);  // throws, failing the test, on anything but one valid document
}

// The parser gives UTF-8; every character must be one of Latin-1's.
std::string Latin1(const json& value)
{
    // The parser has already refused malformed UTF-8, so a lead byte here has its continuation
    // byte behind it.
    const std::string utf8 = value.get<std::string>();
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
        } else {
            // The lead byte 0xC2 covers U+0080 to U+00BF and 0xC3 covers U+00C0 to U+00FF, which
            // together are the upper half of Latin-1.
            EXPECT_TRUE(lead == 0xC2 || lead == 0xC3) << "a character beyond Latin-1 in " << value;
            // The lead's low two bits become the top two of the byte and the continuation gives
            // the other six. Byte 0xE1 arrives as C3 A1: 3 << 6 is 0xC0, A1 & 3F is 0x21, together
            // 0xE1. The ++i takes the continuation byte, so the loop does not see it as a lead.
            bytes += static_cast<char>((lead & 0x03) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        }
    }
    return bytes;
}

// One name for each byte 1 to 255 between two letters, one name of all of
// them, one with a tab and one with quotes.
std::vector<std::string> OddNames()
{
    std::vector<std::string> names;
    std::string everyByte;
    // Zero is left out because export names end at a NUL. The counter is an int, since an unsigned
    // char could not pass 255 and the loop would not end.
    for (int byte = 1; byte <= 255; ++byte) {
        names.push_back(std::string("a") + static_cast<char>(byte) + "z");
        everyByte += static_cast<char>(byte);
    }
    names.push_back(everyByte);
    names.push_back("tab\there");
    names.push_back("say \"hi\"");
    return names;
}

// Writes one DLL for each test that exports the 258 odd names, plus one slot without a name. The
// tests expect the names back in the order of this list, which is not sorted by bytes.
class CliJsonNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::PeExportDirectory directory;
        // A base other than 0 keeps ordinals and indexes apart: index 0 has ordinal 7.
        directory.base = 7;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Name i refers to function slot i, so a name's place in the list is also its expected
            // index.
            directory.names.push_back({names[i], static_cast<std::uint16_t>(i)});
            directory.functions.push_back({0x5000, ""});  // code, outside the directory
        }
        // This slot follows the named ones, so its index is names.size(), 258.
        directory.functions.push_back({0, forwarder});  // one more slot, unnamed and forwarded
        test::PeBuilder().AddSection(test::PeSection(0x1000, directory)).Build().WriteTo(dll);
    }

    const std::vector<std::string> names = OddNames();
    // Bytes above 0x7F have to become Latin-1 characters, while the quote, tab and backslash need
    // JSON escapes.
    const std::string forwarder = "OTHER.\x80\xFF\"\t\\";
    test::TempDir dir;
    // Members are initialised in the order they are declared, so dir must stay above dll, which
    // takes its path from it.
    const std::string dll = dir.File("names.dll");
};

TEST_F(CliJsonNames, ExportsRoundTripEveryByte)
{
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "--all" : "names only");
        std::vector<std::string> args = {"exports", dll, "--json"};
        if (all)
            args.push_back("--all");
        const json document = CliJson(args);
        // The document holds the bare file name, though the command was given the full path.
        EXPECT_EQ(document["file"], "names.dll");
        EXPECT_EQ(document["machine"], "i386");
        EXPECT_EQ(document["base"], 7);
        const json& exports = document["exports"];
        // ASSERT, because the loop below indexes a const array, where reading past the end is
        // undefined. With --all the unnamed slot makes it 259 entries instead of 258.
        ASSERT_EQ(exports.size(), names.size() + (all ? 1 : 0));
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(exports[i]["index"], i);
            EXPECT_EQ(exports[i]["ordinal"], i + 7);
            EXPECT_EQ(Latin1(exports[i]["name"]), names[i]) << "name " << i;
            // The forwarder key exists only with --all; there a plain export holds null instead of
            // lacking the key.
            EXPECT_EQ(exports[i].contains("forwarder"), all);
            if (all) {
                EXPECT_TRUE(exports[i]["forwarder"].is_null());
            }
        }
        if (all) {
            // Slots without a name are listed after the named ones, so the forwarded slot comes
            // last.
            const json& unnamed = exports.back();
            EXPECT_EQ(unnamed["index"], names.size());
            EXPECT_TRUE(unnamed["name"].is_null());
            EXPECT_EQ(Latin1(unnamed["forwarder"]), forwarder);
        }
    }
}

TEST_F(CliJsonNames, TableRoundTripsEveryByte)
{
    const json document = CliJson({"table", dll, "--json"});
    EXPECT_EQ(document["base"], 7);
    const json& rows = document["rows"];
    ASSERT_EQ(rows.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(Latin1(rows[i]["name"]), names[i]) << "row " << i + 1;
        EXPECT_EQ(rows[i]["index"], i);
        // No --decls file is given, so kind and parameters are empty strings, not null.
        EXPECT_EQ(rows[i]["kind"], "");
        EXPECT_EQ(rows[i]["parameters"], "");
    }
}

TEST(CliJson, TableHoldsKindsAndParametersAfterTheDeclarations)
{
    const json document =
        CliJson({"table", Fixtures + "/FOO.DLL", "--decls", std::string(CLI_SOURCE_FIXTURES) + "/foo.decls", "--json"});
    const json expected = json::parse(R"({"file": "FOO.DLL", "machine": "i386", "base": 1, "rows": [
        {"kind": "Function", "name": "Alpha", "index": 0, "parameters": "(A: Integer; var B: PChar): Integer;"},
        {"kind": "Procedure", "name": "Beta", "index": 1, "parameters": ""},
        {"kind": "", "name": "Delta", "index": 2, "parameters": ""},
        {"kind": "Function", "name": "Epsilon", "index": 3, "parameters": ":Integer;"},
        {"kind": "Comment", "name": "Gamma", "index": 4, "parameters": "obsolete"}]})");
    // Comparing whole documents also catches a surplus or missing key. The order of rows counts;
    // the order of keys within an object does not.
    EXPECT_EQ(document, expected);
}

TEST(CliJson, ExportsOfADefBuiltDllWithForwardersAndUnnamedSlots)
{
    // The options stand before the file here and after it in the tests above; both orders must
    // work. Named exports come first and unnamed ones after them, so index 2 follows index 4.
    // Slots 1 and 5 do not appear, and each ordinal is the index plus the base 2.
    const json document = CliJson({"exports", "--json", "--all", Fixtures + "/FORWARDS.DLL"});
    const json expected = json::parse(R"({"file": "FORWARDS.DLL", "machine": "amd64", "base": 2, "exports": [
        {"index": 0, "ordinal": 2, "name": "Alpha", "forwarder": null},
        {"index": 3, "ordinal": 5, "name": "Beta", "forwarder": null},
        {"index": 4, "ordinal": 6, "name": "Relay", "forwarder": "KERNEL32.GetTickCount"},
        {"index": 2, "ordinal": 4, "name": null, "forwarder": null},
        {"index": 6, "ordinal": 8, "name": null, "forwarder": "OTHER.Sleep"}]})");
    EXPECT_EQ(document, expected);
}

TEST(CliJson, ADllWithoutExportsGivesEmptyArrays)
{
    test::TempDir dir;
    // The section is made without an export directory.
    test::PeBuilder(test::PeFormat::Pe32Plus).AddSection(test::PeSection(0x1000)).Build().WriteTo(dir.File("none.dll"));
    EXPECT_EQ(CliJson({"exports", "--json", dir.File("none.dll")}),
              json::parse(R"({"file": "none.dll", "machine": "amd64", "base": 0, "exports": []})"));
    // A missing "rows" key would read as null, which is not equal to an empty array.
    EXPECT_EQ(CliJson({"table", "--json", dir.File("none.dll")})["rows"], json::array());
}

}  // namespace
}  // namespace vintrel
