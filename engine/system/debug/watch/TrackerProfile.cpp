/*
 * Builds a profile's debug text from its two lists, each paired with its label.
 */
#include "engine/system/debug/watch/TrackerProfile.h"

#include "engine/util/FlxStringUtil.h"
#include "engine/util/LabelValuePair.h"

std::string TrackerProfile::toString() const {
  return FlxStringUtil::getDebugString(
      {LabelValuePair::weak("variables", variables), LabelValuePair::weak("extensions", extensions)});
}
