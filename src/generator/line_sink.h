#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vintrel {

// The generated unit as one growing byte buffer. AddLine appends a text and a
// CR LF, breaking texts longer than 127 characters after a "," or ";".
class LineSink {
public:
    void AddLine(std::string_view text);
    // The parts joined into one text, then AddLine. They are joined in a
    // buffer kept for the next line, so a line made of pieces costs no
    // allocation of its own.
    void AddLine(std::initializer_list<std::string_view> parts);
    // A text that no break may cut, such as a "//" comment, which a break
    // would end.
    void AddWholeLine(std::string_view text);

    // Room for `bytes` more, so that a unit whose size is guessed well is
    // allocated once instead of copied at every doubling.
    void Reserve(std::size_t bytes) { text_.reserve(text_.size() + bytes); }

    const std::string& Text() const { return text_; }
    std::string Take() { return std::move(text_); }

private:
    // Room for `bytes` more, growing the buffer geometrically.
    void MakeRoom(std::size_t bytes);

    std::string text_;
    std::string parts_;  // the joined parts of the line being added
};

}  // namespace vintrel
