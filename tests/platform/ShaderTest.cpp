/*
 * Checks how declarations in shader sources become named parameters and inputs, and how the values
 * set on them reach the screen. The plain tests open no window and only look at what was read from
 * the source text. The ShaderRender tests share a hidden 64 × 64 window holding one Shape: each
 * sets shader values, records a fill or sets a filter, then draws a frame and checks pixels of it.
 * For fills the order matters, because values have to be set before the beginShaderFill that is to
 * use them.
 */
#include "platform/Shader.h"

#include <gtest/gtest.h>

#include <string>

#include "RenderHarness.h"
#include "platform/Shape.h"
#include "platform/ShaderFilter.h"
#include "platform/render/GLRenderer.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;
using bt_test::near;

namespace {

// A quad shader in the engine's style, on the platform's own default vertex
// stage: per-vertex alpha and colour transform attributes added to it, bool
// uniforms declared in both stages.
std::string quadVertex() {
  // The assignments follow the platform's main body so that they have the last word on the
  // varyings. Offsets arrive in the 0 to 255 range and are divided here, so a red offset of 255
  // reaches the fragment stage as 1.0.
  return GraphicsShader::vertexDeclarations() +
         "attribute float alpha;\n"
         "attribute vec4 colorMultiplier;\n"
         "attribute vec4 colorOffset;\n"
         "uniform bool hasColorTransform;\n"
         "void main(void) {\n" +
         GraphicsShader::vertexMainBody() +
         "  openfl_Alphav = openfl_Alpha * alpha;\n"
         "  if (hasColorTransform) {\n"
         "    openfl_ColorOffsetv = colorOffset / 255.0;\n"
         "    openfl_ColorMultiplierv = colorMultiplier;\n"
         "  }\n"
         "}\n";
}

// The colour transform works on straight colour: rgb is divided by alpha first, then transformed,
// clamped and multiplied by alpha again. Without hasTransform the texel is returned as it is and
// the vertex alpha has no effect, so tests that depend on alpha must turn it on. The sampler2D in
// the signature of sample2D is a function argument, not another input.
const char* kFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;
uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
uniform sampler2D bitmap;
uniform bool hasTransform;
uniform bool hasColorTransform;
// uniform float notAParameter;
uniform vec3 tint;
vec4 sample2D(sampler2D bitmap, vec2 coord) {
  vec4 color = texture2D(bitmap, coord);
  if (!hasTransform) return color;
  if (color.a == 0.0) return vec4(0.0, 0.0, 0.0, 0.0);
  if (!hasColorTransform) return color * openfl_Alphav;
  color = vec4(color.rgb / color.a, color.a);
  color = clamp(openfl_ColorOffsetv + color * openfl_ColorMultiplierv, 0.0, 1.0);
  if (color.a > 0.0) return vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
  return vec4(0.0, 0.0, 0.0, 0.0);
}
void main(void) {
  vec4 c = sample2D(bitmap, openfl_TextureCoordv);
  gl_FragColor = vec4(c.rgb * tint, c.a);
})";

Ref<GraphicsShader> quadShader() { return make<GraphicsShader>(quadVertex(), kFragment); }

}  // namespace

TEST(ShaderTest, OneParameterPerDeclarationFoundByName) {
  auto s = quadShader();
  ASSERT_NE(s->parameter("alpha"), nullptr);
  EXPECT_TRUE(s->parameter("alpha")->isAttribute());
  EXPECT_EQ(s->parameter("colorMultiplier")->components(), 4);
  EXPECT_EQ(s->parameter("tint")->type(), ShaderParameterType::FLOAT3);
  EXPECT_TRUE(s->parameter("hasColorTransform")->isBool());
  EXPECT_EQ(s->parameter("openfl_Alpha"), nullptr);        // the platform's own
  EXPECT_EQ(s->parameter("notAParameter"), nullptr);       // commented out
  ASSERT_NE(s->input("bitmap"), nullptr);
  int hct = 0;
  for (auto& p : s->parameters()) hct += p->name() == "hasColorTransform";
  EXPECT_EQ(hct, 1);  // declared in both stages, one parameter

  // Covers a precision qualifier, array lengths and several names in one declaration. A length
  // belongs to its own name, so "more" is a separate parameter beside flags[2]. Input indices
  // follow declaration order: a is 0, b is 1.
  Shader arrays("", "uniform lowp float curve[3]; uniform bool flags[2], more; uniform sampler2D a, b;\n"
                    "void main() { gl_FragColor = vec4(curve[0]); }");
  // A plain Shader is initialised by hand here before its parameters are looked up.
  arrays.init();
  EXPECT_EQ(arrays.parameter("curve")->arrayLength(), 3);
  EXPECT_EQ(arrays.parameter("flags")->arrayLength(), 2);
  EXPECT_NE(arrays.parameter("more"), nullptr);
  ASSERT_EQ(arrays.inputs().size(), 2u);
  EXPECT_EQ(arrays.inputs()[1]->name(), "b");
  EXPECT_EQ(arrays.inputs()[1]->index(), 1);
}

