/*
 * Collects the names of object-like macros by scanning header text line by line, without a
 * preprocessor. GuessMacroNames starts a Walk at the header; Read hands each line to TakeLine,
 * which records a #define or passes an #include on to Include, and that calls Read again for the
 * file it finds. An included file is thus finished before the next line of the including one,
 * which gives inOrder its order. The sets kept by the Walk stop repeated reads and include cycles.
 */
#include "header/macro_name_guess.h"

#include <filesystem>
#include <string_view>
#include <unordered_map>

#include "core/exception.h"
#include "platform/read_file.h"

namespace vintrel {

namespace {

namespace fs = std::filesystem;

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string_view SkipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The directive's word and what follows it, for a line "#word rest"; empty
// for any other line.
std::string_view DirectiveRest(std::string_view line, std::string_view word)
{
    line = SkipBlanks(line);
    if (line.empty() || line.front() != '#')
        return {};
    line = SkipBlanks(line.substr(1));
    // A blank must follow the word, so "#include_next" is not taken for "#include". A line "  #
    // define X 1" gives "X 1".
    if (line.substr(0, word.size()) != word || line.size() == word.size() ||
        (line[word.size()] != ' ' && line[word.size()] != '\t'))
        return {};
    return SkipBlanks(line.substr(word.size()));
}

// An object-like macro has a body unless nothing but a comment follows its
// name; a line continuation counts as a body.
bool HasBody(std::string_view rest)
{
    rest = SkipBlanks(rest);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.remove_suffix(1);
    return !rest.empty() && rest.substr(0, 2) != "//" && !(rest.substr(0, 2) == "/*" && rest.ends_with("*/"));
}

class Walk {
public:
    explicit Walk(const std::vector<std::string>& includeDirs) : includeDirs_(includeDirs) {}

    void Read(const fs::path& file)
    {
        // A header is included many times under one spelling: only a new
        // spelling takes the file system's time to resolve its links.
        if (!spellings_.insert(file.string()).second)
            return;
        std::error_code error;
        const fs::path key = fs::weakly_canonical(file, error);
        // Two spellings of one file meet in the same canonical path. The key goes in before the
        // file is read, so headers that include each other end here.
        if (!seen_.insert(error ? file.string() : key.string()).second)
            return;
        std::string text;
        try {
            text = ReadWholeFile(file.string());
        } catch (const Exception&) {
            return;  // the parse says what is wrong with it
        }
        std::string_view rest = text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            // The line is a view into text, which stays alive in this call while nested reads run;
            // names are copied when they are kept.
            TakeLine(file, rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }

    MacroNameGuess guess;

private:
    void TakeLine(const fs::path& file, std::string_view line)
    {
        if (const std::string_view define = DirectiveRest(line, "define"); !define.empty()) {
            std::size_t length = 0;
            while (length < define.size() && IsIdentifierChar(define[length]))
                ++length;
            // Only a "(" right after the name makes a macro function-like: "MAX(a) a" is passed
            // over, while "MAX (1)" is a macro with the body "(1)".
            const bool functionLike = length < define.size() && define[length] == '(';
            if (length > 0 && !functionLike && HasBody(define.substr(length)) &&
                guess.names.emplace(define.substr(0, length)).second)
                guess.inOrder.emplace_back(define.substr(0, length));
        } else if (const std::string_view include = DirectiveRest(line, "include"); include.size() > 2) {
            // An include that names a macro starts with neither sign and is passed over.
            const char close = include.front() == '"' ? '"' : include.front() == '<' ? '>' : '\0';
            const std::size_t end = close == '\0' ? std::string_view::npos : include.find(close, 1);
            if (end != std::string_view::npos)
                Include(file, include.substr(1, end - 1), close == '"');
        }
    }

    void Include(const fs::path& from, std::string_view name, bool quoted)
    {
        if (quoted && IsFile(from.parent_path() / name))
            return Read(from.parent_path() / name);
        // The folders are tried in their given order and the first hit wins; a name found in none
        // is ignored.
        for (const std::string& dir : includeDirs_) {
            if (IsFile(fs::path(dir) / name))
                return Read(fs::path(dir) / name);
        }
    }

    bool IsFile(const fs::path& path)
    {
        // Stored as false first and then corrected, so each path asks the file system once; an
        // error there counts as no file.
        const auto [known, added] = isFile_.emplace(path.string(), false);
        if (added) {
            std::error_code error;
            known->second = fs::is_regular_file(path, error);
        }
        return known->second;
    }

    const std::vector<std::string>& includeDirs_;
    std::unordered_set<std::string> spellings_;
    std::unordered_set<std::string> seen_;
    std::unordered_map<std::string, bool> isFile_;
};

}  // namespace

MacroNameGuess GuessMacroNames(const std::string& headerPath, const std::vector<std::string>& includeDirs)
{
    Walk walk(includeDirs);
    walk.Read(headerPath);
    return std::move(walk.guess);
}

}  // namespace vintrel
