// The debugger's shared pieces: the text fields its windows, tool tips and
// completion rows are made of, the root sprite and the layout values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../EngineObjectsEnv.h"
#include "engine/system/debug/DebuggerUtil.h"
#include "engine/system/debug/FlxDebugger.h"
#include "platform/BitmapData.h"
#include "platform/TextField.h"
#include "platform/TextFieldAutoSize.h"
#include "platform/TextFormat.h"
#include "runtime/Reflect.h"

namespace {

using platform::TextField;

// One argument list and the field it must give. Arguments left out take their defaults, so the
// expected values must spell these out: position 0, 0, opaque white and size 12.
struct FieldCase {
  const char* name;
  std::vector<Dynamic> args;  // by name, as a caller without C++ types passes them
  double x, y;
  // The low 24 bits alone. 0x80123456 is passed as a negative int32_t, and must still give
  // 0x123456 here and 128 / 255 in alpha.
  uint32_t rgb;
  double alpha;
  double size;
};

// What each argument list gives: the colour's top byte over 255 is the
// opacity, its low 24 bits the text colour.
const FieldCase kFieldCases[] = {
    {"defaults", {}, 0, 0, 0xFFFFFF, 1.0, 12},
    {"half-transparent colour", {Dynamic(3.5), Dynamic(-4.0), Dynamic(int32_t(0x80123456)), Dynamic(9)}, 3.5, -4, 0x123456,
     128 / 255.0, 9},
    {"transparent colour", {Dynamic(0), Dynamic(0), Dynamic(int32_t(0x00ABCDEF))}, 0, 0, 0xABCDEF, 0, 12},
};

// Holds a created field and a caller's own field to the same set-up. The format is read from the
// field's default, because the text is still empty and has no characters to ask about.
void expectDebuggerField(const TextField& field, const FieldCase& c) {
  EXPECT_DOUBLE_EQ(field.x(), c.x);
  EXPECT_DOUBLE_EQ(field.y(), c.y);
  // The opacity comes from a division by 255, so a difference in the last digits is allowed.
  EXPECT_NEAR(field.alpha(), c.alpha, 1e-12);
  EXPECT_FALSE(field.multiline());
  EXPECT_FALSE(field.wordWrap());
  EXPECT_TRUE(field.embedFonts());
  EXPECT_FALSE(field.selectable());
  EXPECT_EQ(field.autoSize(), platform::TextFieldAutoSize::LEFT);
  Ref<platform::TextFormat> format = field.defaultTextFormat();
  // The format's members are optional: comparing with a filled optional also fails when the value
  // was left unset.
  EXPECT_EQ(format->font, std::optional<std::string>("Monsterrat"));
  EXPECT_EQ(format->size, std::optional<double>(c.size));
  EXPECT_EQ(format->color, std::optional<uint32_t>(c.rgb));
  EXPECT_EQ(field.text(), "");
}

class DebuggerShellTest : public ::testing::Test {
 protected:
  void SetUp() override { initEngineObjects(); }
};

}  // namespace

TEST_F(DebuggerShellTest, TextFieldsTakeTheirOpacityFromTheColoursTopByte) {
  for (const FieldCase& c : kFieldCases) {
    SCOPED_TRACE(c.name);
    Dynamic made = Reflect::callMethod(Dynamic(&DebuggerUtil::staticClass()), "createTextField", c.args);
    // The pointer does not own the field; made stays in scope for as long as it is used.
    auto* field = made.objectAs<TextField>();
    ASSERT_NE(field, nullptr);
    expectDebuggerField(*field, c);

    // The same set-up on a field the caller has: the very field comes back.
    auto own = make<TextField>();
    // Both flags are set to the opposite of what the check expects, so it passes only if
    // initTextField really resets them.
    own->setWordWrap(true);
    own->setSelectable(true);
    std::vector<Dynamic> args{Dynamic(own)};
    // The field comes first and the case's arguments follow: the second case calls with own, 3.5,
    // -4, 0x80123456 and 9.
    args.insert(args.end(), c.args.begin(), c.args.end());
    Dynamic same = Reflect::callMethod(Dynamic(&DebuggerUtil::staticClass()), "initTextField", args);
    // Compares addresses, so an equal copy of the field would fail.
    EXPECT_EQ(same.object(), own.get());
    expectDebuggerField(*own, c);
  }
}

