#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/unit_generator.h"
#include "header/doc_comments.h"
#include "header/import_header.h"
#include "reader/read_unit.h"
#include "scanner/pe_layout.h"
#include "support/run_process.h"
#include "table/load_dll.h"
#include "table/other_machine.h"

// The comments that document a header's declarations, carried into the
// unit: which comment belongs to which declaration, in zlib.h and in a
// fixture documented in every way C headers do it; the XML form checked by
// a real XML parser; Read taking the comments back. tests/windows compiles
// such units.

namespace vintrel {
namespace {

Workspace Filled(const std::vector<std::string>& dlls, const std::string& header)
{
    Workspace workspace;
    LoadDLL(workspace, dlls.front());
    if (dlls.size() > 1)
        LoadOtherMachineDLL(workspace, dlls.back());
    const HeaderReport report = ImportHeader(workspace, header, {});
    EXPECT_GT(report.filled, 0);
    return workspace;
}

std::string Joined(const DocLines& doc)
{
    std::string text;
    for (const std::string& line : doc)
        text += line + "\n";
    return text;
}

const PascalDeclaration* Named(const std::vector<PascalDeclaration>& declarations, const std::string& name)
{
    for (const PascalDeclaration& declaration : declarations) {
        if (declaration.name == name)
            return &declaration;
    }
    return nullptr;
}

std::string FieldDoc(const PascalDeclaration& record, const std::string& field)
{
    for (const auto& [name, doc] : record.fieldDocs) {
        if (name == field)
            return Joined(doc);
    }
    return {};
}

std::string UnitText(const Workspace& workspace, DocForm form, bool external = true)
{
    UnitOptions options;
    options.UseExternal = external;
    options.Doc = form;
    return GenerateUnit(workspace, options);
}

// The whole text of each kind of comment mark, cleaned to its lines: the
// marks, a " * " gutter and the shared indentation go, a paragraph's own
// indentation stays.
struct CleanCase {
    std::string comment;
    std::string lines;
};

class CleanComments : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanComments, KeepTheTextAndItsLinesWithoutTheMarks)
{
    EXPECT_EQ(Joined(CleanComment(GetParam().comment)), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, CleanComments,
    testing::Values(CleanCase{"/* one line */", "one line\n"},
                    CleanCase{"/**< trailing Doxygen */", "trailing Doxygen\n"},
                    CleanCase{"///< trailing line", "trailing line\n"},
                    CleanCase{"/**\n * \\brief Gutter.\n *\n * Text.\n */", "\\brief Gutter.\n\nText.\n"},
                    CleanCase{"/*\n    zlib's first line\n  and the rest\n*/", "  zlib's first line\nand the rest\n"},
                    CleanCase{"// first\n  // second\n//   indented", "first\nsecond\n  indented\n"},
                    CleanCase{"/* starts here\n   goes on */", "starts here\ngoes on\n"},
                    CleanCase{"/*****/", ""}));

// The fixture's declarations and the first line of the comment each must
// carry, by the rules of which comment belongs to which: directly before
// with no blank line, Doxygen's trailing marks on the same line, zlib's
// comment after with a blank line below; none for doc_free, whose comment a
// blank line parts from it.
TEST(DocComments, EachDeclarationOfTheFixtureCarriesItsOwnComment)
{
    const Workspace w = Filled({DOCUMENTED_DLL_X86_64}, DOCUMENTED_HEADER);
    const HeaderBindings& b = w.Bindings;
    const auto routine = [&](const std::string& name) {
        const auto doc = b.routineDocs.find(name);
        return doc == b.routineDocs.end() ? std::string() : Joined(doc->second);
    };
    EXPECT_EQ(routine("doc_seal"), "\\brief Seals a block.\n\n\\param block the block to seal; its flags get DOC_SEALED & more.\n"
                                   "\\param type_  the kind of seal, 0 < type < 4\n"
                                   "\\return 0 on success, -1 when the block was sealed already }\n");
    EXPECT_EQ(routine("doc_walk"), "  Walks the blocks in order and calls visit for each,\nstopping at the first that answers "
                                   "non-zero (*) and returning\nthat answer.\n");
    EXPECT_EQ(routine("doc_free"), "");
    EXPECT_EQ(routine("doc_size"), "Line comments work as well:\neach line of them.\n");

    const auto declared = [&](const std::vector<PascalDeclaration>& list, const std::string& name) {
        const PascalDeclaration* declaration = Named(list, name);
        return declaration == nullptr ? std::string("(not declared)") : Joined(declaration->doc);
    };
    EXPECT_EQ(declared(b.constants, "DOC_MAX_BLOCK"), "The largest block size; a value past it is cut {like this}.\n");
    EXPECT_EQ(declared(b.constants, "DOC_VERSION"), "The version, as a string\n");
    EXPECT_EQ(declared(b.constants, "DOC_NONE"), "no flag at all\n");
    EXPECT_EQ(declared(b.constants, "DOC_COMPRESSED"), "The block is compressed.\n");
    EXPECT_EQ(declared(b.constants, "DOC_SEALED"), "sealed: no more writes, <ever>\n");
    EXPECT_EQ(declared(b.types, "doc_flags"), "\\brief Flags of a block.\n\nOr them together: A & B < C, never (*) or *) or } alone.\n");
    EXPECT_EQ(declared(b.types, "doc_block"), "A block of bytes and what is known of it.\n");
    EXPECT_EQ(declared(b.types, "doc_visit").substr(0, 40), "Called for each block doc_walk() visits.");

    const PascalDeclaration* block = Named(b.types, "doc_block");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(FieldDoc(*block, "data"), "the bytes, \"*)\" included\n");
    EXPECT_EQ(FieldDoc(*block, "size"), "how many bytes data holds\n");
    EXPECT_EQ(FieldDoc(*block, "flags"), "");
    EXPECT_EQ(FieldDoc(*block, "sealed"), "set by doc_seal() }\n");
}

// Each declaration's comment is looked up in its own file's text, also when
// the declarations of two files alternate: the main header's after the
// included one's, whose offsets would land elsewhere in the other file.
TEST(DocComments, DeclarationsOfAnIncludedHeaderTakeTheirCommentsFromItsText)
{
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("part.h"), "\n\n/* Middle of the three. */\nvoid middle(void);\n");
    test::WriteFileBytes(dir.File("lib.h"), "/* First of the three. */\nvoid first(void);\n#include \"part.h\"\n"
                                             "/* Last of the three. */\nvoid last(void);\n");
    Workspace workspace;
    workspace.Machine = pe::kMachineAmd64;
    workspace.Procs.SetRowCount(4);
    for (int row = 1; row <= 3; ++row)
        workspace.Procs.SetCell(NameColumn, row, std::vector<std::string>{"first", "middle", "last"}[row - 1]);
    ASSERT_EQ(ImportHeader(workspace, dir.File("lib.h"), {}).filled, 3);
    const auto routine = [&](const std::string& name) { return Joined(workspace.Bindings.routineDocs[name]); };
    EXPECT_EQ(routine("first"), "First of the three.\n");
    EXPECT_EQ(routine("middle"), "Middle of the three.\n");
    EXPECT_EQ(routine("last"), "Last of the three.\n");
}

// zlib.h documents each routine in the comment after it (Debian's, as the
// other tests use it): deflate's stands directly before its heading.
TEST(DocComments, ZlibsCommentOfDeflateStandsDirectlyBeforeItsHeading)
{
    const Workspace w = Filled({ZLIB_DLL_X86_64}, ZLIB_HEADER);
    const std::string unit = UnitText(w, DocForm::Plain);
    const std::size_t heading = unit.find("\r\nFunction deflate(");
    ASSERT_NE(heading, std::string::npos);
    const std::size_t comment = unit.rfind("\r\n//   deflate compresses as much data as possible", heading);
    ASSERT_NE(comment, std::string::npos);
    // Every line between is a line of the same comment.
    for (std::size_t line = comment + 2; line < heading; line = unit.find("\r\n", line) + 2)
        EXPECT_EQ(unit.compare(line, 2, "//"), 0) << unit.substr(line, 80);
    EXPECT_EQ(UnitText(w, DocForm::None).find("deflate compresses"), std::string::npos);
}

// Each "///" block of the XML form, taken out of the unit and put under one
// root, as Delphi reads it; python3's xml.etree says whether it is
// well-formed and gives the parameter names, which must be those of the
// routine's heading below the block.
std::vector<std::string> XmlBlockProblems(const std::string& unit)
{
    const std::string script = R"(
import sys, re, xml.etree.ElementTree as ET
text = open(sys.argv[1], encoding='latin-1', newline='').read().split('\r\n')
i = 0
while i < len(text):
    if not text[i].lstrip().startswith('///'):
        i += 1
        continue
    block = []
    while text[i].lstrip().startswith('///'):
        block.append(text[i].lstrip()[3:])
        i += 1
    try:
        root = ET.fromstring('<doc>' + '\n'.join(block) + '</doc>')
    except ET.ParseError as e:
        print('not well-formed before', text[i][:60], e)
        continue
    names = [p.get('name') for p in root.iter('param')]
    m = re.match(r' *(?:(?:Function|Procedure) \w+|\w+ = (?:function|procedure))\((.*?)\)', text[i])
    heading = [p.split(':')[0].strip() for p in m.group(1).split(';')] if m else []
    if names and names != heading:
        print('parameters', names, 'against', heading, 'in', text[i][:60])
)";
    const test::TempDir dir;
    test::WriteFileBytes(dir.File("check.py"), script);
    test::WriteFileBytes(dir.File("unit.pas"), unit);
    const test::ProcessResult result = test::RunProcess({"python3", dir.File("check.py"), dir.File("unit.pas")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> problems;
    for (std::size_t from = 0; from < result.out.size();) {
        const std::size_t end = result.out.find('\n', from);
        problems.push_back(result.out.substr(from, end - from));
        from = end == std::string::npos ? result.out.size() : end + 1;
    }
    return problems;
}

TEST(DocComments, TheXmlFormIsWellFormedAndNamesThePascalParameters)
{
    for (const auto& [dll, header] : {std::pair{DOCUMENTED_DLL_X86_64, DOCUMENTED_HEADER}, std::pair{ZLIB_DLL_X86_64, ZLIB_HEADER}}) {
        SCOPED_TRACE(header);
        const std::string unit = UnitText(Filled({dll}, header), DocForm::Xml);
        EXPECT_EQ(XmlBlockProblems(unit), std::vector<std::string>());
        // The problems are found where they are: a block cut open is reported.
        std::string broken = unit;
        broken.replace(broken.find("/// </summary>"), 14, "/// <summary>");
        EXPECT_FALSE(XmlBlockProblems(broken).empty());
    }
    const std::string unit = UnitText(Filled({DOCUMENTED_DLL_X86_64}, DOCUMENTED_HEADER), DocForm::Xml);
    // "type" is a reserved word: the parameter is type_ in Pascal, and so in
    // its <param>; the C name there would be a problem.
    std::string cName = unit;
    cName.replace(cName.find("name=\"type_\""), 12, "name=\"type\"");
    EXPECT_EQ(XmlBlockProblems(cName).size(), 1u);
    EXPECT_NE(unit.find("/// <param name=\"type_\">the kind of seal, 0 &lt; type &lt; 4</param>\r\n"),
              std::string::npos);
    EXPECT_NE(unit.find("/// <returns>0 on success, -1 when the block was sealed already }</returns>"), std::string::npos);
    EXPECT_NE(unit.find(" /// <summary>\r\n /// sealed: no more writes, &lt;ever&gt;\r\n /// </summary>\r\n DOC_SEALED = "),
              std::string::npos);
    EXPECT_NE(unit.find("  /// <summary>\r\n  /// the bytes, &quot;*)&quot; included\r\n  /// </summary>\r\n  data: "),
              std::string::npos);
}

// Read takes the comments back with the sections and the routines: the unit
// built again is the same, byte for byte, in every form, for one machine and
// for both (where each comment stands once).
TEST(DocComments, ReadTakesTheCommentsBackAndBuildGivesTheSameBytes)
{
    using Dlls = std::vector<std::string>;
    for (const Dlls& dlls : {Dlls{DOCUMENTED_DLL_X86_64}, Dlls{DOCUMENTED_DLL_I686, DOCUMENTED_DLL_X86_64}}) {
        const Workspace filled = Filled(dlls, DOCUMENTED_HEADER);
        for (const DocForm form : {DocForm::Plain, DocForm::Xml, DocForm::None}) {
            for (const bool external : {true, false}) {
                SCOPED_TRACE(std::to_string(dlls.size()) + " DLLs, form " + std::to_string(static_cast<int>(form)) +
                             (external ? " external" : " loader"));
                const std::string saved = UnitText(filled, form, external);
                const test::TempDir dir;
                test::WriteFileBytes(dir.File("unit.pas"), saved);
                Workspace reopened;
                LoadDLL(reopened, dlls.front());
                if (dlls.size() > 1)
                    LoadOtherMachineDLL(reopened, dlls.back());
                ReadUnit(reopened, dir.File("unit.pas"), [](const std::string& notice) { ADD_FAILURE() << notice; });
                EXPECT_TRUE(UnitText(reopened, form, external) == saved) << "the unit built again differs";
                if (form == DocForm::None)
                    continue;
                // doc_block holds a pointer: for both machines it is a branch of two records.
                const std::string mark = form == DocForm::Plain ? "  // the bytes," : "  /// the bytes,";
                EXPECT_NE(saved.find(mark), std::string::npos);
                EXPECT_EQ(saved.find(mark), saved.rfind(mark)) << "a comment written twice";
                if (form == DocForm::Plain) {
                    EXPECT_EQ(Joined(reopened.Bindings.routineDocs["doc_seal"]),
                              Joined(filled.Bindings.routineDocs.at("doc_seal")));
                }
            }
        }
    }
}

}  // namespace
}  // namespace vintrel
