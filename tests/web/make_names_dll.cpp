// Writes a DLL exporting `count` names (Name00001, Name00002, ...), in name
// order as a loader wants them, for the page's test of a big table.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/pe_builder.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s COUNT FILE\n", argv[0]);
        return 2;
    }
    using namespace vintrel::test;
    const int count = std::atoi(argv[1]);
    PeExportDirectory directory;
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Name%05d", i);
        directory.names.push_back({name, static_cast<std::uint16_t>(i - 1)});
    }
    PeBuilder(PeFormat::Pe32Plus).AddSection(PeSection(0x1000, directory)).Build().WriteTo(argv[2]);
    return 0;
}
