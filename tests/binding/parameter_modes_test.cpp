#include <gtest/gtest.h>

#include "binding/parameter_modes.h"
#include "core/exception.h"

namespace vintrel {
namespace {

// The pointer types a header gives, as the generator writes them (zlib.h's
// z_streamp, and a pointer to pointers).
HeaderBindings ZlibTypes()
{
    HeaderBindings bindings;
    bindings.types.push_back({"z_stream", {" z_stream = record", " end;"}});
    bindings.types.push_back({"z_streamp", {" z_streamp = ^z_stream;"}});
    bindings.types.push_back({"z_streampp", {" z_streampp = ^z_streamp;"}});
    bindings.types.push_back({"voidp", {" voidp = ^Pointer;"}});
    return bindings;
}

struct ModeCase {
    const char* parms;
    ParameterMode mode;
    const char* written;
};

// The mode replaces the pointer by the object it points to, as Free
// Pascal's hand-written zlib unit has "var strm: z_stream"; a group of
// several names gives up only the one named.
TEST(WithParameterModes, WritesTheObjectThePointerPointsToWithItsMode)
{
    const ModeCase cases[] = {
        {"(strm: z_streamp; flush: LongInt):LongInt; cdecl;", {"strm", "var", ""},
         "(var strm: z_stream; flush: LongInt):LongInt; cdecl;"},
        {"(STRM: z_streamp)", {"strm", "const", ""}, "(const STRM: z_stream)"},
        {"(a, b: PInteger; c: Byte); stdcall;", {"b", "out", ""}, "(a: PInteger; out b: Integer; c: Byte); stdcall;"},
        {"(p: PByte)", {"p", "var", "TBuffer"}, "(var p: TBuffer)"},
        {"(p: ^Double)", {"p", "out", ""}, "(out p: Double)"},
        // The header's pointer, as it is.
        {"(strm: z_streamp)", {"strm", "pointer", ""}, "(strm: z_streamp)"},
    };
    for (const ModeCase& c : cases)
        EXPECT_EQ(WithParameterModes(c.parms, {c.mode}, ZlibTypes()), c.written) << c.parms;
}

struct RefusalCase {
    const char* parms;
    const char* name;
    const char* message;
};

// Nothing is guessed: what is no pointer to one object keeps its pointer,
// and the user is told why.
TEST(WithParameterModes, RefusesWhatIsNoPointerToOneObject)
{
    const RefusalCase cases[] = {
        {"(n: LongInt)", "n", "parameter n: its type LongInt is no pointer to one object"},
        {"(p: Pointer)", "p", "parameter p: its type Pointer is no pointer to one object"},
        {"(s: PAnsiChar)", "s", "parameter s: its type PAnsiChar is no pointer to one object"},
        {"(p: voidp)", "p", "parameter p: its type voidp points to Pointer, no one object that var, const or out could stand for"},
        {"(pp: z_streampp)", "pp",
         "parameter pp: its type z_streampp points to z_streamp, no one object that var, const or out could stand for"},
        {"(strm: z_streamp)", "stream", "parameter stream: the routine's text has no parameter of that name"},
        {"(var strm: z_streamp)", "strm", "parameter strm: it is var already"},
        {": LongInt; cdecl;", "n", "parameter n: the routine's text has no parameter list"},
    };
    for (const RefusalCase& c : cases) {
        try {
            WithParameterModes(c.parms, {{c.name, "var", ""}}, ZlibTypes());
            ADD_FAILURE() << "accepted " << c.parms;
        } catch (const Exception& error) {
            EXPECT_EQ(error.what(), std::string(c.message));
        }
    }
}

}  // namespace
}  // namespace vintrel
