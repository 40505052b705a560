/*
 * Translates macros whose body is one call into Pascal routines, and macros that cast a number to
 * a pointer type into typed constants. For each macro the Translator has a BodyParser read the
 * body, gets the callee's signature, which can mean translating another macro first, and takes the
 * parameter types from it. It then reads the body again with the final Pascal names. BodyParser
 * works by recursive descent and throws Untranslatable at whatever it cannot express; Translate
 * and TranslateCastConstant catch it, so a macro is translated whole or not at all.
 */
#include "header/macro_routines.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <unordered_set>

#include "generator/pascal_text.h"
#include "header/parameter_names.h"

namespace vintrel {

namespace {

// Thrown where a body holds what the routine cannot say; the macro is then
// not translated at all.
struct Untranslatable {};

// C's arithmetic type names, as the keywords spell them, with Windows' sizes.
std::optional<std::string> BuiltinType(const std::string& keywords)
{
    // The key is the exact run of keywords joined by single blanks. A spelling that is not listed
    // gives no type, and the macro that uses it stays untranslated.
    static const std::unordered_map<std::string, std::string> types = {
        {"char", "AnsiChar"},          {"signed char", "ShortInt"},   {"unsigned char", "Byte"},
        {"short", "SmallInt"},         {"short int", "SmallInt"},     {"unsigned short", "Word"},
        {"int", "LongInt"},            {"signed", "LongInt"},         {"signed int", "LongInt"},
        {"unsigned", "Cardinal"},      {"unsigned int", "Cardinal"},  {"long", "LongInt"},
        {"long int", "LongInt"},       {"unsigned long", "Cardinal"}, {"long long", "Int64"},
        {"unsigned long long", "UInt64"}, {"float", "Single"},        {"double", "Double"}};
    const auto type = types.find(keywords);
    return type == types.end() ? std::nullopt : std::optional<std::string>(type->second);
}

bool IsArithmeticKeyword(const MacroToken& token)
{
    static const std::unordered_set<std::string> words = {"char",     "short", "int",   "long",
                                                          "unsigned", "signed", "float", "double"};
    return token.kind == CXToken_Keyword && words.count(token.text) != 0;
}

bool AllOf(std::string_view text, int (*is)(int))
{
    // Empty text fails, so callers need no check of their own for missing digits. The cast to
    // unsigned char is needed because the character functions are undefined for negative values.
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](char c) { return is(static_cast<unsigned char>(c)) != 0; });
}

// C's digits of an integer in `base` as the unit writes integers; nothing
// past High(UInt64).
std::optional<std::string> IntegerText(std::string_view digits, int base)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // A number too large sets the error, and a character that is no digit of the base stops the
    // conversion before the end; both are refused rather than cut short.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return PascalInteger(value);
}

// A C integer or real literal as Pascal's, or nothing for the other forms
// (octal, character, wide).
std::optional<std::string> NumberText(std::string text)
{
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    // F is a digit in hexadecimal, so it must not count as a suffix there: 0xFF would lose both
    // its digits. 0xFFu loses only the u.
    const std::string suffixes = hex ? "uUlL" : "uUlLfF";
    while (!text.empty() && suffixes.find(text.back()) != std::string::npos)
        text.pop_back();
    if (hex)
        return AllOf(std::string_view(text).substr(2), isxdigit) ? IntegerText(std::string_view(text).substr(2), 16)
                                                                 : std::nullopt;
    if (AllOf(text, isdigit))
        return text.size() > 1 && text[0] == '0' ? std::nullopt : IntegerText(text, 10);
    // A real: digits "." digits, then an exponent; Pascal wants a digit on
    // both sides of the point.
    const std::size_t point = text.find('.');
    const std::size_t exponent = text.find_first_of("eE");
    // A point or exponent that is missing is npos, the largest value, so min picks the one that is
    // there. "1.5e-3f" has lost its f by now and splits into "1", "5" and "-3"; "1e5" has no
    // fraction and becomes "1.0e5", and ".5" becomes "0.5".
    const std::string whole = text.substr(0, std::min(point, exponent));
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1, exponent - point - 1);
    const std::string power = exponent == std::string::npos ? "" : text.substr(exponent + 1);
    const std::string_view digits = !power.empty() && (power[0] == '+' || power[0] == '-') ? std::string_view(power).substr(1) : power;
    // This also turns away character and string literals, which reach this point because
    // ArgumentIn tries each literal as a number first.
    if ((!whole.empty() && !AllOf(whole, isdigit)) || (!fraction.empty() && !AllOf(fraction, isdigit)) ||
        (exponent != std::string::npos && !AllOf(digits, isdigit)) || (whole.empty() && fraction.empty()))
        return std::nullopt;
    return (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) + (power.empty() ? "" : "e" + power);
}

