#pragma once

#include <string>
#include <string_view>

namespace vintrel {

// The generated unit as one growing byte buffer. AddLine appends a text and a
// CR LF, breaking texts longer than 127 characters after a "," or ";".
class LineSink {
public:
    void AddLine(std::string_view text);

    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace vintrel
