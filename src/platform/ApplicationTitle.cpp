/*
 * Builds a title from a program path: "/opt/ZemloFont.bin" gives "Zemlofont".
 */
#include "platform/ApplicationTitle.h"

// Std
#include <cctype>

namespace zemlo {

std::string ApplicationTitle(std::string_view programPath) {
    const std::size_t slash = programPath.find_last_of('/');
    const std::string_view file =
        slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    std::string title(file.substr(0, file.find('.')));
    for (std::size_t i = 1; i < title.size(); ++i) {
        // tolower takes values of unsigned char; a negative char passed as it is would be
        // undefined.
        title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
    }
    return title;
}

} // namespace zemlo