TEST(ShaderTest, ShadersOfTheSameSourcesEachGetTheirOwnParametersAndFollowTheirOwnChanges) {
  // Sources read once are remembered; what a shader gets must still be its
  // own parameters, from the sources it has now.
  auto a = quadShader();
  auto b = quadShader();
  ASSERT_NE(b->parameter("tint"), nullptr);
  // The values live in the parameter objects, so a shared object would carry one shader's tint
  // into the other.
  EXPECT_NE(a->parameter("tint"), b->parameter("tint"));
  EXPECT_EQ(a->parameters().size(), b->parameters().size());
  b->parameter("tint")->value = {1, 2, 3};
  EXPECT_TRUE(a->parameter("tint")->value.empty());

  // Kept as a copy, because the next call replaces the source it was read from.
  const std::string fragment = b->glFragmentSource();
  b->setGlFragmentSource("uniform vec2 shift; uniform sampler2D other;\nvoid main() { gl_FragColor = vec4(shift, 0.0, 1.0); }");
  b->init();
  EXPECT_EQ(b->parameter("tint"), nullptr);
  ASSERT_NE(b->parameter("shift"), nullptr);
  EXPECT_EQ(b->parameter("shift")->type(), ShaderParameterType::FLOAT2);
  ASSERT_EQ(b->inputs().size(), 1u);
  EXPECT_EQ(b->inputs()[0]->name(), "other");
  // Back to the first sources: the same declarations as the other shader.
  b->setGlFragmentSource(fragment);
  b->init();
  ASSERT_NE(b->parameter("tint"), nullptr);
  EXPECT_EQ(b->parameter("tint")->type(), ShaderParameterType::FLOAT3);
  EXPECT_NE(a->parameter("tint"), nullptr);
}

class ShaderRender : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests can use app without
  // checking it.
  void SetUp() override {
    app = bt_test::makeApp(64, 64);
    ASSERT_TRUE(app);
    shape = make<Shape>();
    app->stage().addChild(shape);
    // Opaque mid-grey leaves room to see changes both ways: a red offset lifts one channel to FF,
    // and half alpha over the black stage gives 40.
    texture = make<BitmapData>(4, 4, true, 0xFF808080);
  }
  Ref<Application> app;
  Ref<Shape> shape;
  Ref<BitmapData> texture;
};

TEST_F(ShaderRender, QuadsTakePerVertexAttributesInOrder) {
  auto s = quadShader();
  s->bitmap()->input = texture;
  s->parameter("hasTransform")->setBool(true);
  s->parameter("hasColorTransform")->setBool(true);
  s->parameter("tint")->setValues({1, 1, 1});
  // Quad 0: alpha 1, red offset 255. Quad 1: alpha 0.5, no colour change.
  auto& alpha = s->parameter("alpha")->value;
  // One alpha per vertex, four vertices per quad, in the order the quads are drawn.
  alpha = {1, 1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f};
  auto& mult = s->parameter("colorMultiplier")->value;
  auto& off = s->parameter("colorOffset")->value;
  mult.clear();
  off.clear();
  // These two attributes take four floats per vertex, so the 8 vertices need 32 floats in each
  // list.
  for (int v = 0; v < 8; ++v) {
    mult.insert(mult.end(), {1, 1, 1, 1});
    if (v < 4)
      off.insert(off.end(), {255, 0, 0, 0});
    else
      off.insert(off.end(), {0, 0, 0, 0});
  }
  const float rects[] = {0, 0, 4, 4};
  // Both quads use the single rect, number 0.
  const int indices[] = {0, 0};
  // Six floats per quad: a 2 × 2 matrix, then x and y. The scale of 4 turns the 4 × 4 rect into 16
  // × 16, and the second quad starts at x 32, so the pixels read at (8, 8) and (40, 8) are the
  // quads' centres.
  const float transforms[] = {4, 0, 0, 4, 0, 0, 4, 0, 0, 4, 32, 0};
  shape->graphics().beginShaderFill(s);
  shape->graphics().drawQuads(rects, indices, transforms);
  auto f = bt_test::frame(*app);
  // Red is 0x80 plus a full offset, clamped to FF; green and blue stay 80. In the second quad 0x80
  // times 0.5 gives 40 over black.
  EXPECT_TRUE(near(f->getPixel32(8, 8), 0xFFFF8080, 2));
  EXPECT_TRUE(near(f->getPixel32(40, 8), 0xFF404040, 2));
  // Differing attributes must not split the batch: both quads go out in one draw call.
  EXPECT_EQ(app->renderer().lastStats().drawCalls, 1);
}

