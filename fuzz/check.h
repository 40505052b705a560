#pragma once

namespace vintrel::fuzz {

// Ends the run on a broken rule; libFuzzer keeps the input that broke it.
[[noreturn]] void Fail(const char* what);

void Check(bool holds, const char* what);

}  // namespace vintrel::fuzz
