// Writes the synthetic DLLs that bench/compare-exports hands to every peer.
#include <cstdio>
#include <string>

#include "bench_inputs.h"
#include "synthetic_dll.h"

int main(int argc, char** argv)
{
    // The program's name plus exactly one folder; any other count ends with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    using vintrel::test::PeFormat;
    // Four files result: 65,535 and 200,000 names, each in both formats.
    for (const std::size_t count : {vintrel::bench::kOrdinalCount, vintrel::bench::kHugeCount}) {
        for (const PeFormat format : {PeFormat::Pe32, PeFormat::Pe32Plus}) {
            const std::string path = std::string(argv[1]) + "/" + vintrel::bench::SyntheticDllFileName(count, format);
            vintrel::bench::SyntheticDll(vintrel::bench::SyntheticNames(count), format).WriteTo(path);
            // Standard output carries nothing but finished paths, one a line, so a script can read
            // it.
            std::printf("%s\n", path.c_str());
        }
    }
    return 0;
}
