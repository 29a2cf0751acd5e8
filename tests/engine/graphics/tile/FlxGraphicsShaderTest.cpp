// The default quad shader on the GPU: texels drawn through a shader fill
// with hand-set parameter values, read back over a grey background (0x40
// per channel), so that a transparent result shows as the background.
// Expected pixels are worked out by hand: a premultiplied result (r, g, b, a)
// over the background gives 255 × (r + 0.251 × (1 − a)) per channel.

#include <gtest/gtest.h>

#include "engine/graphics/tile/FlxGraphicsShader.h"
#include "platform/BitmapData.h"
#include "platform/Graphics.h"
#include "platform/Shape.h"
#include "platform/render/GLRenderer.h"
#include "tests/platform/RenderHarness.h"

using bt_test::near;

namespace {

constexpr uint32_t kBackground = 0xFF404040u;

struct Texel {
  uint32_t argb;                 // straight
  std::vector<float> alphas;     // per vertex, 4 per quad
  bool hasTransform;
  bool hasColorTransform;
  std::vector<float> multiplier;  // r, g, b, a (repeated for every vertex)
  std::vector<float> offset;      // r, g, b, a in 0..255 units
};

std::vector<float> perVertex(const std::vector<float>& four, size_t vertices) {
  std::vector<float> out;
  for (size_t v = 0; v < vertices; ++v) out.insert(out.end(), four.begin(), four.end());
  return out;
}

// Draws one 4 × 4 quad of the texel per four alphas, side by side, and
// returns the picture.
Ref<platform::BitmapData> drawTexel(FlxGraphicsShader& shader, const Texel& t) {
  const size_t quads = t.alphas.size() / 4;
  shader.bitmapInput()->input = platform::BitmapData::create(1, 1, true, t.argb);
  shader.alpha()->value = t.alphas;
  shader.colorMultiplier()->value = perVertex(t.multiplier, quads * 4);
  shader.colorOffset()->value = perVertex(t.offset, quads * 4);
  shader.hasTransform()->setBool(t.hasTransform);
  shader.hasColorTransform()->setBool(t.hasColorTransform);
  std::vector<float> rects, transforms;
  for (size_t q = 0; q < quads; ++q) {
    rects.insert(rects.end(), {0, 0, 1, 1});
    transforms.insert(transforms.end(), {4, 0, 0, 4, 4.0f * q, 0});
  }
  auto shape = make<platform::Shape>();
  shape->graphics().beginShaderFill(Ref<platform::Shader>(&shader));
  shape->graphics().drawQuads(rects, {}, transforms);
  auto out = platform::BitmapData::create(static_cast<int>(4 * quads), 4, true, kBackground);
  out->draw(*shape);
  return out;
}

}  // namespace