// A plain "..." literal without escapes as a Pascal string.
std::optional<std::string> StringText(const std::string& text)
{
    // The test of the first character also refuses prefixed literals such as L"x".
    if (text.size() < 2 || text.front() != '"' || text.back() != '"' || text.find('\\') != std::string::npos)
        return std::nullopt;
    return PascalString(std::string_view(text).substr(1, text.size() - 2));
}

// One argument as Pascal text, with what the callers still have to know about it: whether it is a
// macro parameter, whose type comes from the callee, or a plain number, which a cast to a pointer
// type must wrap.
struct Argument {
    std::string text;
    int parameter = -1;  // the macro parameter passed whole, if one is
    // Set for a numeric literal, with or without a minus. A cast, sizeof or a named constant
    // leaves it false.
    bool number = false;
    // For a number cast to a pointer or procedural type: the type.
    std::string pointerType;
    std::string pointerValue;  // the number as a Pointer
};

// Aggregate braces would leave the pointer fields to a warning at every return.
Argument TextArgument(std::string text, bool number = false) {
    Argument argument;
    argument.text = std::move(text);
    argument.number = number;
    return argument;
}

struct Call {
    std::string callee;
    bool parenthesized = false;  // "(f)(...)": a function, never a macro
    std::vector<Argument> arguments;
    std::vector<std::string> needs;
};

// Reads a body as one call; `names` are the Pascal names of the macro's
// parameters (or C's, where they are not known yet).
class BodyParser {
public:
    BodyParser(const MacroDefinition& macro, const std::vector<std::string>& names, const MacroScope& scope)
        : tokens_(macro.body), parameters_(macro.parameters), names_(names), scope_(scope)
    {
    }

    // A number cast to a pointer or procedural type, the whole body.
    std::optional<CastConstant> WholeCast()
    {
        CastConstant constant;
        // Parentheses around the whole cast are dropped by ArgumentIn with the pointer fields
        // kept, so "((T)-1)" is accepted like "(T)-1". An empty body throws in Take.
        const Argument value = ArgumentIn(constant.needs);
        // Tokens left over, as in "(T)1 + 2", mean that the cast is only part of the value. An
        // empty pointerType means that the body is something other than such a cast.
        if (pos_ != tokens_.size() || value.pointerType.empty())
            return std::nullopt;
        constant.type = value.pointerType;
        constant.value = value.pointerValue;
        return constant;
    }

    Call WholeCall()
    {
        Call call = CallIn();
        // A body that goes on after the call, with an operator or a second statement, is more than
        // the routine could say.
        if (pos_ != tokens_.size())
            throw Untranslatable();
        return call;
    }

private:
    bool At(std::string_view text, std::size_t ahead = 0) const
    {
        return pos_ + ahead < tokens_.size() && tokens_[pos_ + ahead].text == text;
    }

    const MacroToken& Take()
    {
        // Throwing at the end of the tokens is also what ends the loop in CallIn when a
        // parenthesis is not closed.
        if (pos_ >= tokens_.size())
            throw Untranslatable();
        return tokens_[pos_++];
    }

    void Expect(std::string_view text)
    {
        if (Take().text != text)
            throw Untranslatable();
    }