TEST_F(ShaderRender, ShaderFillRecordsValuesAtThatMoment) {
  auto s = quadShader();
  s->bitmap()->input = make<BitmapData>(4, 4, true, 0xFFFFFFFF);
  s->parameter("alpha")->value.assign(4, 1);
  s->parameter("hasTransform")->setBool(true);
  const float rects[] = {0, 0, 4, 4};
  const float left[] = {0, 0};
  const float right[] = {32, 0};
  s->parameter("tint")->setValues({1, 0, 0});
  // Nothing is drawn until frame(), and both fills use the same shader object, so each fill has to
  // keep its own copy of tint; otherwise both quads would come out green.
  shape->graphics().beginShaderFill(s);
  // With two floats per quad the transform is only a position. No indices are given, and the one
  // rect is drawn once.
  shape->graphics().drawQuads(rects, {}, left);
  s->parameter("tint")->setValues({0, 0, 1});
  shape->graphics().beginShaderFill(s);
  shape->graphics().drawQuads(rects, {}, right);
  s->parameter("tint")->setValues({0, 1, 0});  // after both fills: no effect on them
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(1, 1), 0xFFFF0000, 1));
  EXPECT_TRUE(near(f->getPixel32(33, 1), 0xFF0000FF, 1));
}

TEST_F(ShaderRender, TooFewAttributeValuesUploadZero) {
  auto s = quadShader();
  s->bitmap()->input = texture;
  // Needed for the check to mean anything, as the fragment stage ignores alpha without it.
  s->parameter("hasTransform")->setBool(true);
  s->parameter("tint")->setValues({1, 1, 1});
  s->parameter("alpha")->value = {1, 1};  // fewer than one per vertex
  const float rects[] = {0, 0, 4, 4};
  const float transforms[] = {4, 0, 0, 4, 0, 0};
  shape->graphics().beginShaderFill(s);
  shape->graphics().drawQuads(rects, {}, transforms);
  auto f = bt_test::frame(*app);
  // The two values given are not used in part: had they reached two of the vertices, the centre
  // would blend to a grey instead of exact black.
  EXPECT_TRUE(near(f->getPixel32(8, 8), 0xFF000000, 0));
}

TEST_F(ShaderRender, ShaderThatDoesNotCompileFallsBackToTheDefault) {
  TraceCapture traces;
  // The bitmap declaration is well formed although main() is not, so the input can still be found
  // and set, and the default shader has a texture to draw.
  auto bad = make<GraphicsShader>("", "uniform sampler2D bitmap; void main() { gl_FragColor = nonsense(; }");
  bad->bitmap()->input = texture;
  const float rects[] = {0, 0, 4, 4};
  const float transforms[] = {4, 0, 0, 4, 0, 0};
  shape->graphics().beginShaderFill(bad);
  shape->graphics().drawQuads(rects, {}, transforms);
  auto f = bt_test::frame(*app);
  EXPECT_FALSE(bad->compiled());
  // Fatal, because the next line reads the first trace.
  ASSERT_FALSE(traces.empty());
  EXPECT_NE(traces.lines()[0].find("failed to compile"), std::string::npos);
  EXPECT_TRUE(near(f->getPixel32(8, 8), 0xFF808080, 1));  // drawn by the default shader
}

