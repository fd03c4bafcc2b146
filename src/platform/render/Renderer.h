#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Font.h"
#include "platform/render/MeshData.h"
#include "platform/render/PixelImage.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/UiMeshBuilder.h"

namespace zd {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;  // drawn on screen
  int culled = 0;     // outside the view or beyond the fog (some of these may still cast a shadow into it)
  int triangles = 0;
  int shadowCasters = 0;  // drawn into the shadow map, or laid on the ground by the lighter tier
};

struct RendererOptions {
  int shadowMapSize = 2048;
  std::string fontPath;  // empty: Font::loadDefault
  // On a software rasteriser (Mesa's llvmpipe, SwiftShader) most of the frame goes on shading
  // pixels, and a texture lookup a pixel costs it a quarter of the frame, so it gets a lighter
  // tier: no shadow map; the casters' shadows are flattened onto the ground and fade out with
  // distance, and fog goes by view depth. A screenshot turns this off for the full look.
  bool lighterOnSoftware = true;
};

// Draws RenderFrames with OpenGL 3.3 core or GLES 3.0: a sky, instanced flat-shaded meshes lit by
// the sun with a soft shadow map and distance fog, then the UI on top. Instances are grouped by
// mesh, so a frame costs about two draw calls per mesh in use plus a few for the UI.
class Renderer {
 public:
  // The plane the lighter tier's shadows lie on: just above the ground, the road and its paint.
  static constexpr float kGroundShadowHeight = 0.05f;
  // A lower sun is taken as this high (the sine of its height), so shadows stay a few lengths long.
  static constexpr float kLowestSun = 0.05f;
  // The lighter tier's sunlight, and what shade does to the ground it falls on (per channel).
  static Vec3 groundShadowSun(const RenderLighting& light);
  static Vec3 groundShade(const RenderLighting& light);

  // Needs a current context (Window::open makes one). Returns null and sets error on failure.
  static std::unique_ptr<Renderer> create(const RendererOptions& options, std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // From the context's renderer string: Mesa's llvmpipe and softpipe, SwiftShader and the like.
  static bool isSoftwareRasterizer(const char* glRenderer);

  // Draws into the framebuffer bound now (the window's by default), size in pixels.
  void render(const RenderFrame& frame, glm::ivec2 size);

  MeshId addMesh(const MeshData& mesh);
  TextureId addTexture(int width, int height, const std::uint8_t* rgba);  // rows top first
  void deleteTexture(TextureId texture);                                  // its id may be given to a later texture
  std::size_t liveTextureCount() const;
  // The request drawn (off screen, smoothed) into a new texture; TextureId{} if it cannot be.
  // PortraitCache keeps and frees them. Call it outside render().
  TextureId drawPortrait(const PortraitRequest& request);

  // The 3D view is drawn at this fraction of the screen's pixels (0.25..1) and stretched over it;
  // the UI stays at full resolution. What a software rasteriser pays goes with the pixels shaded.
  void setSceneScale(float scale);
  float sceneScale() const { return sceneScale_; }

  // Reads back the bound framebuffer (before the buffer swap), top row first, alpha 255.
  PixelImage readPixels(glm::ivec2 size) const;

  const RenderStats& lastFrameStats() const { return stats_; }
  bool softwareRasterizer() const { return software_; }
  bool lighterTier() const { return lighter_; }
  int shadowMapSize() const { return shadowSize_; }  // 0: the lighter tier has none
  Font& font() { return *font_; }

 private:
  struct GpuMesh {
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0;
    float radius = 0;                                 // of the sphere about the origin that holds every vertex
    std::uint32_t instanceFirst = ~std::uint32_t{0};  // where its instance attributes point now
  };
  struct InstanceData {
    Mat4 model;
    Vec4 color;
  };
  // Instances of one mesh in the instance buffer: those that only cast a shadow into the view,
  // then those seen that cast one, then those only seen. So each pass draws one run.
  struct InstanceBatch {
    std::uint32_t mesh;
    std::uint32_t first;
    std::uint32_t shadowOnly = 0, both = 0, seenOnly = 0;
  };
  enum class Pass : std::uint8_t { ShadowOnly, Both, SeenOnly };
  struct Placed {
    const MeshInstance* instance;
    Pass pass;
  };

  Renderer() = default;
  bool init(const RendererOptions& options, std::string& error);
  bool createShadowMap(int size, std::string& error);
  void uploadInstances(const RenderFrame& frame, const Mat4& viewProjection, const Mat4* lightViewProjection, bool groundShadows);
  void drawInstances(std::uint32_t mesh, std::uint32_t first, std::uint32_t count);
  void renderShadowMap(const RenderFrame& frame, const Mat4& lightViewProjection);
  void renderGroundShadows(const RenderFrame& frame, const Mat4& viewProjection);
  void renderSky(const RenderFrame& frame, const Mat4& projection, glm::ivec2 size);
  void renderOpaque(const RenderFrame& frame, const Mat4& viewProjection, const Mat4& lightViewProjection,
                    float shadowTexelWorld);
  void renderBlended();
  void renderUi(const RenderFrame& frame, glm::ivec2 size);
  bool fitSceneTarget(glm::ivec2 size);  // the smaller 3D view's framebuffer, made or resized
  void upscaleScene(glm::ivec2 size);

  bool gles_ = false;
  bool software_ = false;
  bool lighter_ = false;
  std::unique_ptr<Font> font_;
  UiMeshBuilder uiBuilder_;
  std::unique_ptr<ShaderProgram> sceneProgram_, shadowProgram_, groundShadowProgram_;
  std::unique_ptr<ShaderProgram> uiProgram_, uiPlainProgram_;  // text and images; plain shapes, no texture
  std::unique_ptr<ShaderProgram> skyPrograms_[4];              // with the sun's glow: +1, with the moon: +2
  std::vector<GpuMesh> meshes_;
  std::vector<unsigned> textures_;  // TextureId n is textures_[n - 1]; 0 where one was deleted
  unsigned instanceBuffer_ = 0;
  std::vector<InstanceData> instanceData_;
  std::vector<Placed> opaque_, blended_;
  std::vector<InstanceBatch> opaqueBatches_, blendedBatches_;
  std::uint32_t shadowCasterCount_ = 0;
  unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  unsigned emptyVao_ = 0;
  unsigned uiVao_ = 0, uiBuffer_ = 0;
  unsigned atlasTexture_ = 0;
  unsigned whiteTexture_ = 0;  // for images whose texture is unknown
  std::uint64_t atlasUploaded_ = ~std::uint64_t{0};
  RenderStats stats_;
  float sceneScale_ = 1;
  std::unique_ptr<ShaderProgram> upscaleProgram_;
  unsigned sceneFramebuffer_ = 0, sceneColour_ = 0, sceneDepth_ = 0;
  glm::ivec2 sceneTargetSize_{0, 0};
};

}  // namespace zd
