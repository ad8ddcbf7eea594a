#pragma once

namespace zemlo::tool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // the work failed; a message said why
inline constexpr int kExitUsage = 2;  // the command line was wrong

} // namespace zemlo::tool
