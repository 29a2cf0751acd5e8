/*
 * Checks an embedded picture of buttons against the text list that cuts it into named rectangles.
 * The picture tests look at size and transparency; the frame test turns the list into Frame
 * records with parse and then looks up each rectangle's pixels in a freshly made picture. The
 * resource names are static and shared by all tests here, so the last test, which points both
 * classes at a missing resource, puts the names back before it asserts anything.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/system/GraphicVirtualInput.h"
#include "engine/system/VirtualInputData.h"

namespace {

struct Frame {
  std::string name;
  int x, y, w, h;
};

// Expects lines of the form "name = x y w h". The fields are read with >>, so the equals sign
// needs blanks around it. A blank line would still add a Frame and fail the check on eq, while the
// newline at the very end of the text adds no line.
std::vector<Frame> parse(const std::string& text) {
  std::vector<Frame> frames;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    Frame f;
    std::string eq;
    l >> f.name >> eq >> f.x >> f.y >> f.w >> f.h;
    EXPECT_EQ(eq, "=") << line;
    frames.push_back(f);
  }
  return frames;
}

TEST(VirtualInput, PictureIsTheEmbeddedImageWhateverSizeIsAsked) {
  auto a = make<GraphicVirtualInput>(0, 0);
  auto b = make<GraphicVirtualInput>(10, 20, false, 0xFF00FF00);
  EXPECT_EQ(a->width(), 399);
  EXPECT_EQ(a->height(), 183);
  EXPECT_EQ(b->width(), 399);
  EXPECT_EQ(b->height(), 183);
  EXPECT_TRUE(a->transparent());
  // The picture has transparent gaps between the buttons.
  EXPECT_EQ(a->getPixel32(398, 182) >> 24, 0u);
  EXPECT_EQ(a->getPixel32(132, 20) >> 24, 0u);
}

TEST(VirtualInput, FrameListCutsElevenButtonFacesFromThePicture) {
  auto data = make<VirtualInputData>();
  const std::string text = data->toString();
  EXPECT_EQ(data->bytes.size(), 206u);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::vector<Frame> frames = parse(text);
  const char* names[] = {"base", "thumb", "a", "b", "c", "down", "left", "right", "up", "x", "y"};
  // Stops the test on a wrong count, because the checks below index frames 0 to 10 directly.
  ASSERT_EQ(frames.size(), 11u);
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(frames[i].name, names[i]);
  EXPECT_EQ(frames[0].x, 266);
  EXPECT_EQ(frames[0].y, 46);
  EXPECT_EQ(frames[0].w, 84);
  EXPECT_EQ(frames[10].x, 133);
  EXPECT_EQ(frames[10].y, 138);

  auto picture = make<GraphicVirtualInput>();
  for (const Frame& f : frames) {
    EXPECT_GE(f.x, 0);
    EXPECT_GE(f.y, 0);
    // The right and bottom edges are exclusive and may equal the picture's size: frame 0 ends at
    // 266 + 84 = 350 of 399.
    EXPECT_LE(f.x + f.w, picture->width()) << f.name;
    EXPECT_LE(f.y + f.h, picture->height()) << f.name;
    // Each frame shows a visible button face: its centre is opaque and it
    // has more than one colour (the face and its mark or rim).
    const uint32_t centre = picture->getPixel32(f.x + f.w / 2, f.y + f.h / 2);
    EXPECT_GT(centre >> 24, 0u) << f.name;
    // Ends both loops at the first fully opaque pixel that differs from the centre.
    // Half-transparent edge pixels do not count, so a plain face with a soft rim would fail.
    bool varied = false;
    for (int yy = f.y; yy < f.y + f.h && !varied; ++yy)
      for (int xx = f.x; xx < f.x + f.w && !varied; ++xx)
        varied = picture->getPixel32(xx, yy) != centre && (picture->getPixel32(xx, yy) >> 24) == 0xFF;
    EXPECT_TRUE(varied) << f.name;
  }
}

TEST(VirtualInput, MissingResourceGivesAnEmptyPicture) {
  const std::string saved = GraphicVirtualInput::resourceName();
  GraphicVirtualInput::resourceName() = "__ASSET__:no_such_resource";
  VirtualInputData::resourceName() = "__ASSET__:no_such_resource";
  testing::internal::CaptureStdout();
  auto p = make<GraphicVirtualInput>();
  auto d = make<VirtualInputData>();
  const std::string out = testing::internal::GetCapturedStdout();
  GraphicVirtualInput::resourceName() = saved;
  VirtualInputData::resourceName() = "__ASSET__:file_engine_system_VirtualInputData";
  EXPECT_EQ(p->width(), 0);
  EXPECT_TRUE(d->bytes.empty());
  EXPECT_NE(out.find("no_such_resource"), std::string::npos);
}

}  // namespace
