/*
 * Checks that each listed blend mode name converts to a mode and back to the same text.
 */
#include "platform/geom/BlendMode.h"

#include <gtest/gtest.h>

using platform::BlendMode;

namespace {

TEST(BlendModeTest, NamesRoundTrip) {
  const char* names[] = {"normal",  "add",      "alpha",   "darken", "difference",
                         "erase",   "hardlight", "invert", "layer",  "lighten",
                         "multiply", "overlay",  "screen", "shader", "subtract"};
  // The assertion stops the test on an unknown name, because the next line dereferences the
  // optional.
  for (const char* n : names) {
    auto m = platform::blendModeFromName(n);
    ASSERT_TRUE(m.has_value()) << n;
    EXPECT_EQ(platform::blendModeName(*m), n);
  }
  // Matching is case-sensitive.
  EXPECT_FALSE(platform::blendModeFromName("Screen").has_value());
  EXPECT_FALSE(platform::blendModeFromName("").has_value());
  EXPECT_EQ(platform::blendModeName(BlendMode::MULTIPLY), "multiply");
}

}  // namespace
