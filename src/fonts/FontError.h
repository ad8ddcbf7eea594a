#pragma once

// Std
#include <stdexcept>
#include <string>

namespace zemlo {

// A font file that cannot be read or written as asked. The message names the file and says what
// is wrong, so the tool prints it as it is.
class FontError : public std::runtime_error {
public:
    explicit FontError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace zemlo