    int ParameterIndex(const std::string& name) const
    {
        const auto found = std::find(parameters_.begin(), parameters_.end(), name);
        return found == parameters_.end() ? -1 : static_cast<int>(found - parameters_.begin());
    }

    Call CallIn()
    {
        // A "(" encloses the whole call unless a name and a ")" follow it at once. In "((f)(x))"
        // the outer pair is dropped here, and "(f)(x)" is then read below with parenthesized set.
        if (At("(") && !(pos_ + 2 < tokens_.size() && tokens_[pos_ + 1].kind == CXToken_Identifier && At(")", 2))) {
            Take();
            Call call = CallIn();
            Expect(")");
            return call;
        }
        Call call;
        call.parenthesized = At("(");
        if (call.parenthesized)
            Take();
        const MacroToken& callee = Take();
        // A macro parameter in the callee's place could stand for a different function at each
        // use, so there is no one routine to call.
        if (callee.kind != CXToken_Identifier || ParameterIndex(callee.text) >= 0)
            throw Untranslatable();
        call.callee = callee.text;
        if (call.parenthesized)
            Expect(")");
        Expect("(");
        while (!At(")")) {
            // The comma is expected only from the second argument on, so "f()" has no arguments,
            // while "f(a,)" fails in ArgumentIn at the ")".
            if (!call.arguments.empty())
                Expect(",");
            call.arguments.push_back(ArgumentIn(call.needs));
        }
        Take();
        return call;
    }

    // The type named from the current token on, with the tokens it takes,
    // or nothing where no type starts.
    std::optional<NamedType> TypeAt(std::size_t& length) const
    {
        std::string keywords;
        for (length = 0; pos_ + length < tokens_.size() && IsArithmeticKeyword(tokens_[pos_ + length]); ++length)
            keywords += (keywords.empty() ? "" : " ") + tokens_[pos_ + length].text;
        if (length > 0) {
            const std::optional<std::string> builtin = BuiltinType(keywords);
            // With an unknown run of keywords, length is above zero although no type is returned,
            // so callers must test the result before they use length.
            return builtin ? std::optional<NamedType>(NamedType{{*builtin, {}, {}}, false}) : std::nullopt;
        }
        if (pos_ >= tokens_.size())
            return std::nullopt;
        const MacroToken& first = tokens_[pos_];
        std::string cName;
        if ((first.text == "struct" || first.text == "union" || first.text == "enum") && pos_ + 1 < tokens_.size()) {
            // A tagged type is looked up with its keyword, as in "struct foo", and takes two
            // tokens.
            cName = first.text + " " + tokens_[pos_ + 1].text;
            length = 2;
        } else if (first.kind == CXToken_Identifier && ParameterIndex(first.text) < 0) {
            cName = first.text;
            length = 1;
        } else {
            return std::nullopt;
        }
        std::optional<NamedType> type = scope_.typeNamed(cName);
        // A type that is known but has a problem gives up the whole macro, even from the look
        // ahead in AtCast; returning nothing would have its name read as something else.
        if (type && !type->pascal.problem.empty())
            throw Untranslatable();
        return type;
    }

    NamedType TypeIn(std::vector<std::string>& needs)
    {
        std::size_t length = 0;
        const std::optional<NamedType> type = TypeAt(length);
        if (!type)
            throw Untranslatable();
        pos_ += length;
        // Arithmetic keywords come without needs, so only types that depend on a declaration are
        // noted.
        if (!type->pascal.needs.empty())
            needs.push_back(type->pascal.needs);
        return *type;
    }

    // "(" type ")" starts here.
    bool AtCast() const
    {
        std::size_t length = 0;
        const BodyParser ahead = Ahead(1);
        // The copy looks behind the "(" and leaves pos_ alone. TypeAt must run before the last
        // test, as it sets length: for "(int)5" that is 1, and the ")" is looked for two tokens
        // on.
        return At("(") && ahead.TypeAt(length) && At(")", 1 + length);
    }

