#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/CameraMatrices.h"
#include "platform/render/Font.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadowFrustum.h"
#include "platform/render/UiMeshBuilder.h"
#include "platform/render/Window.h"

using namespace zd;

// SDL opens D-Bus for the video subsystem and, by design, never shuts the library down.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// The enum value indexes the table directly, so the names must stay in the order of MeshKind, and
// a new kind needs an entry here.
const char* kindName(MeshKind k) {
  static const char* names[] = {"Box",   "Sphere",  "Capsule",       "Cylinder",       "Plane",
                                "Wheel", "CarBody", "CharacterHead", "CharacterTorso", "CharacterLimb"};
  return names[static_cast<int>(k)];
}

using Key = std::tuple<long, long, long>;
// Rounds to a ten-thousandth of a unit, so corners repeated for faces with different normals
// compare equal: 0.5 becomes 5000 in each copy, and -0.0 equals 0.0.
Key key(Vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

// Shoelace area of a polygon in unit rect coordinates.
float area(const std::vector<Vec2>& p) {
  // For the unit square the cross terms add up to 2, giving an area of 1. The final abs makes the
  // result independent of the winding direction.
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    // The modulo joins the last point back to the first, closing the outline.
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::abs(a) / 2;
}

}  // namespace

// ---------------------------------------------------------------- meshes

TEST(RenderMeshes, EveryKindIsWellFormedWithItsDocumentedSize) {
  // The volume limits below come from the smooth shapes. A sphere of radius 0.5 holds pi/6, and a
  // capsule adds a cylinder of height 1 to it: pi/4 + pi/6 = 5pi/12. A faceted mesh inscribed in
  // such a shape holds a little less, so the exact volume is the maximum and a fraction of it the
  // minimum.
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    MeshKind kind;
    bool closed;
    Vec3 lo, hi;
    float minVolume, maxVolume;
  } cases[] = {
      {MeshKind::Box, true, Vec3(-0.5f), Vec3(0.5f), 1.0f, 1.0f},
      {MeshKind::Sphere, true, Vec3(-0.5f), Vec3(0.5f), 0.85f * pi / 6, pi / 6},
      {MeshKind::Capsule, true, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 0.85f * pi * 5 / 12, pi * 5 / 12},
      {MeshKind::Cylinder, true, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, 0.9f * pi / 2, pi / 2},
      {MeshKind::Plane, false, {-5, 0, -5}, {5, 0, 5}, 0, 0},
      {MeshKind::Wheel, true, {-0.2f, -0.5f, -0.5f}, {0.2f, 0.5f, 0.5f}, 0.8f * pi * 0.1f, pi * 0.1f},
      {MeshKind::CarBody, true, Vec3(-0.5f), Vec3(0.5f), 0.4f, 0.9f},
      {MeshKind::CharacterHead, true, {-0.5f, -0.5f, -0.46f}, Vec3(0.5f), 0.8f, 1.0f},
      {MeshKind::CharacterTorso, true, Vec3(-0.5f), Vec3(0.5f), 0.9f, 1.0f},
      {MeshKind::CharacterLimb, true, Vec3(-0.5f), Vec3(0.5f), 0.8f, 0.9f},
  };
  // A kind added to the enum without a row here fails at once instead of going unchecked.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(MeshKind::Count));
  for (const Case& c : cases) {
    SCOPED_TRACE(kindName(c.kind));
    MeshData mesh = MeshFactory::build(c.kind);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    // The bounds start inside out, so the first vertex replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(lo[axis], c.lo[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(hi[axis], c.hi[axis], 1e-4f) << "axis " << axis;
    }

    // Winding, normals and watertightness: every directed edge is matched by its reverse.
    std::map<std::pair<Key, Key>, int> edges;
    float volume = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
      const MeshVertex* v[3];
      for (int k = 0; k < 3; ++k) {
        // An assertion rather than an expectation, because the next line uses the index to reach
        // into the vertices.
        ASSERT_LT(mesh.indices[t + k], mesh.vertices.size());
        v[k] = &mesh.vertices[mesh.indices[t + k]];
      }
      // The cross product points outwards for a counter-clockwise triangle, and its length is
      // twice the triangle's area. That length is tested before normalizing, since a zero vector
      // has no direction.
      Vec3 faceNormal = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
      ASSERT_GT(glm::length(faceNormal), 1e-8f) << "degenerate triangle " << t / 3;
      faceNormal = glm::normalize(faceNormal);
      for (int k = 0; k < 3; ++k) {
        // A dot product above 0.999 allows less than three degrees between the face and its vertex
        // normals, so this demands flat shading as well as the right winding.
        EXPECT_GT(glm::dot(faceNormal, v[k]->normal), 0.999f) << "triangle " << t / 3 << " is not flat or is wound inwards";
        // Edges are counted with their direction. Two neighbouring triangles with the same winding
        // run along their common edge in opposite directions.
        ++edges[{key(v[k]->position), key(v[(k + 1) % 3]->position)}];
      }
      // Adds the signed volume of the tetrahedron between the triangle and the origin. For a
      // closed mesh wound outwards the sum is the enclosed volume: the unit box has 12 triangles
      // that contribute 1/12 each, which makes 1.
      volume += glm::dot(v[0]->position, glm::cross(v[1]->position, v[2]->position)) / 6;
    }
    if (c.closed) {
      int unmatched = 0;
      for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        // A hole leaves an edge without its reverse, while a flipped or doubled triangle makes
        // some directed edge occur twice.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unmatched;
      }
      EXPECT_EQ(unmatched, 0) << "open or inconsistently wound edges";
      EXPECT_GE(volume, c.minVolume * 0.999f);
      EXPECT_LE(volume, c.maxVolume * 1.001f);
    } else {
      // An open sheet has border edges and encloses nothing, so what remains to check is that it
      // faces up.
      for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-6f);
    }
  }
}

// ---------------------------------------------------------------- camera