TEST_F(DebuggerShellTest, TextSetLaterShowsInTheDebuggerFormat) {
  Ref<TextField> field = DebuggerUtil::createTextField(2, 1, 0xFF00FF00, 10);
  field->setText("Tools");
  // The range 0 to 5 covers the five letters of "Tools". They must have picked up the default
  // format that was set while the field was still empty.
  Ref<platform::TextFormat> shown = field->getTextFormat(0, 5);
  EXPECT_EQ(shown->font, std::optional<std::string>("Monsterrat"));
  // The top byte 0xFF went into the opacity and is gone from the text colour.
  EXPECT_EQ(shown->color, std::optional<uint32_t>(0x00FF00));
  EXPECT_EQ(shown->size, std::optional<double>(10));
  EXPECT_GT(field->textWidth(), 0);
}

TEST_F(DebuggerShellTest, InitTextFieldWithoutAFieldIsRefused) {
  // A call with no field and a call with a number in its place must both throw, not hand back null
  // or a new field.
  EXPECT_THROW(Reflect::callMethod(Dynamic(&DebuggerUtil::staticClass()), "initTextField", std::vector<Dynamic>{}),
               Error);
  EXPECT_THROW(Reflect::callMethod(Dynamic(&DebuggerUtil::staticClass()), "initTextField",
                                   std::vector<Dynamic>{Dynamic(3)}),
               Error);
}

TEST_F(DebuggerShellTest, FixSizeGivesBackWhatItIsGiven) {
  Ref<platform::BitmapData> bitmap = platform::BitmapData::create(3, 2);
  // The same object must come back, not a scaled or copied one.
  EXPECT_EQ(DebuggerUtil::fixSize(bitmap.get()), bitmap.get());
  EXPECT_EQ(bitmap->width(), 3);
  // Null is passed through, here by a direct call and at the end of the test through reflection.
  EXPECT_EQ(DebuggerUtil::fixSize(nullptr), nullptr);
  const Class& util = DebuggerUtil::staticClass();
  EXPECT_EQ(Reflect::callMethod(Dynamic(&util), "fixSize", std::vector<Dynamic>{Dynamic(bitmap)}).object(),
            bitmap.get());
  EXPECT_TRUE(Reflect::callMethod(Dynamic(&util), "fixSize", std::vector<Dynamic>{Dynamic()}).isNull());
}

TEST_F(DebuggerShellTest, LayoutsAreSixSharedConstants) {
  const Enum* layouts = Reflect::resolveEnum("engine.system.debug.FlxDebuggerLayout");
  ASSERT_NE(layouts, nullptr);
  // The order counts as well as the names, since values are also fetched by index: TOP is at 3, as
  // the last check relies on.
  EXPECT_EQ(layouts->names(), (std::vector<std::string>{"STANDARD", "MICRO", "BIG", "TOP", "LEFT", "RIGHT"}));
  for (int32_t i = 0; i < layouts->size(); ++i) {
    // Fetches each value once by index and once by name. Both ways must lead to the very same
    // value, so that layouts can be compared by identity.
    Dynamic a = layouts->value(i), b = layouts->create(layouts->valueName(i));
    EXPECT_TRUE(a.same(b)) << layouts->valueName(i);
  }
  EXPECT_TRUE(toDynamic(FlxDebuggerLayout::TOP).same(layouts->value(3)));
}

TEST_F(DebuggerShellTest, TheRootIsAnEmptySpriteMadeByName) {
  Ref<Object> made = Reflect::createInstance("engine.system.debug.FlxDebugger");
  // createInstance returns a plain Object, so the cast also proves that the name leads to the
  // right class.
  auto* root = dynamic_cast<FlxDebugger*>(made.get());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->numChildren(), 0);
  // Its class chain ends in the platform's display objects.
  EXPECT_EQ(Reflect::classOf(Dynamic(made))->parent()->name(), "platform.DisplayObject");
}