    BodyParser Ahead(std::size_t tokens) const
    {
        BodyParser copy = *this;
        copy.pos_ += tokens;
        return copy;
    }

    // Reads one argument by calling itself for what follows a cast or stands in parentheses, so
    // "(A)(B)1" nests one cast in the other. Operators other than a minus before a literal are not
    // accepted, which is why parentheses can be dropped without changing a value.
    Argument ArgumentIn(std::vector<std::string>& needs)
    {
        if (AtCast()) {
            Take();
            const NamedType type = TypeIn(needs);
            Expect(")");
            const Argument value = ArgumentIn(needs);
            // A parameter gets its type from the callee's parameter it is passed to whole; under a
            // cast that type would tell nothing about the parameter itself.
            if (value.parameter >= 0)
                throw Untranslatable();
            // A procedural or pointer type takes an integer through Pointer,
            // as both compilers cast only pointer-sized values to it.
            if (type.pointer && value.number) {
                // With T as the type's Pascal name, "(T)-1" gives the text "T(Pointer(-1))" and
                // the pointer value "Pointer(-1)". WholeCast uses the value and the type apart, a
                // call uses the text.
                const std::string pointer = "Pointer(" + value.text + ")";
                return {type.pascal.name + "(" + pointer + ")", -1, false, type.pascal.name, pointer};
            }
            return TextArgument(type.pascal.name + "(" + value.text + ")");
        }
        if (At("(")) {
            Take();
            Argument inner = ArgumentIn(needs);
            Expect(")");
            return inner;
        }
        const MacroToken& token = Take();
        if (token.text == "sizeof") {
            Expect("(");
            // Only a type is accepted here; sizeof of an expression throws in TypeIn.
            const NamedType type = TypeIn(needs);
            Expect(")");
            return TextArgument("SizeOf(" + type.pascal.name + ")");
        }
        if (token.text == "-") {
            const MacroToken& number = Take();
            const std::optional<std::string> text = number.kind == CXToken_Literal ? NumberText(number.text) : std::nullopt;
            if (!text)
                throw Untranslatable();
            // Still marked as a number, so that a cast to a pointer type wraps the negative value
            // as well.
            return TextArgument("-" + *text, true);
        }
        if (token.kind == CXToken_Literal) {
            if (std::optional<std::string> number = NumberText(token.text))
                return TextArgument(*number, true);
            if (std::optional<std::string> string = StringText(token.text))
                return TextArgument(*string);
            throw Untranslatable();
        }
        if (token.kind == CXToken_Identifier) {
            // Parameters are looked up before constants, as in C a macro's parameter hides another
            // macro of the same name within the body.
            if (const int index = ParameterIndex(token.text); index >= 0) {
                Argument argument = TextArgument(names_[static_cast<std::size_t>(index)]);
                argument.parameter = index;
                return argument;
            }
            // An identifier that is no known constant falls through to the throw below.
            if (const auto constant = scope_.constants.find(token.text); constant != scope_.constants.end())
                return TextArgument(constant->second);
        }
        throw Untranslatable();
    }

    // These are references, so the macro, the names and the scope must outlive the parser; they
    // also keep the copies made by Ahead cheap.
    const std::vector<MacroToken>& tokens_;
    const std::vector<std::string>& parameters_;
    const std::vector<std::string>& names_;
    const MacroScope& scope_;
    std::size_t pos_ = 0;
};

// The parameters and result of what a macro calls.
struct Signature {
    // The pointers lead into the scope's functions or into a routine kept in done_, so nothing is
    // copied, and a Signature must not outlive either.
    const std::string* name;  // Pascal's, as far as the header tells it
    const std::vector<DeclaredParameter>* parameters;
    const std::string* result;
    const std::vector<std::string>* needs;
    bool isMacro;
};

