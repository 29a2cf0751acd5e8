// Key display names of the controls page, from the table of short names
// and the engine's key names.

#include "source/input/InputFormatter.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Reflect.h"
#include "tests/source/GameTestEnv.h"

namespace {

// Codes with no name, such as -1, -7 and 500, must give "---", yet -2 is a real entry, "Any", so a
// negative code can't be treated as nameless. Names outside the short table keep one leading
// capital and any underscore, as in "Scroll_lock".
TEST(InputFormatterTest, KeyNames) {
  initGameClasses();
  const struct {
    int32_t key;
    const char* text;
  } cases[] = {
      {-1, "---"},         {500, "---"},        {-7, "---"},         {8, "BckSpc"},      {17, "Ctrl"},
      {18, "Alt"},         {20, "Caps"},        {33, "PgUp"},        {34, "PgDown"},     {301, "PrtScrn"},
      {48, "0"},           {49, "1"},           {57, "9"},           {96, "#0"},         {97, "#1"},
      {105, "#9"},         {106, "#*"},         {107, "#+"},         {109, "#-"},        {110, "#."},
      {111, "Numpadslash"}, {186, ";"},         {188, ","},          {190, "."},         {192, "`"},
      {219, "["},          {221, "]"},          {222, "'"},          {191, "Slash"},     {220, "Backslash"},
      {65, "A"},           {90, "Z"},           {27, "Escape"},      {38, "Up"},         {145, "Scroll_lock"},
      {112, "F1"},         {123, "F12"},        {-2, "Any"},         {302, "Menu"},      {32, "Space"},
  };
  // Several rows expect the same "---", so the key is added to the message to tell which one
  // failed.
  for (const auto& c : cases) EXPECT_EQ(InputFormatter::getKeyName(c.key), c.text) << "key " << c.key;

  // The same lookup by class and method name, with the argument boxed, must agree with the direct
  // call for key 8.
  Dynamic args[] = {Dynamic(8)};
  EXPECT_EQ(Reflect::callMethod(Reflect::resolvePath("InputFormatter"), "getKeyName", Args(args, 1)).asString(),
            "BckSpc");
}

}  // namespace
