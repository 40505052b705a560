#include "generator/declaration_text.h"
#include "generator/pascal_text.h"
#include "generator/unit_writer.h"

namespace vintrel {

namespace {

// "Var" and one procedural variable "_" + identifier per routine row; no
// section at all without routines, as an empty one does not compile.
void WriteProcedureVariables(const UnitWriter& w)
{
    w.out.AddLine("Var");
    ForEachRoutineRow(w, [&](int row) {
        w.out.AddLine({" _", w.Identifier(row), " : ", w.Kind(row), Signature(w.Table(), row, w.options.UseStdCall)});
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

void WriteAddressFetch(const UnitWriter& w, int row)
{
    w.out.AddLine({"   @_", w.Identifier(row), ":=GetProcAddress(", w.Stem(), "Handle,", PascalString(w.ExportName(row)),
                   ");"});
}

// " Procedure Fetch1;" ... each with RoutinesPerFetch fetches; the count of them.
// Local names cannot clash with the unit's: they shadow within Load alone.
int WriteFetchProcedures(const UnitWriter& w)
{
    int fetched = 0;
    int procedures = 0;
    ForEachRoutineRow(w, [&](int row) {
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
    const int fetchProcedures = RoutineRowCount(w) > RoutinesPerFetch ? WriteFetchProcedures(w) : 0;
    w.out.AddLine(" Var\r\n  ErrMode:Word;\r\n begin");
    w.out.AddLine("  ErrMode:=SetErrorMode(SEM_NOOPENFILEERRORBOX);");
    w.out.AddLine("  " + d + "Handle:=LoadLibrary(" + PascalString(w.LibraryFile()) + ");");
    w.out.AddLine("  SetErrorMode(ErrMode);");
    w.out.AddLine("  If " + d + "Handle < 32 then begin");
    w.out.AddLine("   " + d + "Handle:=0;\r\n   raise E" + d + ".Create(" + PascalString(w.LibraryFile() + " not found") +
                  ");");
    w.out.AddLine("  end else begin");
    w.out.AddLine("   AddExitProc(Free" + d + ");");
    if (fetchProcedures == 0)
        ForEachRoutineRow(w, [&](int row) { WriteAddressFetch(w, row); });
    for (int procedure = 1; procedure <= fetchProcedures; ++procedure)
        w.out.AddLine("   Fetch" + std::to_string(procedure) + ";");
    w.out.AddLine("  end;\r\n end;\r\n");
}

}  // namespace

void WriteLoaderInterfaceBlock(const UnitWriter& w)
{
    const std::string& d = w.Stem();
    w.out.AddLine("Uses Windows,SysUtils;\r\n\r\n");
    w.out.AddLine("Const\r\n " + d + "Handle : THandle = 0;\r\n");
    w.out.AddLine("Type E" + d + " = class(Exception);\r\n");
}

void WriteLoaderBlock(const UnitWriter& w)
{
    if (RoutineRowCount(w) > 0)
        WriteProcedureVariables(w);
    WriteFreeProcedure(w);
    WriteLoadProcedure(w);
}

// The heading carries neither parameters nor stdcall: both stand in the
// interface. The procedure's call line has one leading blank, the function's two.
void WriteWrapper(const UnitWriter& w, int row)
{
    const std::string& kind = w.Kind(row);
    const std::string& name = w.Identifier(row);
    const std::string args = ParmsToArgs(w.Table().Cell(ParmsColumn, row));
    w.out.AddLine({kind, " ", name, ";"});
    w.out.AddLine(" begin");
    w.out.AddLine({"  if ", w.Stem(), "Handle = 0 then Load", w.Stem(), ";"});
    w.out.AddLine({kind == KindFunction ? "  Result:=_" : " _", name, args, ";"});
    w.out.AddLine(" end;\r\n");
}

}  // namespace vintrel
