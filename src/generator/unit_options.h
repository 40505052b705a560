#pragma once

namespace vintrel {

// The checked states of the three option boxes, read when a unit is built.
struct UnitOptions {
    bool UseExternal = true;  // external declarations, else the loader form
    bool UseIndex = false;    // index clauses (external form only)
    bool UseStdCall = false;  // the stdcall directive
};

}  // namespace vintrel
