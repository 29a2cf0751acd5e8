#pragma once
// The cast's own looks (tools/content/characters), so that cast members who
// appear in the stages' props are drawn as the characters are.

#include <string_view>

#include "tools/content/characters/Cast.h"

namespace props {

// The look of cast member `id` ("bf", "tuskel", "mono", ...); throws when
// the cast has no such member.
const characters::Look& castLook(std::string_view id);

}  // namespace props