TEST(FlxGraphicsShaderTest, TexelsTakeTheBatchAlphaAndColourTransform) {
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  auto shader = make<FlxGraphicsShader>();
  const std::vector<float> one = {1, 1, 1, 1}, zero = {0, 0, 0, 0};
  struct Case {
    const char* what;
    Texel texel;
    uint32_t expected;
  };
  const Case cases[] = {
      {"without hasTransform the texel passes unchanged",
       {0x80FF0000u, {0.5f, 0.5f, 0.5f, 0.5f}, false, true, {0, 0, 0, 1}, {255, 255, 255, 0}}, 0xFFA02020u},
      {"a texel of alpha 0 is transparent whatever the offsets",
       {0x00FFFFFFu, one, true, true, one, {255, 255, 255, 255}}, kBackground},
      {"without a colour transform all four channels take the alpha",
       {0xFFFFFFFFu, {0.5f, 0.5f, 0.5f, 0.5f}, true, false, {0, 0, 0, 1}, {255, 0, 0, 0}}, 0xFFA0A0A0u},
      {"a red offset of 255 makes red full", {0xFF0000FFu, one, true, true, one, {255, 0, 0, 0}}, 0xFFFF00FFu},
      {"then the alpha applies", {0xFF0000FFu, {0.5f, 0.5f, 0.5f, 0.5f}, true, true, one, {255, 0, 0, 0}},
       0xFFA020A0u},
      {"multipliers scale each channel", {0xFFFFFFFFu, one, true, true, {0.5f, 0, 1, 1}, zero}, 0xFF8000FFu},
      {"an alpha multiplier of 0 leaves nothing", {0xFFFF0000u, one, true, true, {1, 1, 1, 0}, {0, 255, 0, 0}},
       kBackground},
      {"a negative alpha offset fades", {0xFFFFFFFFu, one, true, true, one, {0, 0, 0, -128}}, 0xFF9F9F9Fu},
      {"the result is premultiplied", {0x80FFFFFFu, one, true, true, one, zero}, 0xFFA0A0A0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto px = drawTexel(*shader, c.texel);
    EXPECT_TRUE(near(px->getPixel32(1, 1), c.expected, 2));
  }
}

TEST(FlxGraphicsShaderTest, AlphaTravelsPerVertexSoOneFillServesManyAlphas) {
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  auto shader = make<FlxGraphicsShader>();
  const std::vector<float> one = {1, 1, 1, 1};
  auto px = drawTexel(*shader, {0xFFFFFFFFu, {1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0}, true, false, one,
                                {0, 0, 0, 0}});
  EXPECT_TRUE(near(px->getPixel32(1, 1), 0xFFFFFFFFu, 0));
  EXPECT_TRUE(near(px->getPixel32(5, 1), 0xFFA0A0A0u, 2));
  EXPECT_TRUE(near(px->getPixel32(9, 1), kBackground, 0));
}

TEST(FlxGraphicsShaderTest, SourcesDeclareTheParametersAndShareTheHeader) {
  auto shader = make<FlxGraphicsShader>();
  struct Case {
    platform::ShaderParameter* parameter;
    const char* name;
    bool attribute;
    int components;
  };
  const Case cases[] = {
      {shader->alpha(), "alpha", true, 1},
      {shader->colorMultiplier(), "colorMultiplier", true, 4},
      {shader->colorOffset(), "colorOffset", true, 4},
      {shader->hasColorTransform(), "hasColorTransform", false, 1},
      {shader->hasTransform(), "hasTransform", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.parameter, nullptr);
    EXPECT_EQ(c.parameter->name(), c.name);
    EXPECT_EQ(c.parameter->isAttribute(), c.attribute);
    EXPECT_EQ(c.parameter->components(), c.components);
  }
  ASSERT_NE(shader->bitmapInput(), nullptr);
  EXPECT_EQ(shader->bitmapInput()->index(), 0);
  // No renderer input is a parameter.
  for (const auto& p : shader->parameters()) EXPECT_NE(p->name().rfind("openfl_", 0), 0u) << p->name();
  // The fragment source is the header and then its `main`; the header ends
  // with the sampling function.
  const std::string& header = FlxGraphicsShader::fragmentHeader();
  EXPECT_EQ(FlxGraphicsShader::defaultFragmentSource().compare(0, header.size(), header), 0);
  EXPECT_NE(header.find("vec4 engine_texture2D(sampler2D bitmap, vec2 coord)"), std::string::npos);
  EXPECT_EQ(header.find("void main"), std::string::npos);
}

TEST(FlxGraphicsShaderTest, AGameShaderKeepsItsOwnFragmentSource) {
  // A game shader: the header, its own uniform, its own `main`.
  const std::string fragment = FlxGraphicsShader::fragmentHeader() +
                               "uniform float amount;\nvoid main(void)\n{\n\tvec4 c = engine_texture2D(bitmap, "
                               "openfl_TextureCoordv);\n\tgl_FragColor = vec4(c.rgb * amount, c.a);\n}\n";
  auto shader = make<FlxGraphicsShader>("", fragment);
  EXPECT_EQ(shader->glFragmentSource(), fragment);
  EXPECT_EQ(shader->glVertexSource(), FlxGraphicsShader::defaultVertexSource());
  ASSERT_NE(shader->parameter("amount"), nullptr);
  ASSERT_NE(shader->alpha(), nullptr);
  ASSERT_NE(platform::GLRenderer::shared(), nullptr);
  shader->parameter("amount")->setFloat(0.5);
  auto px = drawTexel(*shader, {0xFFFFFFFFu, {1, 1, 1, 1}, true, false, {1, 1, 1, 1}, {0, 0, 0, 0}});
  EXPECT_TRUE(shader->compiled()) << shader->compileLog();
  EXPECT_TRUE(near(px->getPixel32(1, 1), 0xFF808080u, 2));
}