// The names GL drivers and browsers give, and the one web/engine.js gives a masked WebKit
// renderer that fills pixels at a software rasteriser's pace.
TEST(RenderTier, SoftwareRasterizersAreKnownByTheirRendererName) {
  const struct {
    const char* name;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Apple GPU (Software Rasterizer)", true},
      {"Apple GPU", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"ANGLE (Qualcomm, Adreno (TM) 640, OpenGL ES 3.2)", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(Renderer::isSoftwareRasterizer(c.name), c.software) << (c.name ? c.name : "null");
}

TEST(RenderCamera, ScreenFollowsTheCameraAxes) {
  const float width = 1280, height = 720;
  // The first camera keeps the defaults; the others add a yaw, a pitch with a yaw, and a moved
  // camera with a free look direction.
  std::vector<RenderCamera> cameras(4);
  cameras[1].rotation = eulerToRotation({0, 90, 0});
  cameras[2].rotation = eulerToRotation({30, -45, 0});
  cameras[3].position = {4, 7, -3};
  cameras[3].rotation = lookRotation(Vec3(-2, -1, 5));
  for (size_t i = 0; i < cameras.size(); ++i) {
    SCOPED_TRACE("camera " + std::to_string(i));
    const RenderCamera& cam = cameras[i];
    CameraMatrices m = CameraMatrices::of(cam, width / height);
    Vec3 forward = cam.rotation * kForward, right = cam.rotation * kRight, up = cam.rotation * kUp;
    // A point on the camera's axis must land in the middle of the screen, here at (640, 360),
    // whatever the position and rotation.
    Vec3 ahead = cam.position + forward * 10.0f;

    Vec3 centre = m.toScreen(ahead, width, height);
    EXPECT_NEAR(centre.x, width / 2, 1e-2f);
    EXPECT_NEAR(centre.y, height / 2, 1e-2f);
    // The third component is the distance along the view axis in world units, not a depth between
    // -1 and 1.
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
    Vec3 toRight = m.toScreen(ahead + right, width, height);
    EXPECT_GT(toRight.x, width / 2 + 10);
    EXPECT_NEAR(toRight.y, height / 2, 1e-2f);
    Vec3 above = m.toScreen(ahead + up, width, height);
    EXPECT_LT(above.y, height / 2 - 10);  // pixels run downwards
    EXPECT_NEAR(above.x, width / 2, 1e-2f);
    // A point behind the camera has a negative z. Callers need that sign, because x and y alone
    // can look like a valid screen position.
    EXPECT_LT(m.toScreen(cam.position - forward * 5.0f, width, height).z, 0);
  }
}

TEST(RenderCamera, FieldOfViewAndDepthRange) {
  RenderCamera cam;
  cam.position = Vec3(0);
  cam.verticalFov = 60;
  cam.nearPlane = 0.5f;
  cam.farPlane = 200;
  CameraMatrices m = CameraMatrices::of(cam, 2.0f);
  // At distance 10 the half height is 10 * tan(30°) = 5.77. With an aspect of 2 the half width is
  // twice that, 11.55, which must land on the right border at x = 200.
  float d = 10, halfHeight = d * std::tan(glm::radians(30.0f));
  // The top edge of the view is half the vertical field of view above the axis.
  EXPECT_NEAR(m.toScreen({0, halfHeight, d}, 200, 100).y, 0, 1e-3f);
  EXPECT_NEAR(m.toScreen({2 * halfHeight, 0, d}, 200, 100).x, 200, 1e-3f);
  // OpenGL depth: near plane at -1, far plane at +1, increasing with distance.
  auto ndcDepth = [&](float z) {
    // Dividing by w turns the clip coordinates into the -1 to 1 range that the depth limits are
    // stated in.
    Vec4 clip = m.viewProjection * Vec4(0, 0, z, 1);
    return clip.z / clip.w;
  };
  EXPECT_NEAR(ndcDepth(0.5f), -1, 1e-4f);
  EXPECT_NEAR(ndcDepth(200), 1, 1e-4f);
  EXPECT_LT(ndcDepth(5), ndcDepth(6));
}

TEST(RenderShadow, FrustumCoversTheViewOutToTheShadowDistance) {
  RenderCamera cam;
  cam.position = {10, 3, -20};
  cam.rotation = eulerToRotation({15, 30, 0});
  const float aspect = 16.0f / 9, distance = 40;
  Vec3 sun{-0.35f, -0.85f, 0.4f};
  ShadowFrustum s = ShadowFrustum::fit(cam, aspect, sun, distance, 2048);
  // Half the view's height at distance 1. Multiplied by a distance it gives the half height there,
  // and by the aspect as well the half width.
  float tanHalf = std::tan(glm::radians(cam.verticalFov / 2));
  // Samples the corners, edge middles and centre of the view at the near plane, halfway and at the
  // full shadow distance: 27 points in all.
  for (float d : {cam.nearPlane, distance / 2, distance})
    for (float sx : {-1.0f, 0.0f, 1.0f})
      for (float sy : {-1.0f, 0.0f, 1.0f}) {
        Vec3 p = cam.position + cam.rotation * Vec3(sx * d * tanHalf * aspect, sy * d * tanHalf, d);
        Vec4 clip = s.viewProjection * Vec4(p, 1);
        for (int axis = 0; axis < 3; ++axis) {
          // A point outside -1 to 1 on some axis would fall off the shadow map, although the
          // camera can see it within the shadow distance.
          EXPECT_GE(clip[axis] / clip.w, -1.0f) << d << " " << sx << " " << sy;
          EXPECT_LE(clip[axis] / clip.w, 1.0f) << d << " " << sx << " " << sy;
        }
      }
  // Depth grows along the sunlight: a point further down the ray is behind the first.
  Vec4 a = s.viewProjection * Vec4(cam.position, 1), b = s.viewProjection * Vec4(cam.position + sun, 1);
  EXPECT_GT(b.z, a.z);
  // Two points on one sun ray must share their place in the shadow map, as the nearer one is what
  // shades the other.
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_GT(s.texelWorldSize, 0);
}

// ---------------------------------------------------------------- text

class TextLayoutTest : public ::testing::Test {
 protected:
  // Loads the font once for the whole suite. The raw pointer takes ownership from the unique_ptr
  // through release, and TearDownTestSuite gives it back with delete.
  static void SetUpTestSuite() {
    std::string error;
    font_ = Font::loadDefault(error).release();
    ASSERT_NE(font_, nullptr) << error;
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  // Static because googletest builds a new fixture object for each test, while the font has to
  // outlive them all.
  static Font* font_;
};
Font* TextLayoutTest::font_ = nullptr;

TEST_F(TextLayoutTest, MeasuresAdvanceWidths) {
  Font& f = *font_;
  EXPECT_EQ(f.measure("", 32), 0);
  EXPECT_GT(f.measure(" ", 32), 0);
  // Fails for a font with one fixed advance, so it shows that the characters' own widths are used.
  EXPECT_GT(f.measure("WWW", 32), 2 * f.measure("iii", 32));
  // Widths scale in proportion to the size, so rounding advances to whole pixels would break this.
  EXPECT_NEAR(f.measure("Total:2000", 64), 2 * f.measure("Total:2000", 32), 1e-3f);
  EXPECT_NEAR(f.measure("ab", 40), f.measure("a", 40) + f.measure("b", 40), 0.5f);  // up to kerning
  // Text with line breaks is as wide as its widest line, not as the sum of its lines.
  EXPECT_NEAR(f.measure("short\nmuch longer line\nmid", 30), f.measure("much longer line", 30), 1e-4f);
  EXPECT_NE(f.measure("\xe2\x82\xac", 30), f.measure("?", 30)) << "the euro sign is in the set";
  EXPECT_EQ(f.measure("\xe4\xb8\xad", 30), f.measure("?", 30)) << "a character outside the set shows as ?";
  // A byte that is not valid UTF-8 takes the replacement character's width, so damaged text still
  // measures and lays out.
  EXPECT_EQ(f.measure("\xff", 30), f.measure("?", 30)) << "a malformed byte shows as ?";
  // The descent is negative, so subtracting it adds the part below the baseline. The line height
  // must be at least that sum, or successive lines would run into each other.
  EXPECT_GT(f.lineHeight(30), f.ascent(30) - f.descent(30) - 1e-3f);
}

TEST_F(TextLayoutTest, AlignsLinesInTheirRect) {
  Font& f = *font_;
  const PixelRect rect{100, 50, 400, 120};
  const std::string text = "Total:2000";
  const float size = 32, width = f.measure(text, size);
  const float blockHeight = f.ascent(size) - f.descent(size);
  struct Case {
    TextAlign align;
    TextVerticalAlign vertical;
    float x, baseline;
  } cases[] = {
      {TextAlign::Left, TextVerticalAlign::Top, rect.x, rect.y + f.ascent(size)},
      {TextAlign::Center, TextVerticalAlign::Middle, rect.x + (rect.width - width) / 2,
       rect.y + (rect.height - blockHeight) / 2 + f.ascent(size)},
      {TextAlign::Right, TextVerticalAlign::Bottom, rect.x + rect.width - width, rect.y + rect.height + f.descent(size)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    UiText t{rect, text, size, {}, c.align, c.vertical};
    TextLayout layout = f.layout(t);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_NEAR(layout.lines[0].x, c.x, 0.5f);  // snapped to whole pixels
    EXPECT_NEAR(layout.lines[0].baseline, c.baseline, 0.5f);
    EXPECT_NEAR(layout.lines[0].width, width, 1e-3f);
    ASSERT_EQ(layout.glyphs.size(), text.size());
    for (const GlyphQuad& g : layout.glyphs) {
      EXPECT_GE(g.x0, layout.lines[0].x - 2);
      EXPECT_LE(g.x1, layout.lines[0].x + width + 2);
      EXPECT_GE(g.y0, layout.lines[0].baseline - f.ascent(size) - 1);
      EXPECT_LE(g.y1, layout.lines[0].baseline - f.descent(size) + 1);
      EXPECT_GT(g.u1, g.u0);
      EXPECT_GT(g.v1, g.v0);
    }
  }
}

TEST_F(TextLayoutTest, StacksLinesAndSkipsBlanks) {
  UiText t{{0, 0, 300, 300}, "one two\nthree", 24, {}, TextAlign::Center, TextVerticalAlign::Top};
  TextLayout layout = font_->layout(t);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_NEAR(layout.lines[1].baseline - layout.lines[0].baseline, font_->lineHeight(24), 1.0f);
  EXPECT_EQ(layout.glyphs.size(), 11u) << "spaces and line breaks draw nothing";
  EXPECT_NEAR(layout.lines[0].x + layout.lines[0].width / 2, 150, 0.5f);
  EXPECT_NEAR(layout.lines[1].x + layout.lines[1].width / 2, 150, 0.5f);
  EXPECT_EQ(font_->layout(UiText{.rect = {0, 0, 10, 10}, .text = "caf\xc3\xa9", .pixelSize = 24}).glyphs.size(), 4u)
      << "UTF-8 decoded";
}

TEST(TextAtlas, ScalesABakedSizeOnceTheAtlasIsFull) {
  std::string error;
  // Uses a font of its own, since the loop below fills the atlas and the suite's shared font
  // should keep its room.
  auto font = Font::loadDefault(error);
  ASSERT_NE(font, nullptr) << error;
  std::optional<int> firstUnbaked;
  // Asks for one large size after another until the answer is no longer the size asked for. From
  // then on the text has to be drawn from another baked size and scaled.
  for (int size = 160; size >= 60 && !firstUnbaked; --size)
    if (font->bakedSizeFor(static_cast<float>(size)) != size) firstUnbaked = size;
  ASSERT_TRUE(firstUnbaked) << "the atlas never filled";
  float size = static_cast<float>(*firstUnbaked);
  UiText t{.rect = {0, 0, 1000, 400}, .text = "H", .pixelSize = size};
  TextLayout layout = font->layout(t);
  ASSERT_EQ(layout.glyphs.size(), 1u);
  // A capital H is about 0.73 em tall in DejaVu Sans, whichever baked size drew it.
  EXPECT_NEAR(layout.glyphs[0].y1 - layout.glyphs[0].y0, 0.73f * size, 0.05f * size);
}

TEST(TextFont, ReportsMissingAndInvalidFiles) {
  std::string error;
  // Failure is a null font plus a message that names the path, so the user can see which file was
  // meant.
  EXPECT_EQ(Font::load("/nonexistent/DejaVuSans.ttf", error), nullptr);
  EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << error;
  error.clear();
  // The test's own source serves as a file that exists and can be read but holds no font.
  EXPECT_EQ(Font::load(ZDRIVE_TEST_DIR "/render_test.cpp", error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

// ---------------------------------------------------------------- UI geometry

TEST(UiFill, ShownAreaFollowsTheFillAmount) {
  struct Case {
    FillMethod method;
    float amount, area;
  } cases[] = {
      {FillMethod::Full, 0.2f, 1},           {FillMethod::Horizontal, 0.3f, 0.3f}, {FillMethod::Horizontal, 1.5f, 1},
      {FillMethod::Horizontal, 0.0f, 0},     {FillMethod::Horizontal, -1, 0},      {FillMethod::Radial360, 0.125f, 0.125f},
      {FillMethod::Radial360, 0.25f, 0.25f}, {FillMethod::Radial360, 0.5f, 0.5f},  {FillMethod::Radial360, 0.875f, 0.875f},
      {FillMethod::Radial360, 1, 1},         {FillMethod::Radial360, 0, 0},        {FillMethod::Radial360, NAN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " " + std::to_string(c.amount));
    auto polygon = UiMeshBuilder::fillPolygon(c.method, c.amount);
    if (c.area == 0) {
      EXPECT_TRUE(polygon.empty());
      continue;
    }
    EXPECT_NEAR(area(polygon), c.area, 1e-5f);
    for (Vec2 p : polygon) {
      EXPECT_GE(std::min(p.x, p.y), -1e-6f);
      EXPECT_LE(std::max(p.x, p.y), 1 + 1e-6f);
    }
  }
  auto bar = UiMeshBuilder::fillPolygon(FillMethod::Horizontal, 0.4f);
  float maxU = 0;
  for (Vec2 p : bar) maxU = std::max(maxU, p.x);
  EXPECT_FLOAT_EQ(maxU, 0.4f) << "grows from the left";
}

TEST(UiFill, RadialSweepsClockwiseFromTwelve) {
  struct Case {
    float amount;
    Vec2 end;
  } cases[] = {{0.25f, {1, 0.5f}},
               {0.5f, {0.5f, 1}},
               {0.75f, {0, 0.5f}},
               {0.0625f, {0.5f + 0.5f * std::tan(std::numbers::pi_v<float> / 8), 0}}};
  for (const Case& c : cases) {
    auto fan = UiMeshBuilder::fillPolygon(FillMethod::Radial360, c.amount);
    ASSERT_GE(fan.size(), 3u);
    EXPECT_NEAR(fan[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(fan[0].y, 0.5f, 1e-6f);
    EXPECT_NEAR(fan[1].x, 0.5f, 1e-6f) << "starts at 12 o'clock";
    EXPECT_NEAR(fan[1].y, 0.0f, 1e-6f);
    EXPECT_NEAR(fan.back().x, c.end.x, 1e-5f) << c.amount;
    EXPECT_NEAR(fan.back().y, c.end.y, 1e-5f) << c.amount;
  }
}

TEST_F(TextLayoutTest, UiItemsBatchInListOrderByTexture) {
  std::vector<UiItem> items{
      UiRect{{10, 20, 100, 40}, {1, 0, 0, 1}, 500},
      UiText{.rect = {10, 20, 100, 40}, .text = "Hi", .pixelSize = 20, .outline = false},
      UiRect{{0, 0, 5, 5}, {1, 1, 1, 0}},  // invisible: adds nothing
      UiImage{{0, 0, 64, 64}, {}, TextureId{3}, FillMethod::Radial360, 0.5f},
      UiImage{{0, 0, 64, 64}, {}, TextureId{3}, FillMethod::Horizontal, 0.0f},  // empty fill
      UiRect{{200, 0, 10, 10}, {0, 0, 1, 1}},
  };
  UiMeshBuilder builder;
  builder.build(items, *font_);
  const auto& batches = builder.batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].kind, UiBatchKind::Plain);
  EXPECT_EQ(batches[0].vertexCount, 2 * 6u) << "both rects: the last one overlaps nothing drawn since the first";
  EXPECT_EQ(batches[1].kind, UiBatchKind::Text);
  EXPECT_EQ(batches[1].firstVertex, batches[0].vertexCount);
  EXPECT_EQ(batches[1].vertexCount, 2 * 6u) << "two glyphs";
  EXPECT_EQ(batches[2].kind, UiBatchKind::Image);
  EXPECT_EQ(batches[2].texture, TextureId{3});
  EXPECT_EQ(batches[2].firstVertex + batches[2].vertexCount, builder.vertices().size());

  const UiVertex& corner = builder.vertices()[0];
  EXPECT_FLOAT_EQ(corner.shape.z, 20) << "corner radius clamped to half the short side";
  for (uint32_t i = 0; i < 6; ++i) {
    const UiVertex& v = builder.vertices()[i];
    EXPECT_GE(v.position.x, 10);
    EXPECT_LE(v.position.x, 110);
    EXPECT_GE(v.position.y, 20);
    EXPECT_LE(v.position.y, 60);
    EXPECT_NEAR(v.local.x, v.position.x - 60, 1e-4f);
  }
  for (uint32_t i = batches[2].firstVertex; i < batches[2].firstVertex + batches[2].vertexCount; ++i) {
    const UiVertex& v = builder.vertices()[i];
    EXPECT_NEAR(v.uv.x, v.position.x / 64, 1e-5f) << "image texture spans its rect";
  }
}

namespace {

std::string kindName(UiBatchKind kind) {
  switch (kind) {
    case UiBatchKind::Plain: return "plain";
    case UiBatchKind::Text: return "text";
    case UiBatchKind::Image: return "image";
  }
  return "?";
}

// A batch as "kind:vertices", an image's with its texture: "image3:6".
std::string describe(const std::vector<UiBatch>& batches) {
  // Joined by single blanks with none in front, so that a whole batch list compares with one
  // literal.
  std::string out;
  for (const UiBatch& b : batches)
    out += (out.empty() ? "" : " ") + kindName(b.kind) + (b.kind == UiBatchKind::Image ? std::to_string(b.texture.value) : "") +
           ":" + std::to_string(b.vertexCount);
  return out;
}

}  // namespace

TEST_F(TextLayoutTest, UiBatchesByKindKeepWhatLiesOverWhat) {
  const PixelRect plate{10, 20, 100, 40}, otherPlate{10, 100, 100, 40};
  auto label = [](PixelRect r, const char* text) {
    return UiText{.rect = r, .text = text, .pixelSize = 20, .align = TextAlign::Center, .outline = false};
  };
  struct Case {
    const char* name;
    std::vector<UiItem> items;
    const char* want;
  };
  const Case cases[] = {
      {"a plate and its label: the label after the plate",
       {UiRect{plate, {1, 0, 0, 1}, 8}, label(plate, "Hi")},
       "plain:6 text:12"},
      {"two buttons apart: their plates in one batch, their labels in another",
       {UiRect{plate, {1, 0, 0, 1}}, label(plate, "Hi"), UiRect{otherPlate, {0, 1, 0, 1}}, label(otherPlate, "Hi")},
       "plain:12 text:24"},
      {"a plate over the label before it stays over it",
       {UiRect{plate, {1, 0, 0, 1}}, label(plate, "Hi"), UiRect{{0, 0, 60, 60}, {0, 1, 0, 1}}},
       "plain:6 text:12 plain:6"},
      {"rects that only share an edge share no pixel",
       {UiRect{plate, {1, 0, 0, 1}}, label(plate, "Hi"), UiRect{{110, 20, 50, 40}, {0, 1, 0, 1}}},
       "plain:12 text:12"},
      {"a bar is plain, a portrait is an image; images of other textures never share a batch",
       {UiImage{plate, {1, 1, 1, 1}, TextureId{}, FillMethod::Horizontal, 0.5f},
        UiImage{{200, 0, 64, 64}, {1, 1, 1, 1}, TextureId{3}}, UiImage{{300, 0, 64, 64}, {1, 1, 1, 1}, TextureId{4}},
        UiImage{{400, 0, 64, 64}, {1, 1, 1, 1}, TextureId{3}}, UiRect{{500, 0, 5, 5}, {0, 0, 1, 1}}},
       "plain:12 image3:12 image4:6"},
      {"a portrait under a plain ring keeps the ring over it",
       {UiRect{{0, 0, 5, 5}, {0, 0, 1, 1}}, UiImage{{200, 0, 64, 64}, {1, 1, 1, 1}, TextureId{3}},
        UiRect{{196, -4, 72, 72}, {1, 1, 0, 1}, 36}},
       "plain:6 image3:6 plain:6"},
      {"what shows nothing adds nothing",
       {UiRect{plate, {1, 1, 1, 0}}, UiImage{plate, {1, 1, 1, 1}, TextureId{3}, FillMethod::Radial360, 0}, label(plate, ""),
        UiRect{plate, {1, 0, 0, 1}}},
       "plain:6"},
  };
  UiMeshBuilder builder;
  for (const Case& c : cases) {
    builder.build(c.items, *font_);
    EXPECT_EQ(describe(builder.batches()), c.want) << c.name;
    std::uint32_t next = 0;
    for (const UiBatch& b : builder.batches()) {
      EXPECT_EQ(b.firstVertex, next) << c.name << ": batches follow one another";
      next += b.vertexCount;
    }
    EXPECT_EQ(next, builder.vertices().size()) << c.name;
  }
}

// A crowd of overlapping shapes, labels and portraits, each item known by its colour: every item
// sits whole in a batch of its kind, and any two that overlap are drawn in list order.
TEST_F(TextLayoutTest, UiBatchesDrawOverlappingItemsInListOrder) {
  std::vector<UiItem> items;
  std::vector<UiBatchKind> kinds;
  std::uint32_t seed = 7;
  auto next = [&](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % static_cast<std::uint32_t>(range));
  };
  const int count = 60;
  for (int i = 0; i < count; ++i) {
    const PixelRect r{next(600), next(400), 20 + next(150), 20 + next(80)};
    const Color tag{static_cast<float>(i + 1) / 64, 0.5f, 0.5f, 1};
    switch (static_cast<int>(next(4))) {
      case 0: items.push_back(UiRect{r, tag, next(2) * 10}), kinds.push_back(UiBatchKind::Plain); break;
      case 1:
        items.push_back(UiImage{r, tag, TextureId{}, FillMethod::Radial360, 0.7f}), kinds.push_back(UiBatchKind::Plain);
        break;
      case 2:
        items.push_back(UiImage{r, tag, TextureId{1 + static_cast<std::uint32_t>(next(2))}}), kinds.push_back(UiBatchKind::Image);
        break;
      default:
        items.push_back(UiText{.rect = r, .text = "Go", .pixelSize = 24, .color = tag, .outline = false});
        kinds.push_back(UiBatchKind::Text);
    }
  }
  UiMeshBuilder builder;
  builder.build(items, *font_);
  const auto& vertices = builder.vertices();
  const auto& batches = builder.batches();

  struct Drawn {
    std::uint32_t first = ~0u, last = 0;
    Vec2 min{1e9f}, max{-1e9f};
  };
  std::vector<Drawn> drawn(count);
  for (const UiBatch& b : batches)
    for (std::uint32_t v = b.firstVertex; v < b.firstVertex + b.vertexCount; ++v) {
      const int i = static_cast<int>(std::lround(vertices[v].color.r * 64)) - 1;
      ASSERT_GE(i, 0);
      ASSERT_LT(i, count);
      EXPECT_EQ(b.kind, kinds[i]) << "item " << i;
      if (b.kind == UiBatchKind::Image) {
        EXPECT_EQ(b.texture, std::get<UiImage>(items[i]).texture) << "item " << i;
      }
      Drawn& d = drawn[i];
      d.first = std::min(d.first, v), d.last = std::max(d.last, v);
      d.min = glm::min(d.min, vertices[v].position), d.max = glm::max(d.max, vertices[v].position);
    }
  int overlapping = 0;
  for (int i = 0; i < count; ++i) {
    ASSERT_NE(drawn[i].first, ~0u) << "item " << i << " drew";
    for (int j = i + 1; j < count; ++j) {
      const Drawn &a = drawn[i], &b = drawn[j];
      if (a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y) {
        ++overlapping;
        EXPECT_LT(a.last, b.first) << "item " << i << " lies under item " << j;
      }
    }
  }
  EXPECT_GT(overlapping, count) << "the crowd is a real test of the order";
  EXPECT_LT(batches.size(), items.size() / 2) << "and items still share batches";
}

// ---------------------------------------------------------------- PNG

TEST(ImagePng, WritesAPngAndReportsFailures) {
  PixelImage image{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
  auto path = std::filesystem::temp_directory_path() / ("zdrive_render_test-" + std::to_string(getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(image.savePng(path.string(), error)) << error;
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(path);

  EXPECT_FALSE(image.savePng("/nonexistent/dir/out.png", error));
  EXPECT_NE(error.find("/nonexistent/dir/out.png"), std::string::npos);
  EXPECT_FALSE(PixelImage{}.savePng(path.string(), error));
}

// ---------------------------------------------------------------- window and pixels

namespace {

// Sets an environment variable for the scope, putting the old value back afterwards.
class ScopedEnv {
 public:
  // A null value unsets the variable. The old one is copied into a string, because the pointer
  // from getenv may no longer be valid once the environment changes.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that was not set before is removed again, not left behind as an empty one.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Just the pointer is kept, so the name has to outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

bool hasDisplay() {
  const char* display = std::getenv("DISPLAY");
  // A DISPLAY that is set but empty counts as no display.
  return display && *display;
}

// Returns null and fills error when the window cannot be opened, so callers have to check before
// using it.
std::unique_ptr<Window> hiddenWindow(int width, int height, std::string& error) {
  WindowOptions options;
  options.hidden = true;
  options.width = width;
  options.height = height;
  return Window::open(options, error);
}

}  // namespace

TEST(RenderWindow, ReportsAMissingDisplay) {
  // Both variables are overridden, since a running Wayland session could otherwise provide a
  // window although the X display is unreachable.
  ScopedEnv display("DISPLAY", ":987");
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  for (const char* driver : {"x11", "offscreen", "dummy"}) {  // the last two draw nowhere visible
    SCOPED_TRACE(driver);
    // Restored at the end of each pass, before the next driver is set.
    ScopedEnv video("SDL_VIDEODRIVER", driver);
    std::string error;
    EXPECT_EQ(Window::open({}, error), nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
  }
}

// Both looks: a software rasteriser's lighter tier (what the window gets on llvmpipe, with its
// own shadow lookup and depth fog) and the full one (screenshots), which other GL draws anyway.
class RenderTiers : public ::testing::TestWithParam<bool> {};

TEST_P(RenderTiers, DrawsTheSceneAndTheUi) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run to draw real pixels";
  std::string error;
  auto window = hiddenWindow(320, 240, error);
  ASSERT_NE(window, nullptr) << error;
  RendererOptions renderOptions;
  renderOptions.lighterOnSoftware = GetParam();
  auto renderer = Renderer::create(renderOptions, error);
  ASSERT_NE(renderer, nullptr) << error;
  EXPECT_EQ(renderer->lighterTier(), GetParam() && renderer->softwareRasterizer());
  glm::ivec2 size = window->drawableSize();
  ASSERT_EQ(size, glm::ivec2(320, 240));

  RenderFrame frame;
  frame.camera.position = {0, 2, -8};
  frame.lighting.fogStart = 500;
  frame.lighting.fogEnd = 600;
  auto box = [](Vec3 at, float s) { return glm::scale(glm::translate(Mat4(1), at), Vec3(s)); };
  frame.instances.push_back({MeshKind::Plane, box({0, 0, 0}, 4), {0.2f, 0.7f, 0.2f, 1}, false});
  frame.instances.push_back({MeshKind::Box, box({0, 2, 0}, 1.5f), {0.9f, 0.1f, 0.1f, 1}});        // dead ahead
  frame.instances.push_back({MeshKind::Sphere, box({3.5f, 2, 0}, 1.5f), {0.1f, 0.2f, 0.9f, 1}});  // camera's +X
  for (int i = 0; i < 200; ++i)  // one instanced batch, however many
    frame.instances.push_back({MeshKind::Box, box({-30.0f + 0.3f * i, 0.1f, 30}, 0.2f), {0.9f, 0.8f, 0.1f, 1}});
  const PixelRect label{10, 190, 200, 40};
  frame.ui.push_back(UiRect{label, {1, 1, 1, 1}, 8});
  frame.ui.push_back(UiText{label, "Total:2000", 26, {0, 0, 0, 1}, TextAlign::Center});

  renderer->render(frame, size);
  PixelImage image = renderer->readPixels(size);
  ASSERT_EQ(image.pixels.size(), 320u * 240 * 4);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  glm::ivec3 sky = at(160, 5), ahead = at(160, 120), right = at(160 + 95, 120), ground = at(40, 150);
  EXPECT_GT(sky.b, sky.r) << "sky at the top";
  EXPECT_GT(ahead.r, 2 * ahead.g) << "red box in the centre";
  EXPECT_GT(right.b, 2 * right.r) << "blue sphere right of centre";
  EXPECT_GT(ground.g, ground.r + 40) << "green ground below: the one-sided plane faces the camera";
  EXPECT_GT(ground.g, ground.b + 40) << "green ground below: the one-sided plane faces the camera";

  // The red box floats 1.25 m up; its shadow falls along the sunlight onto the ground.
  CameraMatrices camera = CameraMatrices::of(frame.camera, 320.0f / 240);
  Vec3 sun = glm::normalize(frame.lighting.sunDirection);
  Vec3 shadowSpot = Vec3(0, 2, 0) + sun * (2 / -sun.y);
  Vec3 inShadow = camera.toScreen(shadowSpot, 320, 240), inSun = camera.toScreen({0.9f, 0, -2}, 320, 240);
  glm::ivec3 shaded = at(static_cast<int>(inShadow.x), static_cast<int>(inShadow.y));
  glm::ivec3 lit = at(static_cast<int>(inSun.x), static_cast<int>(inSun.y));
  EXPECT_LT(shaded.g, lit.g * 0.8f) << "shadow under the box";
  EXPECT_GT(shaded.g, shaded.r) << "still ground, only darker";

  std::set<int> colours;
  for (size_t i = 0; i < image.pixels.size(); i += 4)
    colours.insert((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 | (image.pixels[i + 2] >> 4));
  EXPECT_GE(colours.size(), 20u);

  int ink = 0, paper = 0;
  for (int y = 190 + 6; y < 230 - 6; ++y)
    for (int x = 10 + 6; x < 210 - 6; ++x) {
      glm::ivec3 c = at(x, y);
      if (c.r < 100 && c.g < 100 && c.b < 100) ++ink;
      if (c.r > 240 && c.g > 240 && c.b > 240) ++paper;
    }
  EXPECT_GT(ink, 150) << "the label's text drew";
  EXPECT_GT(paper, 2000) << "on its white panel";

  const RenderStats& stats = renderer->lastFrameStats();
  EXPECT_EQ(stats.instances + stats.culled, 203);  // the yellow row runs out of the view at both ends
  // Sky, shadow and colour passes for three meshes (the plane casts nothing), the label's
  // plate and its text.
  EXPECT_EQ(stats.drawCalls, 1 + 2 + 3 + 2);
  // The plane casts none. The shadow map holds the whole row; the ground gets only the shadows that
  // can reach the view, and the row's boxes out of it stand too low for theirs to.
  const int rowSeen = stats.instances - 3;
  EXPECT_GT(rowSeen, 150);
  EXPECT_EQ(stats.shadowCasters, renderer->lighterTier() ? 2 + rowSeen : 2 + 200);
}

// The second argument names the two variants in test output; googletest allows only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Tiers, RenderTiers, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "LighterOnSoftware" : "FullLook"; });

// A portrait is a texture of its own, freed on request; the freed id goes to the next texture and
// meanwhile draws plain, not as some other picture.
TEST(RenderPixels, PortraitTexturesAreFreedAndTheirIdsReused) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run to draw real pixels";
  std::string error;
  auto window = hiddenWindow(64, 64, error);
  ASSERT_NE(window, nullptr) << error;
  auto renderer = Renderer::create({}, error);
  ASSERT_NE(renderer, nullptr) << error;
  // The renderer may hold textures of its own, so the counts below are relative to this one.
  const std::size_t before = renderer->liveTextureCount();

  PortraitRequest request;
  request.width = request.height = 32;
  request.camera.position = {0, 1, -3};
  request.instances.push_back({MeshKind::Box, Mat4(1), {0.9f, 0.1f, 0.1f, 1}, false});
  const TextureId first = renderer->drawPortrait(request);
  const TextureId second = renderer->drawPortrait(request);
  ASSERT_NE(first.value, 0u);
  EXPECT_NE(first, second) << "each drawing is its own texture; keeping them is the cache's work";
  EXPECT_EQ(renderer->liveTextureCount(), before + 2);
  renderer->deleteTexture(first);
  // Deleting the same id again must do nothing. If it counted twice, the total would drop by two,
  // and the second portrait still has to be alive.
  renderer->deleteTexture(first);
  EXPECT_EQ(renderer->liveTextureCount(), before + 1);

  RenderFrame frame;
  frame.ui.push_back(UiImage{{0, 0, 64, 64}, {1, 1, 1, 1}, first});
  renderer->render(frame, {64, 64});
  PixelImage image = renderer->readPixels({64, 64});
  // Reads the red byte of the middle pixel, which the image covers completely.
  EXPECT_EQ(image.pixels[(32 * 64 + 32) * 4], 255) << "a freed picture draws white";

  const std::uint8_t grey[4] = {128, 128, 128, 255};
  // A new one-pixel texture must receive the freed id, and the live count rises again by one.
  EXPECT_EQ(renderer->addTexture(1, 1, grey), first);
  EXPECT_EQ(renderer->liveTextureCount(), before + 2);
}

// A moon in the sky: a round disc of its colour where its direction lies on the screen, the same
// size at the centre of the view and off to the side; nothing of it when it stands behind.
TEST(RenderPixels, TheMoonIsARoundDiscWhereverItStands) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run to draw real pixels";
  std::string error;
  auto window = hiddenWindow(400, 200, error);
  ASSERT_NE(window, nullptr) << error;
  auto renderer = Renderer::create({}, error);
  ASSERT_NE(renderer, nullptr) << error;
  const glm::ivec2 size{400, 200};
  RenderFrame frame;
  frame.camera.verticalFov = 60;
  frame.lighting.skyColor = frame.lighting.fogColor = {0.05f, 0.05f, 0.15f, 1};
  // A black sun and no shadows leave the disc as the only bright thing in the picture.
  frame.lighting.sunColor = {0, 0, 0, 1};
  frame.lighting.shadows = false;
  frame.lighting.discRadius = 3;
  frame.lighting.discColor = {1, 1, 0, 1};
  // The disc's widest row and its count of rows, in pixels: round is as tall as it is wide.
  auto disc = [&](Vec3 way) {
    frame.lighting.discDirection = way;
    renderer->render(frame, size);
    PixelImage image = renderer->readPixels(size);
    int widest = 0, rows = 0;
    for (int y = 0; y < 200; ++y) {
      int lit = 0;
      // Reads green: the yellow disc has it in full, while the night sky stays at about 13 of 255.
      for (int x = 0; x < 400; ++x) lit += image.pixels[(size_t(y) * 400 + size_t(x)) * 4 + 1] > 128;
      widest = std::max(widest, lit);
      rows += lit > 0;
    }
    // A disc stretched sideways would be wider than its number of rows, so both are returned.
    return glm::ivec2(widest, rows);
  };
  auto litWidth = [&](Vec3 way) { return disc(way).x; };
  const int ahead = litWidth({0, 0, 1});
  // Half the image height, 100 pixels, corresponds to tan(30°). A radius of 3 degrees therefore
  // covers 9.1 pixels, and the disc is about 18 wide.
  const float expected = 2 * std::tan(glm::radians(3.0f)) / std::tan(glm::radians(30.0f)) * 100;  // pixels
  EXPECT_NEAR(ahead, expected, 2.5f);
  // Perspective stretches things away from the centre of the view. This direction lands about 104
  // pixels to the right and 35 up, where a disc without compensation would come out longer on one
  // axis.
  const glm::ivec2 aside = disc(glm::normalize(Vec3(0.6f, 0.2f, 1)));
  EXPECT_NEAR(aside.x, ahead, 2) << "as wide off to the side";
  EXPECT_NEAR(aside.y, aside.x, 2) << "and as tall";
  EXPECT_EQ(litWidth({0, 0, -1}), 0) << "behind the camera";
  // The lambda holds the frame by reference, so this change takes effect in the next call.
  frame.lighting.discRadius = 0;
  EXPECT_EQ(litWidth({0, 0, 1}), 0) << "no moon";
}

// The sky is drawn only where it differs from the horizon colour the frame is cleared to; every
// pixel must still show what the sky's formula gives for its direction, whichever way the camera
// looks or rolls, with the sun's glow dipping below the horizon.
TEST(RenderPixels, TheSkyMatchesItsDirectionWhereverTheCameraLooks) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run to draw real pixels";
  constexpr int kWidth = 160, kHeight = 90;
  std::string error;
  auto window = hiddenWindow(kWidth, kHeight, error);
  ASSERT_NE(window, nullptr) << error;
  auto renderer = Renderer::create({}, error);
  ASSERT_NE(renderer, nullptr) << error;

  auto turn = [](float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); };
  const Vec3 high{-0.35f, -0.85f, 0.4f}, lowAhead{0.1f, 0.05f, -1}, lowBehind{0.1f, -0.05f, 1};
  struct Case {
    const char* name;
    Quat rotation;
    Vec3 sunDirection;
    int skyDraws;
    bool glowBelowHorizon;  // some pixels under the horizon are not the horizon's colour
  } cases[] = {
      {"level", Quat(1, 0, 0, 0), high, 1, false},
      {"pitched up", turn(-50, kRight), high, 1, false},
      {"pitched down", turn(20, kRight), high, 1, false},
      {"pitched down past the horizon", turn(50, kRight), high, 0, false},
      {"straight down", turn(90, kRight), high, 0, false},
      {"straight up", turn(-90, kRight), high, 1, false},
      {"rolled", turn(35, kForward) * turn(-10, kRight), high, 1, false},
      {"rolled past upright", turn(150, kForward), high, 1, false},
      {"sun low ahead", turn(5, kUp), lowAhead, 1, true},
      {"sun low ahead, rolled", turn(25, kForward), lowAhead, 1, true},
      {"sun low ahead, looking down", turn(20, kRight), lowAhead, 1, true},
      {"sun low behind", Quat(1, 0, 0, 0), lowBehind, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderFrame frame;
    frame.camera.rotation = c.rotation;
    frame.lighting.skyColor = {0.1f, 0.3f, 0.9f, 1};
    frame.lighting.fogColor = {0.9f, 0.6f, 0.4f, 1};
    frame.lighting.sunColor = {0.8f, 0.7f, 0.2f, 1};
    frame.lighting.sunDirection = c.sunDirection;
    frame.lighting.shadows = false;
    renderer->render(frame, {kWidth, kHeight});
    PixelImage image = renderer->readPixels({kWidth, kHeight});
    EXPECT_EQ(renderer->lastFrameStats().drawCalls, c.skyDraws);

    const CameraMatrices camera = CameraMatrices::of(frame.camera, float(kWidth) / kHeight);
    const Mat4 toFarPlane = glm::inverse(camera.projection * glm::mat4_cast(glm::inverse(c.rotation)));
    const Vec3 toSun = -glm::normalize(c.sunDirection);
    const Vec3 horizon{0.9f, 0.6f, 0.4f}, zenith{0.1f, 0.3f, 0.9f}, sun{0.8f, 0.7f, 0.2f};
    int wrong = 0, glowBelow = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Vec4 p = toFarPlane * Vec4((x + 0.5f) / kWidth * 2 - 1, 1 - (y + 0.5f) / kHeight * 2, 1, 1);
        const Vec3 dir = glm::normalize(Vec3(p) / p.w);
        const float glow = std::max(1 - (1 - glm::dot(dir, toSun)) * 150, 0.0f);
        const Vec3 expected =
            glm::clamp(glm::mix(horizon, zenith, glm::smoothstep(0.0f, 0.45f, dir.y)) + sun * (glow * glow), 0.0f, 1.0f) * 255.0f;
        const std::uint8_t* got = &image.pixels[(size_t(y) * kWidth + size_t(x)) * 4];
        bool off = false;
        for (int k = 0; k < 3; ++k) off = off || std::abs(got[k] - expected[k]) > 3;
        if (off && wrong++ < 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(got[0]) << " " << int(got[1]) << " " << int(got[2])
                        << ", its direction gives " << expected.r << " " << expected.g << " " << expected.b;
        glowBelow += dir.y < 0 && glow > 0.1f;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(glowBelow > 0, c.glowBelowHorizon) << glowBelow << " pixels of glow below the horizon";
  }
}

// The lighter tier lays each caster's shadow on the ground instead of sampling a shadow map: the
// shade it leaves must be the full look's, once however many shadows overlap, and it must end
// where the full look's does.
TEST(RenderPixels, GroundShadowsShadeTheGroundAsTheShadowMapDoes) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run to draw real pixels";
  std::string error;
  auto window = hiddenWindow(320, 240, error);
  ASSERT_NE(window, nullptr) << error;
  const glm::ivec2 size{320, 240};

  RenderFrame frame;
  frame.camera.position = {0, 2, -8};
  frame.lighting.fogStart = 500;
  frame.lighting.fogEnd = 600;
  auto box = [](Vec3 at, float s) { return glm::scale(glm::translate(Mat4(1), at), Vec3(s)); };
  frame.instances.push_back({MeshKind::Plane, box({0, 0, 0}, 4), {0.2f, 0.7f, 0.2f, 1}, false});
  const Vec3 sun = glm::normalize(frame.lighting.sunDirection);
  // Moving against the sunlight lifts the second box without moving its shadow, so both shadows
  // fall on the same ground.
  const Vec3 low{0, 2, 0}, high = low - sun * 2.5f;  // one above the other along the sunlight
  frame.instances.push_back({MeshKind::Box, box(low, 1.5f), {0.9f, 0.1f, 0.1f, 1}});
  frame.instances.push_back({MeshKind::Box, box(high, 1.0f), {0.9f, 0.1f, 0.1f, 1}});

  CameraMatrices camera = CameraMatrices::of(frame.camera, 320.0f / 240);
  auto pixelOver = [&](const PixelImage& image, Vec3 world) {
    Vec3 p = camera.toScreen(world, 320, 240);
    const std::uint8_t* c = &image.pixels[(static_cast<size_t>(p.y) * 320 + static_cast<size_t>(p.x)) * 4];
    return glm::ivec3(c[0], c[1], c[2]);
  };
  // The factor brings the point down to height 0, in the middle of both shadows; litSpot lies in
  // the open, nearer to the camera.
  const Vec3 shadowSpot = low + sun * (low.y / -sun.y), litSpot{0.9f, 0, -2};
  // Moves on over the ground in the direction the shadows stretch, to catch one that reaches too
  // far.
  const Vec3 pastShadow = shadowSpot + glm::normalize(Vec3(sun.x, 0, sun.z)) * 2.5f;  // beyond both shadows' ends

  std::map<bool, PixelImage> shots;
  for (bool lighter : {false, true}) {
    RendererOptions renderOptions;
    renderOptions.lighterOnSoftware = lighter;
    auto renderer = Renderer::create(renderOptions, error);
    ASSERT_NE(renderer, nullptr) << error;
    // Without a software rasteriser both passes would draw the full look, and comparing them would
    // prove nothing.
    if (lighter && !renderer->lighterTier()) GTEST_SKIP() << "not a software rasteriser: no lighter tier here";
    renderer->render(frame, size);
    // The image is kept while the renderer goes away at the end of the pass, so the two never
    // exist together.
    shots[lighter] = renderer->readPixels(size);
  }
  for (Vec3 spot : {shadowSpot, litSpot, pastShadow}) {
    const glm::ivec3 full = pixelOver(shots[false], spot), lighter = pixelOver(shots[true], spot);
    // If overlapping shadows darkened the ground twice, the first spot would be clearly darker
    // than in the full look.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(lighter[k], full[k], 6) << "channel " << k << " at " << spot.x << ", " << spot.z;
  }
  // Two equal pictures could both lack the shadow, so its presence is checked separately.
  const glm::ivec3 shaded = pixelOver(shots[true], shadowSpot), lit = pixelOver(shots[true], litSpot);
  EXPECT_LT(shaded.g, lit.g * 0.8f) << "the overlap is in shadow";
}

TEST(RenderShadow, TheLighterTiersSunStaysAboveTheHorizon) {
  struct Case {
    Vec3 sunDirection;
    Vec3 expected;
  };
  const float k = Renderer::kLowestSun, across = std::sqrt(1 - k * k);
  const Case cases[] = {
      {{0, -2, 0}, {0, -1, 0}},           // overhead, made unit length
      {{3, -4, 0}, {0.6f, -0.8f, 0}},     // high enough: as it is
      {{1, 0, 0}, {across, -k, 0}},       // on the horizon: raised to the lowest sun
      {{0, 0.5f, -1}, {0, -k, -across}},  // under it: raised, its bearing kept
      {{0, 1, 0}, {0, -1, 0}},            // straight up: no bearing, taken as overhead
      {{0, 0, 0}, {0, -1, 0}},            // none
  };
  for (const Case& c : cases) {
    RenderLighting light;
    light.sunDirection = c.sunDirection;
    const Vec3 sun = Renderer::groundShadowSun(light);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(sun[i], c.expected[i], 1e-5f) << c.sunDirection.x << " " << c.sunDirection.y << " " << c.sunDirection.z;
  }
}

// A smaller 3D view is stretched over the whole screen, looking as the full one does but for its
// softer edges, and the UI over it keeps its own pixels' edges.
TEST(RenderPixels, AScaledSceneFillsTheScreenUnderAFullResolutionUi) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run to draw real pixels";
  std::string error;
  auto window = hiddenWindow(320, 240, error);
  ASSERT_NE(window, nullptr) << error;
  auto renderer = Renderer::create({}, error);
  ASSERT_NE(renderer, nullptr) << error;
  const glm::ivec2 size{320, 240};
  RenderFrame frame;
  frame.camera.position = {0, 2, -8};
  frame.instances.push_back({MeshKind::Plane, glm::scale(Mat4(1), Vec3(4)), {0.2f, 0.7f, 0.2f, 1}, false});
  frame.instances.push_back({MeshKind::Box, glm::translate(Mat4(1), {0, 2, 0}), {0.9f, 0.1f, 0.1f, 1}});
  frame.ui.push_back(UiRect{{11, 51, 37, 21}, {1, 1, 1, 1}, 0});
  auto draw = [&](float scale) {
    renderer->setSceneScale(scale);
    renderer->render(frame, size);
    return renderer->readPixels(size);
  };
  const PixelImage full = draw(1), half = draw(0.5f);
  EXPECT_EQ(renderer->sceneScale(), 0.5f);
  auto at = [&](const PixelImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[(static_cast<size_t>(y) * 320 + static_cast<size_t>(x)) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  auto white = [](glm::ivec3 c) { return c.r > 250 && c.g > 250 && c.b > 250; };
  long differ = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) {
      glm::ivec3 d = glm::abs(at(full, x, y) - at(half, x, y));
      if (d.r + d.g + d.b > 60) ++differ;
    }
  EXPECT_LT(differ, 320 * 240 / 25) << "the half-scale view is the same picture";
  for (auto [x, y] : {std::pair{160, 120}, {2, 2}, {317, 237}, {317, 2}}) {
    glm::ivec3 d = glm::abs(at(full, x, y) - at(half, x, y));
    EXPECT_LT(d.r + d.g + d.b, 30) << x << "," << y;  // the centre and the corners: stretched to the edges
  }
  for (const PixelImage* image : {&full, &half}) {
    EXPECT_TRUE(white(at(*image, 11, 60)) && white(at(*image, 47, 60)) && white(at(*image, 30, 51)) && white(at(*image, 30, 71)));
    EXPECT_FALSE(white(at(*image, 10, 60)) || white(at(*image, 48, 60)) || white(at(*image, 30, 50)) ||
                 white(at(*image, 30, 72)));
  }
}
