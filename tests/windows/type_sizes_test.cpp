#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "c_sizes.h"
#include "header/c_types.h"
#include "pascal_types/system_types.h"
#include "support/windows_toolchain.h"

// The header's table of C types to Pascal types, proven by both compilers:
// for each machine, mingw-w64's gcc gives C's sizeof of every mapped type,
// and a Free Pascal program stops its own compile where a Pascal type's
// SizeOf differs.

namespace vintrel {
namespace {

using test::ProcessResult;
using test::TempDir;
using test::WindowsTarget;

constexpr const char* MappedIncludes =
    "#include <windows.h>\n#include <stddef.h>\n#include <stdint.h>\n#include <sys/types.h>\n";

struct Machine {
    WindowsTarget target;
    const char* gcc;
    unsigned pointerBytes;
};

const Machine Machines[] = {
    {WindowsTarget::Win64, MINGW_X86_64_GCC, 8},
    {WindowsTarget::Win32, MINGW_I686_GCC, 4},
};

struct MappedSizes {
    std::vector<std::string> pascal;
    std::vector<std::string> sizes;  // C's
};

MappedSizes SizesOfTheMapping(const Machine& machine, const TempDir& dir)
{
    MappedSizes mapped;
    std::vector<std::string> cTypes;
    for (const TypeMapping& mapping : TypeMappings()) {
        cTypes.push_back(mapping.c);
        mapped.pascal.push_back(mapping.pascal);
    }
    mapped.sizes = test::GccSizes(machine.gcc, dir, MappedIncludes, cTypes);
    EXPECT_EQ(mapped.sizes.size(), cTypes.size());
    return mapped;
}

ProcessResult CompileSizeCheck(const Machine& machine, const TempDir& dir, const MappedSizes& mapped)
{
    const std::string program = dir.File("check_sizes.pas");
    test::WriteFileBytes(program, test::SizeCheckProgram("", mapped.pascal, mapped.sizes));
    return test::CompileForWindows(machine.target, program);
}

// Each Pascal type has C's size on both machines, and the size the header's
// typedef rule takes for it (SystemTypeBytes) is that size too.
TEST(TypeMappingSizes, EveryPascalTypeHasCsSizeOnBothMachines)
{
    for (const Machine& machine : Machines) {
        SCOPED_TRACE(test::TargetName(machine.target));
        const TempDir dir;
        const MappedSizes mapped = SizesOfTheMapping(machine, dir);
        ASSERT_EQ(mapped.sizes.size(), mapped.pascal.size());
        const ProcessResult build = CompileSizeCheck(machine, dir, mapped);
        EXPECT_EQ(build.exitCode, 0) << build.out << build.err;
        for (std::size_t i = 0; i < mapped.pascal.size(); ++i) {
            EXPECT_EQ(SystemTypeBytes(mapped.pascal[i], machine.pointerBytes), std::stoul(mapped.sizes[i]))
                << TypeMappings()[i].c << " as " << mapped.pascal[i];
        }
    }
}

// The check can fail: a mapping of C's long long to LongInt stops the compile
// on both machines, naming the type.
TEST(TypeMappingSizes, AWrongMappingStopsTheCompile)
{
    for (const Machine& machine : Machines) {
        SCOPED_TRACE(test::TargetName(machine.target));
        const TempDir dir;
        MappedSizes mapped = SizesOfTheMapping(machine, dir);
        bool replaced = false;
        for (std::size_t i = 0; i < mapped.pascal.size() && !replaced; ++i) {
            if (mapped.pascal[i] == "Int64") {
                mapped.pascal[i] = "LongInt";
                replaced = true;
            }
        }
        ASSERT_TRUE(replaced);
        const ProcessResult build = CompileSizeCheck(machine, dir, mapped);
        EXPECT_NE(build.exitCode, 0);
        EXPECT_NE(build.out.find("LongInt is not 8 bytes"), std::string::npos) << build.out;
    }
}

}  // namespace
}  // namespace vintrel
