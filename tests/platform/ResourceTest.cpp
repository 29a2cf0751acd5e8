// Files compiled into the test program as embedded resources
// (tests/CMakeLists.txt embeds the fixtures under tests/fixtures/resources).
#include <gtest/gtest.h>

#include "platform/Resources.h"
#include "platform/fs/FileSystem.h"

// This must stay outside the anonymous namespace below: declared in there, the name would have
// internal linkage and could not link to a definition in another source file.
void btRegisterResources_test_fixtures();

using platform::FileSystem;
using platform::Resources;

namespace {

class ResourceTest : public ::testing::Test {
 protected:
  // gtest calls this before each test, so the registration repeats when the tests share one
  // process.
  void SetUp() override { btRegisterResources_test_fixtures(); }
};

TEST_F(ResourceTest, BlobsReadBackByNameAsTheirFiles) {
  struct Case {
    const char* name;
    const char* file;
  } cases[] = {{"__ASSET__:file_test_Greeting", "greeting.txt"},
               {"__ASSET__:file_test_Bytes", "bytes.bin"},
               {"__ASSET__:file_test_Empty", "empty.bin"}};
  for (const Case& c : cases) {
    auto onDisk = FileSystem::readBytes(std::string(BT_FIXTURES_DIR) + "/resources/" + c.file);
    ASSERT_TRUE(onDisk) << c.file;
    ASSERT_TRUE(Resources::exists(c.name)) << c.name;
    auto bytes = Resources::getBytes(c.name);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, *onDisk) << c.name;
    // Starts at a non-zero value, so the empty resource passes only if data() really writes 0.
    size_t size = 1;
    const unsigned char* data = Resources::data(c.name, &size);
    // The empty resource must also give a non-null pointer, since null is the answer for an
    // unknown name.
    EXPECT_TRUE(data);
    EXPECT_EQ(size, onDisk->size());
  }
  EXPECT_EQ(Resources::getBytes("__ASSET__:file_test_Bytes")->size(), 768u);
  EXPECT_EQ(Resources::getText("__ASSET__:file_test_Greeting")->substr(0, 10), "Hello from");
}

TEST_F(ResourceTest, UnknownNamesGiveNothing) {
  EXPECT_FALSE(Resources::exists("__ASSET__:file_test_Missing"));
  EXPECT_FALSE(Resources::getBytes("__ASSET__:file_test_Missing"));
  EXPECT_FALSE(Resources::getText("__ASSET__:file_test_greeting"));  // names are case-sensitive
  // The 7 must be overwritten: a failed lookup sets the size to 0 as well as returning null.
  size_t size = 7;
  EXPECT_EQ(Resources::data("nothing", &size), nullptr);
  EXPECT_EQ(size, 0u);
}

TEST_F(ResourceTest, EachReadIsANewCopy) {
  // Writes through the first result and reads again; shared storage would show 0xEE instead of the
  // fixture's first byte, 0.
  auto a = Resources::getBytes("__ASSET__:file_test_Bytes");
  (*a)[0] = 0xEE;
  auto b = Resources::getBytes("__ASSET__:file_test_Bytes");
  EXPECT_EQ((*b)[0], 0);
  auto names = Resources::list();
  EXPECT_NE(std::find(names.begin(), names.end(), "__ASSET__:file_test_Greeting"), names.end());
}

}  // namespace
