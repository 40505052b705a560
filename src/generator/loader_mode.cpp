#include <algorithm>

#include "generator/declaration_text.h"
#include "generator/machine_branches.h"
#include "generator/pascal_text.h"
#include "generator/unit_writer.h"
#include "table/latin1_case.h"

namespace vintrel {

namespace {

// "Var" and one procedural variable "_" + identifier per fetched routine; no
// section at all without them, as an empty one does not compile.
void WriteProcedureVariables(const UnitWriter& w)
{
    w.out.AddLine("Var");
    ForEachFetchedRow(w, [&](int row) {
        WriteOnItsMachines(w, row, [&] {
            if (!HeadingDiffersOnMachines(w, row)) {
                w.out.AddLine(
                    {" _", w.Identifier(row), " : ", w.Kind(row), Signature(w.Table(), row, w.options.UseStdCall)});
                return;
            }
            WriteMachineLine(w, row, [&](WindowsMachine machine) {
                return " _" + w.Identifier(row) + " : " + w.Kind(row) +
                       Signature(ParmsOn(w, row, machine), w.options.UseStdCall);
            });
        });
    });
    w.out.AddLine("");
}

void WriteFreeProcedure(const UnitWriter& w)
{
    const std::string& d = w.Stem();
    w.out.AddLine("Procedure Free" + d + "; far;");
    w.out.AddLine(" begin\r\n  FreeLibrary(" + d + "Handle);\r\n end;\r\n");
}

// Free Pascal gives a procedure at most 65,535 virtual registers, about five
// an address fetch, so one Load procedure compiles for some 13,000 routines
// only. A larger table fetches in nested procedures of this many routines.
constexpr int RoutinesPerFetch = 4096;

// In a unit for both machines each fetches its own DLL's name.
void WriteAddressFetch(const UnitWriter& w, int row)
{
    const auto lineFor = [&](const std::string& exportName) {
        return "   @_" + w.Identifier(row) + ":=GetProcAddress(" + w.Stem() + "Handle," +
               PascalStringInPieces(exportName) + ");";
    };
    if (!ForBothMachines(w)) {
        w.out.AddLine(lineFor(w.ExportName(row)));
        return;
    }
    WriteOnItsMachines(w, row, [&] {
        WriteMachineLine(w, row, [&](WindowsMachine machine) { return lineFor(ImportTargetOn(w, row, machine).exportName); });
    });
}

// " Procedure Fetch1;" ... each with RoutinesPerFetch fetches; the count of them.
// Local names cannot clash with the unit's: they shadow within Load alone.
int WriteFetchProcedures(const UnitWriter& w)
{
    int fetched = 0;
    int procedures = 0;
    ForEachFetchedRow(w, [&](int row) {
        if (fetched++ % RoutinesPerFetch == 0) {
            if (procedures > 0)
                w.out.AddLine("  end;");
            w.out.AddLine(" Procedure Fetch" + std::to_string(++procedures) + ";\r\n  begin");
        }
        WriteAddressFetch(w, row);
    });
    w.out.AddLine("  end;");
    return procedures;
}

// Loads the library by its bare file name, with the system's error box for a
// missing file suppressed, and fetches every routine's address by name.
void WriteLoadProcedure(const UnitWriter& w)
{
    const std::string& d = w.Stem();
    w.out.AddLine("Procedure Load" + d + ";");
    const int fetchProcedures = FetchedRowCount(w) > RoutinesPerFetch ? WriteFetchProcedures(w) : 0;
    w.out.AddLine(" Var\r\n  ErrMode:Word;\r\n begin");
    w.out.AddLine("  ErrMode:=SetErrorMode(SEM_NOOPENFILEERRORBOX);");
    WriteLibraryLine(w, [&](const std::string& file) {
        return "  " + d + "Handle:=LoadLibrary(" + PascalString(file) + ");";
    });
    w.out.AddLine("  SetErrorMode(ErrMode);");
    w.out.AddLine("  If " + d + "Handle < 32 then begin");
    const auto raiseLine = [&](const std::string& file) {
        return "   raise E" + d + ".Create(" + PascalString(file + " not found") + ");";
    };
    // One file name: both lines through one AddLine, as the unit has always
    // been written, so a long name wraps where it always did.
    if (LibraryFilesDiffer(w)) {
        w.out.AddLine("   " + d + "Handle:=0;");
        WriteLibraryLine(w, raiseLine);
    } else {
        w.out.AddLine("   " + d + "Handle:=0;\r\n" + raiseLine(w.LibraryFile()));
    }
    w.out.AddLine("  end else begin");
    w.out.AddLine("   AddExitProc(Free" + d + ");");
    if (fetchProcedures == 0)
        ForEachFetchedRow(w, [&](int row) { WriteAddressFetch(w, row); });
    for (int procedure = 1; procedure <= fetchProcedures; ++procedure)
        w.out.AddLine("   Fetch" + std::to_string(procedure) + ";");
    w.out.AddLine("  end;\r\n end;\r\n");
}

// Whether `text` is `head` + `tail`, case ignored.
bool Joined(std::string_view text, std::string_view head, std::string_view tail)
{
    return text.size() == head.size() + tail.size() && EqualAsciiCaseBlind(text.substr(0, head.size()), head) &&
           EqualAsciiCaseBlind(text.substr(head.size()), tail);
}

// Whether a parameter in `args` would hide the unit's Find procedure or the
// routine's variable from the wrapper, case ignored.
bool ParameterHidesOwnNames(std::string_view args, const std::string& unit, const std::string& routine)
{
    return AnyArgumentName(args, [&](std::string_view parameter) {
        return Joined(parameter, "Find", unit) || Joined(parameter, "_", routine);
    });
}

// A variadic routine's declaration in place of its wrapper, with the reason
// in a comment that holds no "," or ";", so it stays one line.
void WriteImportedAtStart(const UnitWriter& w, int row)
{
    w.out.AddLine("{ Variable arguments cannot pass through a procedural variable: imported when the program starts }");
    WriteOnEachLibrary(w, [&](const std::string& file) { WriteExternalDeclaration(w, row, PascalString(file)); });
    w.out.AddLine("");
}

// The wrappers' way out when a routine's variable is nil: loads the DLL if
// it is not loaded, then raises if the DLL lacks the routine. Kept out of the
// wrappers, which then need no frame for a raise.
void WriteFindProcedure(const UnitWriter& w)
{
    const std::string& d = w.Stem();
    w.out.AddLine("Procedure Find" + d + "(Routine: PPointer; const Name: String);\r\n begin");
    w.out.AddLine("  if " + d + "Handle = 0 then Load" + d + ";");
    WriteLibraryLine(w, [&](const std::string& file) {
        return "  if Routine^ = nil then raise E" + d + ".Create(Name + " + PascalString(" not found in " + file) + ");";
    });
    w.out.AddLine(" end;\r\n");
}

// In a unit for both machines, the lines that turn a routine's C name or
// identifier into `machine`'s export name where that differs ("PairMul" into
// "PairMul@8" on win32); one independent test a name, so a DLL of thousands
// of routines makes no deep nest for the compiler.
std::vector<std::string> ExportNameLines(const UnitWriter& w, WindowsMachine machine)
{
    std::vector<std::string> lines;
    ForEachRoutineRow(w, [&](int row) {
        const std::string& exportName = ImportTargetOn(w, row, machine).exportName;
        if (exportName.empty())
            return;
        const std::string& cName = w.ExportName(row);
        const std::string& identifier = w.Identifier(row);
        const auto ask = [&](const std::string& asked) {
            if (asked != exportName)
                lines.push_back("  if Name = " + PascalStringInPieces(asked) + " then Asked:=" +
                                PascalStringInPieces(exportName) + ";");
        };
        ask(cName);
        if (identifier != cName)
            ask(identifier);
    });
    return lines;
}

// Asks the DLL itself, so it answers for the routines imported at start too.
// Each machine's DLL is asked for its own export name of a routine named by
// its C name or identifier.
void WriteAvailabilityCheck(const UnitWriter& w)
{
    const std::string& d = w.Stem();
    const std::vector<std::string> win64 = ForBothMachines(w) ? ExportNameLines(w, Win64) : std::vector<std::string>();
    const std::vector<std::string> win32 = ForBothMachines(w) ? ExportNameLines(w, Win32) : std::vector<std::string>();
    if (win64.empty() && win32.empty()) {
        w.out.AddLine("Function " + AvailabilityCheckName(d) + ";\r\n begin");
        w.out.AddLine("  if " + d + "Handle = 0 then Load" + d + ";");
        w.out.AddLine("  Result:=GetProcAddress(" + d + "Handle,PAnsiChar(Name)) <> nil;");
        w.out.AddLine(" end;\r\n");
        return;
    }
    w.out.AddLine("Function " + AvailabilityCheckName(d) + ";\r\n Var\r\n  Asked: AnsiString;\r\n begin");
    w.out.AddLine("  if " + d + "Handle = 0 then Load" + d + ";");
    w.out.AddLine("  Asked:=Name;");
    const auto absentFrom = [](const std::vector<std::string>& lines, const std::vector<std::string>& others) {
        std::vector<std::string> absent;
        for (const std::string& line : lines) {
            if (std::find(others.begin(), others.end(), line) == others.end())
                absent.push_back(line);
        }
        return absent;
    };
    const std::vector<std::string> only64 = absentFrom(win64, win32);
    for (const std::string& line : absentFrom(win64, only64))
        w.out.AddLine(line);
    WriteMachineBranch(w, only64, absentFrom(win32, win64));
    w.out.AddLine("  Result:=GetProcAddress(" + d + "Handle,PAnsiChar(Asked)) <> nil;");
    w.out.AddLine(" end;\r\n");
}

}  // namespace

std::vector<bool> VariadicRows(const DeclarationTable& table)
{
    std::vector<bool> variadic(static_cast<std::size_t>(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row)
        variadic[static_cast<std::size_t>(row)] = TakesVariableArguments(table.Cell(ParmsColumn, row));
    return variadic;
}

int FetchedRowCount(const UnitWriter& w)
{
    int count = 0;
    ForEachFetchedRow(w, [&](int) { ++count; });
    return count;
}

void WriteLoaderInterfaceBlock(const UnitWriter& w)
{
    const std::string& d = w.Stem();
    w.out.AddLine("Uses Windows,SysUtils" + UsedUnitsAfterComma(w) + ";\r\n\r\n");
    // Assignable for Load alone: Delphi's default {$J-} makes typed constants read-only.
    w.out.AddLine("Const\r\n{$J+}\r\n " + d + "Handle : THandle = 0;\r\n{$J-}\r\n");
    w.out.AddLine("Type E" + d + " = class(Exception);\r\n");
}

void WriteAvailabilityCheckHeading(const UnitWriter& w)
{
    const std::string files =
        LibraryFilesDiffer(w) ? LibraryFileOn(w, Win32) + " or " + LibraryFileOn(w, Win64) : w.LibraryFile();
    w.out.AddLine(PascalComment(" Whether " + files + " exports Name (loading it as a call does) "));
    w.out.AddLine("Function " + AvailabilityCheckName(w.Stem()) + "(const Name: AnsiString): Boolean;");
}

void WriteLoaderBlock(const UnitWriter& w)
{
    if (FetchedRowCount(w) > 0)
        WriteProcedureVariables(w);
    WriteFreeProcedure(w);
    WriteLoadProcedure(w);
    WriteFindProcedure(w);
    WriteAvailabilityCheck(w);
}

// The heading carries neither parameters nor stdcall: both stand in the
// interface. The procedure's call line has one leading blank, the function's
// two. The variable is nil until the DLL is loaded and stays nil for a
// routine the DLL lacks: one test on the way to the call serves both, as the
// handle's test did before. A parameter named like the unit's Find
// procedure or the routine's variable would hide it, so such a wrapper names
// both through the unit.
void WriteWrapper(const UnitWriter& w, int row)
{
    if (ImportedAtStart(w, row)) {
        WriteImportedAtStart(w, row);
        return;
    }
    const std::string& kind = w.Kind(row);
    const std::string& name = w.Identifier(row);
    const std::string& d = w.Stem();
    // Each machine's parameter names where the heading differs between them.
    const std::string args = ParmsToArgs(w.Table().Cell(ParmsColumn, row));
    const std::string win32Args = HeadingDiffersOnMachines(w, row) ? ParmsToArgs(ParmsOn(w, row, Win32)) : args;
    const bool hidden = ParameterHidesOwnNames(args, d, name) || ParameterHidesOwnNames(win32Args, d, name);
    const std::string unit = hidden ? d + "." : "";
    w.out.AddLine({kind, " ", name, ";"});
    w.out.AddLine(" begin");
    // Find names the routine as the DLL of the machine at hand exports it.
    const auto findLine = [&](const std::string& exportName) {
        return "  if @" + unit + "_" + name + " = nil then " + unit + "Find" + d + "(@@" + unit + "_" + name + "," +
               PascalStringInPieces(exportName) + ");";
    };
    if (ForBothMachines(w))
        WriteMachineLine(w, row,
                         [&](WindowsMachine machine) { return findLine(ImportTargetOn(w, row, machine).exportName); });
    else
        w.out.AddLine(findLine(w.ExportName(row)));
    const auto callLine = [&](const std::string& machineArgs) {
        return (kind == KindFunction ? "  Result:=" : " ") + unit + "_" + name + machineArgs + ";";
    };
    if (win32Args != args)
        WriteMachineLine(w, row, [&](WindowsMachine machine) { return callLine(machine == Win64 ? args : win32Args); });
    else
        w.out.AddLine({kind == KindFunction ? "  Result:=" : " ", unit, "_", name, args, ";"});
    w.out.AddLine(" end;\r\n");
}

}  // namespace vintrel
