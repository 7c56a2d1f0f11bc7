// Constants.h: the predefined names a resource source may use for styles, keys and ids.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace krdrc {

/// The value of a predefined name (WS_CHILD, DS_MODALFRAME, VK_F1, IDOK, ...), if it is one.
std::optional<std::int64_t> PredefinedConstant(const std::string& name);

} // namespace krdrc
