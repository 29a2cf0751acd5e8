/*
 * Anchors the filter base class with its out-of-line virtual destructor.
 */
#include "platform/BitmapFilter.h"

namespace platform {
BitmapFilter::~BitmapFilter() = default;
}  // namespace platform
