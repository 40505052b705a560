#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reader/source_tokenizer.h"
#include "table/header_bindings.h"

namespace vintrel {

// Reads the routines a header's macros gave a unit that Vintrel wrote, from
// the same tokens as the rest of the unit: their headings below the
// interface's MacroRoutinesComment, then their bodies below the
// implementation's. Each text comes back in the generator's form, whatever
// blanks, line breaks, comments and letter case of the keywords the file has.
class MacroRoutineReader {
public:
    explicit MacroRoutineReader(SourceTokenizer& source) : source_(source) {}

    // Entered on the first heading below the comment; reads the headings
    // that follow each other and leaves the token after them current. False
    // when the file ends first.
    bool ReadHeadings();
    // Passes over the tokens up to the bodies and reads them; the file's end
    // ends it.
    void ReadBodies();

    // The routines with both heading and body.
    std::vector<PascalRoutine> Routines() const;
    // The names of the headings that have no body the reader could read.
    std::vector<std::string> Unread() const;

private:
    // Entered on a heading's keyword; false when the file ends inside.
    bool ReadHeading();
    // Entered on the keyword of "Function NAME;"; false where the body is
    // not one the reader takes.
    bool ReadBody();
    bool Next() { return source_.TryNextToken(); }
    void TakeBody(const std::string& name, std::optional<WindowsMachine> machine, const std::vector<std::string>& body);

    // Which machine's branch the tokens stand in, from the directives a unit
    // for both machines writes among the comments before them.
    class MachineBranch {
    public:
        void Follow(std::string_view comments);
        std::optional<WindowsMachine> Machine() const { return machine_; }

    private:
        std::optional<WindowsMachine> machine_;
    };

    SourceTokenizer& source_;
    MachineBranch branch_;
    std::vector<PascalRoutine> routines_;
};

}  // namespace vintrel
