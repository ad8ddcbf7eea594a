#pragma once

// Std
#include <stdexcept>
#include <string>

namespace zemlo {

// Why the tools could not use an image file. The message names the file and says what to do.
class ImageError : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen, // missing, unreadable, no write permission
        InUse,      // another program (the editor, another import) holds its lock
        NotAnImage, // a directory, FIFO, socket or character device
        OutOfRange, // a range that does not lie inside the file
        ReadFailed, // the system refused a read inside the file
    };

    ImageError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    [[nodiscard]] Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace zemlo
