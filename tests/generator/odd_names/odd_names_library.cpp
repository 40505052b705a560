// Linux stand-in for odd-names.dll: each routine answers with 100 + its
// ordinal, under its export name and as _index_<ordinal>, the symbol Free
// Pascal on ELF imports for "index <ordinal>". ELF symbol names cannot hold
// "@" (the linker reads it as a version), so those names stand with "_at_";
// the test's Windows unit asks for them so.

#define ANSWER(name, ordinal)                                                  \
    __asm__(".globl \"" name "\", _index_" #ordinal "\n"                       \
            ".type \"" name "\", @function\n"                                  \
            ".type _index_" #ordinal ", @function\n"                           \
            "\"" name "\":\n_index_" #ordinal ":\n"                            \
            "    movl $(100 + " #ordinal "), %eax\n"                           \
            "    ret\n");

ANSWER("div", 1)
ANSWER("raise", 2)
ANSWER("??0X_at__at_QAE_at_XZ", 3)
ANSWER("_f_at_8", 4)
ANSWER("_at_f_at_8", 5)
ANSWER("RunDll_at_ShimW", 6)
ANSWER("$I10_OUTPUT", 7)
ANSWER("a.b", 8)
ANSWER("foo", 9)
ANSWER("_foo", 10)
ANSWER("FreeLibrary", 11)
ANSWER("Foo", 12)
ANSWER("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabcd", 13)
ANSWER("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaefg", 14)
ANSWER("it's", 15)
ANSWER("Plain", 16)
