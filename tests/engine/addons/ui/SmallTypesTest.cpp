// The widget library's enumerations keep their value order, by name too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/addons/ui/Rounding.h"
#include "engine/addons/ui/SortMethod.h"
#include "engine/addons/ui/XY.h"
#include "runtime/Reflect.h"

// Looks each enum up by its runtime name, checks that every listed name's index equals its place
// in the list, then ties C++ enumerators to the same numbers.
TEST(WidgetEnumsTest, ValuesAreNumberedInTheirFixedOrder) {
  struct Case {
    const char* enumName;
    std::vector<std::string> names;
    int cppOfLast;
  };
  const Case cases[] = {
      {"engine.addons.ui.XY", {"X", "Y"}, static_cast<int>(XY::Y)},
      {"engine.addons.ui.SortMethod", {"XY", "ID"}, static_cast<int>(SortMethod::ID)},
      {"engine.addons.ui.Rounding", {"Floor", "Ceil", "Round", "None"}, static_cast<int>(Rounding::None)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enumName);
    const Enum* e = Reflect::resolveEnum(c.enumName);
    // Fatal, since the loop below dereferences the result.
    ASSERT_NE(e, nullptr);
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(e->indexOf(c.names[i]), static_cast<int>(i));
    // Four Rounding names put None at 3; a C++ value inserted before it would break this.
    EXPECT_EQ(c.cppOfLast, static_cast<int>(c.names.size()) - 1);
  }
  // The loop compares only each enum's last C++ value.
  EXPECT_EQ(static_cast<int>(SortMethod::XY), 0);
  EXPECT_EQ(static_cast<int>(Rounding::None), 3);
}
