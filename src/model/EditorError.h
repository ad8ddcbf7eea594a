#pragma once

// Std
#include <stdexcept>
#include <string>

namespace zemlo {

// An error that ends the running user action; the window's guard shows its text once.
class EditorError : public std::runtime_error {
public:
    explicit EditorError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace zemlo
