/*
 * Gets the sizes of C types from the compiler's assembly and turns them into Pascal compile-time
 * checks, so neither step runs a compiled program. The sizes stay decimal text all the way from
 * the assembly to the generated source. Types, names and sizes are matched by position, so they
 * must keep one order.
 */
#include "c_sizes.h"

#include <gtest/gtest.h>

#include <regex>

namespace vintrel::test {

std::vector<std::string> GccSizes(const std::string& gcc, const TempDir& dir, const std::string& includes,
                                  const std::vector<std::string>& types, const std::string& includeDir)
{
    std::string source = includes + "const int vintrel_sizes[] = {";
    for (const std::string& type : types)
        source += "sizeof(" + type + "), ";
    WriteFileBytes(dir.File("sizes.c"), source + "};\n");
    std::vector<std::string> command = {gcc, "-S", "-o", dir.File("sizes.s"), dir.File("sizes.c")};
    // Goes in after command[0], which must stay the compiler to run.
    if (!includeDir.empty())
        command.insert(command.begin() + 1, {"-I", includeDir});
    const ProcessResult compiled = RunProcess(command);
    EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
    const std::string assembly = ReadFileBytes(dir.File("sizes.s"));
    std::vector<std::string> sizes;
    // The array's elements are int, so gcc writes each size as a 4-byte .long: a type of 24 bytes
    // gives ".long 24", of which "24" is kept.
    const std::regex longValue("\\.long\\s+([0-9]+)");
    for (auto it = std::sregex_iterator(assembly.begin(), assembly.end(), longValue); it != std::sregex_iterator(); ++it)
        sizes.push_back((*it)[1]);
    return sizes;
}

std::string SizeCheckProgram(const std::string& uses, const std::vector<std::string>& pascalNames,
                             const std::vector<std::string>& sizes)
{
    // In the body: before a uses clause ends, Free Pascal has loaded no unit,
    // not even System.
    std::string program = "program check_sizes;\r\n" + (uses.empty() ? std::string() : "uses " + uses + ";\r\n") +
                          "begin\r\n";
    // sizes must have an entry for each name, as both are read at the same index.
    for (std::size_t i = 0; i < pascalNames.size(); ++i) {
        const std::string& name = pascalNames[i];
        program += "{$IF SizeOf(" + name + ") <> " + sizes[i] + "}{$MESSAGE ERROR '" + name + " is not " + sizes[i] +
                   " bytes'}{$IFEND}\r\n";
    }
    return program + "end.\r\n";
}

}  // namespace vintrel::test
