/*
 * Finds a cast member's look in a list built on the first call; the list is static, so returned
 * references stay valid until exit.
 */
#include "tools/content/stageprops/CastLooks.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace props {

const characters::Look& castLook(std::string_view id) {
  static const std::vector<characters::Character> cast = characters::cast();
  for (const characters::Character& c : cast)
    if (c.id == id) return c.look;
  throw std::invalid_argument("the cast has no member " + std::string(id));
}

}  // namespace props
