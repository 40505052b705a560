#pragma once

#include <string>

#include "binding/binding.h"

namespace vintrel {

// The file name extension of binding files.
inline constexpr const char* BindingFileExtension = ".vintrel";

// Reads a binding file (TOML). Every key is checked: an unknown key, a value
// of the wrong type or out of its choices throws vintrel::Exception
// "PATH:LINE: KEY: reason". Relative paths in the file are taken relative to
// the file's folder.
Binding ReadBindingFile(const std::string& path);
// The same for the file's text already read; `path` names it in messages and
// is the folder its relative paths are taken from.
Binding ReadBindingText(const std::string& text, const std::string& path);

// The binding as the text of a binding file saved at `path`: paths given
// relative to the working folder are written relative to that file's folder,
// absolute ones as they are; values that are the defaults are left out.
std::string BindingFileText(const Binding& binding, const std::string& path);

}  // namespace vintrel