TEST_F(ShaderRender, ShaderFilterRunsOverTheObjectsPicture) {
  shape->graphics().beginFill(0xFF0000);
  shape->graphics().drawRect(0, 0, 32, 32);
  // Swaps red and blue, with gain scaling what was red, so the red square turns blue and its
  // brightness follows gain.
  auto swap = make<Shader>(GraphicsShader::defaultVertexSource(),
                           "varying vec2 openfl_TextureCoordv;\n"
                           "uniform sampler2D bitmap;\n"
                           "uniform float gain;\n"
                           "void main() { vec4 c = texture2D(bitmap, openfl_TextureCoordv);"
                           " gl_FragColor = vec4(c.b, c.g, c.r * gain, c.a); }");
  swap->init();
  swap->parameter("gain")->setFloat(1.0);
  shape->setFilters({make<ShaderFilter>(swap)});
  auto f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(10, 10), 0xFF0000FF, 1));
  // Outside the 32 × 32 square the filter must leave the black stage untouched.
  EXPECT_TRUE(near(f->getPixel32(40, 40), 0xFF000000, 0));
  swap->parameter("gain")->setFloat(0.5);  // live values: the next frame sees them
  f = bt_test::frame(*app);
  EXPECT_TRUE(near(f->getPixel32(10, 10), 0xFF000080, 2));
}

// Thousands of quads from one command are cut into several draw calls; each
// call must take its own slice of the per-vertex attribute lists.
TEST_F(ShaderRender, LongQuadListsKeepEachQuadsAttributesAcrossDrawCalls) {
  auto s = quadShader();
  s->bitmap()->input = texture;
  s->parameter("hasTransform")->setBool(true);
  s->parameter("hasColorTransform")->setBool(true);
  s->parameter("tint")->setValues({1, 1, 1});
  const int quads = 3000;  // one per pixel of the 64 × 64 window, row by row
  auto& alpha = s->parameter("alpha")->value;
  auto& mult = s->parameter("colorMultiplier")->value;
  auto& off = s->parameter("colorOffset")->value;
  alpha.clear();
  mult.clear();
  off.clear();
  std::vector<float> transforms;
  std::vector<int> indices(quads, 0);
  for (int q = 0; q < quads; ++q) {
    bool even = q % 2 == 0;  // even: opaque with a red offset; odd: half alpha
    for (int v = 0; v < 4; ++v) {
      alpha.push_back(even ? 1.0f : 0.5f);
      mult.insert(mult.end(), {1, 1, 1, 1});
      off.insert(off.end(), {even ? 255.0f : 0.0f, 0, 0, 0});
    }
    // Places quad q at column q % 64 of row q / 64; quad 65 lands on pixel (1, 1).
    transforms.insert(transforms.end(), {float(q % 64), float(q / 64)});
  }
  const float rects[] = {0, 0, 1, 1};
  shape->graphics().beginShaderFill(s);
  shape->graphics().drawQuads(rects, indices, transforms);
  auto f = bt_test::frame(*app);
  const size_t bound = GLRenderer::kMaxQuadsPerDraw;
  // Rounds up, so a partly filled last batch counts: with a bound of 1000 this gives 3, with 1400
  // also 3.
  EXPECT_EQ(app->renderer().lastStats().drawCalls, static_cast<int>((quads + bound - 1) / bound));
  EXPECT_EQ(app->renderer().lastStats().quads, quads);
  // Looks at the first and last quads and at both sides of the first cut, where a wrong slice
  // start would show. 2 * bound + 1 must stay below 3000, so a bound above 1499 needs more quads
  // here.
  for (int q : {0, 1, int(bound) - 1, int(bound), int(bound) + 1, 2 * int(bound) + 1, quads - 2, quads - 1}) {
    uint32_t expected = q % 2 == 0 ? 0xFFFF8080 : 0xFF404040;
    EXPECT_TRUE(near(f->getPixel32(q % 64, q / 64), expected, 2)) << "quad " << q;
  }
  // 3000 quads end at pixel (55, 46); this reads (57, 46), which no quad covers.
  EXPECT_TRUE(near(f->getPixel32(quads % 64 + 1, quads / 64), 0xFF000000, 0));  // past the last quad
}
