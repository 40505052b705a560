#pragma once

#include <span>
#include <string>

#include "table/workspace.h"

namespace vintrel {

// The steps of an open that belong to the window. LoadDLL calls them at their
// places among its own steps; the command line passes the no-op defaults.
class LoadDLLWindowSteps {
public:
    virtual ~LoadDLLWindowSteps() = default;
    virtual void HideSourcePanel() {}
    virtual void EnableControls() {}
    virtual void ShowCurrentDLL(const std::string& /*caption*/) {}
    virtual void ShowMainPanel() {}
};

// The text after the last "\", ":" or "/" of a path, or the whole path.
std::string FileNamePart(const std::string& path);

// A DLL's file name part without its last four characters, whatever they are
// (the unit's name); a shorter name leaves nothing.
std::string WithoutExtension(const std::string& fileNamePart);

// Refills the table with the names the DLL at `path` exports, each row with the
// kind and parameter text of the row of the same exact name before (the same
// DLL again, a newer build of it), or none. A scanner failure propagates before anything changed.
void LoadDLL(Workspace& workspace, const std::string& path, LoadDLLWindowSteps& window);
void LoadDLL(Workspace& workspace, const std::string& path);

// The same for a DLL whose bytes are already in memory (a page in the browser
// gets a file's bytes, not its path); `fileName` names it as the path would.
void LoadDLL(Workspace& workspace, const std::string& fileName, std::span<const unsigned char> bytes,
             LoadDLLWindowSteps& window);
void LoadDLL(Workspace& workspace, const std::string& fileName, std::span<const unsigned char> bytes);

}  // namespace vintrel
