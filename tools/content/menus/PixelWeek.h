#pragma once
// Where the pixel week's pictures live: images/<kFolder><name> for the
// school backdrop (sky, school, street, and the tree row "trees", a packer
// atlas of 19 frames that loop as "treeLoop").

#include <string_view>

namespace pixelweek {

inline constexpr std::string_view kFolder = "pixelweek/";

}  // namespace pixelweek
