#pragma once

#include <string_view>
#include <vector>

namespace vintrel {

// Which machine's branch a heading stands in.
enum class BranchOf { Both, Win64, Win32, Other };

// The conditionals open before the walk's headings, followed through the
// directives in the comments before each: a conditional on the machine
// (WIN64, CPUX64, CPU386, SizeOf(Pointer), as both compilers define them),
// its {$ELSE} the other machine, or one on anything else.
class MachineConditionals {
public:
    // Follows the directives among `comments`, in order; a closing one
    // with nothing open (a section's own branch) is passed over.
    void Take(std::string_view comments);
    // Both outside any conditional, Other inside one not on the machine.
    BranchOf Current() const;

private:
    void TakeDirective(std::string_view directive);

    std::vector<BranchOf> open_;
};

}  // namespace vintrel
