#pragma once

#include <string>

#include "generator/unit_options.h"

namespace vintrel::test {

// Every combination of the options a user can set that makes a different
// unit (Index counts in external form only).
inline const UnitOptions AllOptionSets[] = {
    {.UseExternal = true, .UseIndex = false, .UseStdCall = false},
    {.UseExternal = true, .UseIndex = true, .UseStdCall = false},
    {.UseExternal = true, .UseIndex = false, .UseStdCall = true},
    {.UseExternal = true, .UseIndex = true, .UseStdCall = true},
    {.UseExternal = false, .UseIndex = false, .UseStdCall = false},
    {.UseExternal = false, .UseIndex = false, .UseStdCall = true},
    {.UseExternal = true, .UseIndex = true, .UseStdCall = true, .UseFpcMode = true},
    {.UseExternal = false, .UseIndex = false, .UseStdCall = true, .UseFpcMode = true},
    {.UseExternal = true, .UseIndex = false, .UseStdCall = false, .UseFpcMode = false, .Doc = DocForm::Xml},
    {.UseExternal = false, .UseIndex = false, .UseStdCall = false, .UseFpcMode = false, .Doc = DocForm::Xml},
    {.UseExternal = true, .UseIndex = false, .UseStdCall = false, .UseFpcMode = false, .Doc = DocForm::None},
};

// The options as a trace line names them.
inline std::string OptionsName(const UnitOptions& options)
{
    return std::string(options.UseExternal ? "external" : "loader") + (options.UseIndex ? ", index" : "") +
           (options.UseStdCall ? ", stdcall" : "") + (options.UseFpcMode ? ", FPC" : "") +
           (options.Doc == DocForm::Xml ? ", XML doc" : options.Doc == DocForm::None ? ", no doc" : "");
}

}  // namespace vintrel::test