// The identifiers of `text` outside its string literals.
void AddIdentifiers(std::string_view text, std::vector<std::string>& names)
{
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '\'') {
            // A doubled quote inside a Pascal string is read as the end of one literal and the
            // start of the next, which skips the same text. A quote that is not closed skips the
            // rest.
            const std::size_t close = text.find('\'', at + 1);
            at = close == std::string_view::npos ? text.size() : close + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_') {
            const std::size_t start = at;
            while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) != 0 || text[at] == '_'))
                ++at;
            names.emplace_back(text.substr(start, at - start));
        } else {
            ++at;
        }
    }
}

// What a body names besides its parameters (the callee, constants, types):
// a parameter named alike, case aside, would stand for it in Pascal.
std::vector<std::string> NamesInBody(const Call& call, const std::string& callee)
{
    std::vector<std::string> names = {call.callee, callee};
    for (const Argument& argument : call.arguments) {
        // An argument that is a parameter passed whole is left out: its name is the one still to
        // be chosen, and listing it would make it clash with itself.
        if (argument.parameter < 0)
            AddIdentifiers(argument.text, names);
    }
    return names;
}

class Translator {
public:
    Translator(const std::vector<MacroDefinition>& macros, const MacroScope& scope) : scope_(scope)
    {
        // A macro defined again means what it says last.
        for (const MacroDefinition& macro : macros)
            macros_[macro.name] = &macro;
    }

    // The routine of the macro, or nothing; each macro translated once.
    const MacroRoutine* Translate(const std::string& name)
    {
        // A macro that failed before is found here too, with an empty entry, and is not tried
        // again.
        if (const auto done = done_.find(name); done != done_.end())
            return done->second ? &*done->second : nullptr;
        // A macro that calls itself, directly or in a circle, comes back here while still in
        // progress. The nullptr makes SignatureOf throw, so the macros of the circle end up
        // without a routine.
        if (!inProgress_.insert(name).second)
            return nullptr;
        std::optional<MacroRoutine> routine;
        try {
            // The name is sure to be in the map: SignatureOf has just found it there, and
            // TranslateMacroRoutines passes names of the macros the map was built from.
            routine = TranslateMacro(*macros_.at(name));
        } catch (const Untranslatable&) {
        }
        inProgress_.erase(name);
        // Elements of an unordered_map keep their address when others are added, so finished_ and
        // the Signatures may point at them while more macros are translated.
        const auto& kept = done_.emplace(name, std::move(routine)).first->second;
        if (!kept)
            return nullptr;
        // Added after the macro's own translation, by which time its callee has been added; this
        // puts callees first.
        finished_.push_back(&*kept);
        return &*kept;
    }

    // The routines translated, each after those it calls.
    const std::vector<const MacroRoutine*>& Finished() const { return finished_; }

private:
    Signature SignatureOf(const Call& call)
    {
        const auto macro = macros_.find(call.callee);
        // Macros are looked up before functions, as the preprocessor would replace the name before
        // the compiler sees a call.
        if (!call.parenthesized && macro != macros_.end()) {
            const MacroRoutine* routine = Translate(call.callee);
            if (routine == nullptr)
                throw Untranslatable();
            return {&routine->name, &routine->parameters, &routine->resultType, &routine->needs, true};
        }
        const auto function = scope_.functions.find(call.callee);
        // A variadic function has no fixed parameters to take types from.
        if (function == scope_.functions.end() || function->second->variadic || !function->second->problem.empty())
            throw Untranslatable();
        const DeclaredFunction& f = *function->second;
        return {&function->first, &f.parameters, &f.resultType, &f.needs, false};
    }

    // Each parameter's type: that of the called routine's parameter it is
    // passed to whole (the same wherever it is).
    static std::vector<std::string> ParameterTypes(const MacroDefinition& macro, const Call& call, const Signature& callee)
    {
        std::vector<std::string> types(macro.parameters.size());
        for (std::size_t i = 0; i < call.arguments.size(); ++i) {
            const int parameter = call.arguments[i].parameter;
            if (parameter < 0)
                continue;
            std::string& type = types[static_cast<std::size_t>(parameter)];
            // The index is valid because TranslateMacro has compared the number of arguments with
            // the callee's parameters before.
            const std::string& passed = (*callee.parameters)[i].pascalType;
            if (!type.empty() && type != passed)
                throw Untranslatable();
            type = passed;
        }
        // A parameter that is not passed whole anywhere has no type to declare it with. For F(a,
        // b) with the body g(a, a), b stays empty and F is refused.
        if (std::find(types.begin(), types.end(), std::string()) != types.end())
            throw Untranslatable();
        return types;
    }

