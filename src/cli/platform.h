// The one place where tavrino-cli asks which system it is built for; everything else takes the
// answer as a value, so that both systems' behaviour can be tested on either.
#pragma once

namespace tavrino::cli {

enum class Platform { kPosix, kWindows };

#ifdef _WIN32
inline constexpr Platform kThisPlatform = Platform::kWindows;
#else
inline constexpr Platform kThisPlatform = Platform::kPosix;
#endif

}  // namespace tavrino::cli
