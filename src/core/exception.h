#pragma once

#include <stdexcept>
#include <string>

namespace vintrel {

// The one failure type of the program. Its message is a sentence for the user
// without a final full stop: the front ends add it when they show the message.
class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace vintrel