    MacroRoutine TranslateMacro(const MacroDefinition& macro)
    {
        if (macro.variadic)
            throw Untranslatable();
        // The body is read twice. This reading uses C's parameter names and finds the callee, the
        // types and the names the body mentions; the Pascal parameter names depend on these and
        // are known only afterwards.
        const Call first = BodyParser(macro, macro.parameters, scope_).WholeCall();
        const Signature callee = SignatureOf(first);
        if (callee.parameters->size() != first.arguments.size())
            throw Untranslatable();
        const std::vector<std::string> types = ParameterTypes(macro, first, callee);

        MacroRoutine routine;
        routine.cName = macro.name;
        // Claimed after the last check that can refuse the macro, so a failed one takes no name.
        // The second reading goes over the same tokens as the first and succeeds likewise.
        routine.name = scope_.claim(macro.name);
        // The types in the heading count as taken too, since a parameter spelled like one of them
        // would hide it.
        std::vector<std::string> takenNames = {*callee.result};
        takenNames.insert(takenNames.end(), types.begin(), types.end());
        const std::vector<std::string> bodyNames = NamesInBody(first, *callee.name);
        takenNames.insert(takenNames.end(), bodyNames.begin(), bodyNames.end());
        const std::vector<std::string> names = PascalParameterNames(macro.parameters, takenNames, routine.name);
        const Call call = BodyParser(macro, names, scope_).WholeCall();
        routine.callee = call.callee;
        routine.calleeIsMacro = callee.isMacro;
        for (std::size_t i = 0; i < names.size(); ++i)
            routine.parameters.push_back({names[i], types[i]});
        routine.resultType = *callee.result;
        for (const Argument& argument : call.arguments)
            routine.arguments.push_back(argument.text);
        routine.needs = call.needs;
        // The parameter and result types come from the callee, so what they need is needed here as
        // well; an entry can occur twice.
        routine.needs.insert(routine.needs.end(), callee.needs->begin(), callee.needs->end());
        return routine;
    }

    const MacroScope& scope_;
    std::unordered_map<std::string, const MacroDefinition*> macros_;
    // An empty optional marks a macro that was tried and cannot be translated.
    std::unordered_map<std::string, std::optional<MacroRoutine>> done_;
    std::unordered_set<std::string> inProgress_;
    std::vector<const MacroRoutine*> finished_;
};

}  // namespace

std::optional<CastConstant> TranslateCastConstant(const MacroDefinition& macro, const MacroScope& scope)
{
    try {
        // C's parameter names will do, since no parameter can get into the result: under a cast it
        // throws, and on its own it has no pointer type.
        return BodyParser(macro, macro.parameters, scope).WholeCast();
    } catch (const Untranslatable&) {
        return std::nullopt;
    }
}

MacroRoutines TranslateMacroRoutines(const std::vector<MacroDefinition>& macros, const MacroScope& scope)
{
    Translator translator(macros, scope);
    MacroRoutines routines;
    std::unordered_set<std::string> seen;
    for (const MacroDefinition& macro : macros) {
        // A macro defined more than once is handled at its first place in the list, so it is not
        // reported twice.
        if (seen.insert(macro.name).second && translator.Translate(macro.name) == nullptr)
            routines.notTranslated.push_back(macro.name);
    }
    // Taken in the order of finishing, not that of the list, as a callee can be defined after its
    // caller. The routines are copied because they belong to the translator, which ends with this
    // function.
    for (const MacroRoutine* routine : translator.Finished())
        routines.translated.push_back(*routine);
    return routines;
}

}  // namespace vintrel
