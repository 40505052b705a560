#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "table/workspace.h"

namespace vintrel {

// Opens the same library built for the other Windows machine beside the DLL
// the workspace has open: one a PE32 x86 DLL (win32), the other a PE32+ x64
// DLL (win64). The rows become the routines of both, matched by C name (see
// CNameOfWin32Export): the opened DLL's in their order with their kinds and
// texts, then those only the other DLL exports. A DLL of the other machine
// opened before is replaced. A refused file (not a DLL, an ARM64 DLL, the
// same machine as the opened one) changes nothing; the error names it.
void LoadOtherMachineDLL(Workspace& workspace, const std::string& path);
// The same for a DLL whose bytes are already in memory.
void LoadOtherMachineDLL(Workspace& workspace, const std::string& fileName, std::span<const unsigned char> bytes);

// What differs between the machines, for the user to be told.
struct MachinePairReport {
    int routines = 0;
    int differentNames = 0;     // routines both export, under names that differ
    int differentOrdinals = 0;  // routines both export, at ordinals that differ
    std::array<std::vector<std::string>, 2> onlyOn;  // by machine: the C names only its DLL exports
};
MachinePairReport ReportMachinePair(const Workspace& workspace);
// The report as sentences without a full stop, one a finding, for the
// command line's standard error and the window's notice.
std::vector<std::string> MachinePairReportLines(const Workspace& workspace);
// The same as one notice for the window and the page: each sentence with
// its full stop, one a line.
std::string MachinePairNotice(const Workspace& workspace);
// The caption that names both DLLs and their machines, the one opened first
// first: "a.dll (Win32) + b.dll (Win64)".
std::string MachinePairCaption(const MachinePair& pair);
// Each machine's export of data row `row`, one a line ("Win32: f@8, ordinal
// 2" or "Win64: not exported"), for the name cell's tooltip; empty unless
// both machines are open.
std::string MachineExportsText(const MachinePair& pair, int row);

}  // namespace vintrel
