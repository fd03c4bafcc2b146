#include "platform/render/Renderer.h"

#include <SDL.h>
#include "platform/render/GlApi.h"
#include "platform/render/GlContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "platform/render/CameraMatrices.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/RenderShaders.h"
#include "platform/render/ShadowFrustum.h"
#include "platform/render/SkyOutline.h"
#include "platform/render/ViewVolume.h"

namespace zd {

namespace {

// These locations are fixed by the layout qualifiers in the scene and shadow vertex shaders, so
// both sides must change together.
constexpr GLuint kInstanceAttrib = 3;  // model columns at 3..6, colour at 7

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

const void* byteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// One float attribute of an interleaved vertex: its shader location, its size and where it sits.
struct FloatAttribute {
  GLuint location;
  GLint components;
  size_t offset;
};

// Points the bound vertex array's attributes into the bound buffer of `stride`-byte vertices.
void setFloatAttributes(GLsizei stride, std::initializer_list<FloatAttribute> attributes) {
  for (const FloatAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride, byteOffset(a.offset));
  }
}

// Largest stretch of the model matrix: a unit sphere's radius after it.
float largestScale(const Mat4& m) {
  return std::sqrt(
      std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// The pixels must be tightly packed, width * height * 4 bytes. The texture stays bound on the
// active unit, and the caller owns the name returned.
GLuint createRgbaTexture(int width, int height, const std::uint8_t* rgba) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Only level 0 is given, and GL's default minifying filter expects mipmaps: without this line
  // the texture would be incomplete and would not sample.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace

bool Renderer::isSoftwareRasterizer(const char* glRenderer) {
  if (!glRenderer) return false;
  // The match is by substring and minds the case, since drivers add versions and other details
  // around the name.
  for (const char* name : {"llvmpipe", "softpipe", "SWR", "Software Rasterizer", "SwiftShader"})
    if (std::strstr(glRenderer, name)) return true;
  return false;
}

std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options, std::string& error) {
  if (!SDL_GL_GetCurrentContext()) {
    error = "renderer: no current OpenGL context (open a Window first)";
    return nullptr;
  }
  std::unique_ptr<Renderer> renderer(new Renderer());
  // When init fails halfway, the unique_ptr runs the destructor, which frees the GL objects made
  // so far.
  if (!renderer->init(options, error)) return nullptr;
  return renderer;
}

bool Renderer::init(const RendererOptions& options, std::string& error) {
  gles_ = !GlContext::isDesktopGl();
  int version = GlContext::version();
  if (version < (gles_ ? 30 : 33)) {
    error = "renderer: needs OpenGL 3.3 or GLES 3.0, the context has " + std::string(gles_ ? "GLES " : "GL ") +
            std::to_string(version / 10) + "." + std::to_string(version % 10);
    return false;
  }

  font_ = options.fontPath.empty() ? Font::loadDefault(error) : Font::load(options.fontPath, error);
  if (!font_) return false;

  software_ = isSoftwareRasterizer(GlContext::renderer().c_str());
  lighter_ = software_ && options.lighterOnSoftware;
  const std::string tier = lighter_ ? "#define SOFTWARE_TIER\n" : "";
  const std::string sceneVertex = tier + shaders::kSceneVertex, sceneFragment = tier + shaders::kSceneFragment;
  sceneProgram_ = ShaderProgram::build("scene", sceneVertex.c_str(), sceneFragment.c_str(), gles_, error);
  if (!sceneProgram_) return false;
  if (lighter_) {
    groundShadowProgram_ =
        ShaderProgram::build("ground shadow", shaders::kGroundShadowVertex, shaders::kGroundShadowFragment, gles_, error);
    if (!groundShadowProgram_) return false;
  } else {
    shadowProgram_ = ShaderProgram::build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles_, error);
    if (!shadowProgram_) return false;
  }
  for (int k = 0; k < 4; ++k) {
    const std::string defines = std::string(k & 1 ? "#define GLOW\n" : "") + (k & 2 ? "#define DISC\n" : "");
    const std::string vertex = defines + shaders::kSkyVertex, fragment = defines + shaders::kSkyFragment;
    skyPrograms_[k] = ShaderProgram::build("sky", vertex.c_str(), fragment.c_str(), gles_, error);
    if (!skyPrograms_[k]) return false;
  }
  uiProgram_ = ShaderProgram::build("ui", shaders::kUiVertex, shaders::kUiFragment, gles_, error);
  if (!uiProgram_) return false;
  const std::string plainFragment = std::string("#define PLAIN_SHAPES\n") + shaders::kUiFragment;
  uiPlainProgram_ = ShaderProgram::build("ui plain", shaders::kUiVertex, plainFragment.c_str(), gles_, error);
  if (!uiPlainProgram_) return false;
  upscaleProgram_ = ShaderProgram::build("upscale", shaders::kUpscaleVertex, shaders::kUpscaleFragment, gles_, error);
  if (!upscaleProgram_) return false;

  glGenBuffers(1, &instanceBuffer_);
  for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(MeshKind::Count); ++k)
    addMesh(MeshFactory::build(static_cast<MeshKind>(k)));

  // Shadow map: a depth texture compared in hardware, so each tap is already a 2 x 2 filter.
  if (!lighter_ && !createShadowMap(std::clamp(options.shadowMapSize, 256, 8192), error)) return false;

  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiBuffer_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  setFloatAttributes(sizeof(UiVertex), {{0, 2, offsetof(UiVertex, position)},
                                        {1, 2, offsetof(UiVertex, uv)},
                                        {2, 4, offsetof(UiVertex, color)},
                                        {3, 2, offsetof(UiVertex, local)},
                                        {4, 3, offsetof(UiVertex, shape)}});
  glBindVertexArray(0);

  // The atlas is one channel, read by the UI shader as (1, 1, 1, coverage): WebGL2 has no
  // texture swizzle.
  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture_ = createRgbaTexture(1, 1, white);

  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    error = "renderer: OpenGL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

bool Renderer::createShadowMap(int size, std::string& error) {
  shadowSize_ = size;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "renderer: the shadow framebuffer is incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

Renderer::~Renderer() {
  for (const GpuMesh& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
  if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteBuffers(1, &uiBuffer_);
  glDeleteTextures(1, &atlasTexture_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteFramebuffers(1, &sceneFramebuffer_);
  glDeleteTextures(1, &sceneColour_);
  glDeleteRenderbuffers(1, &sceneDepth_);
}

void Renderer::setSceneScale(float scale) { sceneScale_ = std::clamp(scale, 0.25f, 1.0f); }

bool Renderer::fitSceneTarget(glm::ivec2 size) {
  if (sceneFramebuffer_ && size == sceneTargetSize_) return true;
  if (!sceneFramebuffer_) {
    glGenFramebuffers(1, &sceneFramebuffer_);
    glGenTextures(1, &sceneColour_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);  // the lighter tier's shadows use the stencil
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  sceneTargetSize_ = size;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Renderer::upscaleScene(glm::ivec2 size) {
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  upscaleProgram_->use();
  upscaleProgram_->set("u_scene", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColour_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

MeshId Renderer::addMesh(const MeshData& mesh) {
  GpuMesh gpu;
  gpu.indexCount = static_cast<int>(mesh.indices.size());
  for (const MeshVertex& v : mesh.vertices) gpu.radius = std::max(gpu.radius, glm::length(v.position));
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vertexBuffer);
  glGenBuffers(1, &gpu.indexBuffer);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  setFloatAttributes(
      sizeof(MeshVertex),
      {{0, 3, offsetof(MeshVertex, position)}, {1, 3, offsetof(MeshVertex, normal)}, {2, 4, offsetof(MeshVertex, paint)}});
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  for (GLuint a = kInstanceAttrib; a < kInstanceAttrib + 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  meshes_.push_back(gpu);
  return MeshId(static_cast<std::uint32_t>(meshes_.size() - 1));
}

// An id is the slot's index plus one, which keeps 0 free to mean the plain white default. Freed
// slots are filled first: after id 1 of three is deleted, the next texture gets id 1 again.
// Holders must therefore drop an id once it is deleted.
TextureId Renderer::addTexture(int width, int height, const std::uint8_t* rgba) {
  const unsigned texture = createRgbaTexture(width, height, rgba);
  for (size_t i = 0; i < textures_.size(); ++i)
    if (textures_[i] == 0) {
      textures_[i] = texture;
      return TextureId{static_cast<std::uint32_t>(i + 1)};
    }
  textures_.push_back(texture);
  return TextureId{static_cast<std::uint32_t>(textures_.size())};
}

void Renderer::deleteTexture(TextureId id) {
  // The default id, ids out of range and ids already freed are ignored. The slot is emptied rather
  // than erased, as erasing would shift the ids of the textures after it.
  if (id.value == 0 || id.value > textures_.size() || textures_[id.value - 1] == 0) return;
  glDeleteTextures(1, &textures_[id.value - 1]);
  textures_[id.value - 1] = 0;
}

std::size_t Renderer::liveTextureCount() const {
  // The font atlas and the white texture are kept outside textures_ and do not count.
  return static_cast<std::size_t>(std::count_if(textures_.begin(), textures_.end(), [](unsigned t) { return t != 0; }));
}

void Renderer::uploadInstances(const RenderFrame& frame, const Mat4& viewProjection, const Mat4* lightViewProjection,
                               bool groundShadows) {
  // What the GPU would clip away is left out here, before it costs a vertex: outside the view,
  // or wholly beyond the fog, where it would show in the fog's colour over the horizon's own.
  const ViewVolume view(viewProjection);
  const std::optional<ViewVolume> light = lightViewProjection ? std::optional<ViewVolume>(*lightViewProjection) : std::nullopt;
  const Vec3 eye = frame.camera.position;
  const float fogEnd = std::max(frame.lighting.fogStart, frame.lighting.fogEnd);
  const float seenWithin = std::min(frame.camera.farPlane, fogEnd);
  const Vec3 forward = glm::normalize(frame.camera.rotation) * kForward;
  // The lighter tier's shadows are gone by the shadow distance in view depth: a caster farther
  // than that, with the longest shadow its height could throw, shades nothing.
  const Vec3 sun = groundShadowSun(frame.lighting);
  const float shadowReach = std::sqrt(sun.x * sun.x + sun.z * sun.z) / -sun.y;
  const float castsWithin = frame.lighting.shadowDistance;
  opaque_.clear();
  blended_.clear();
  stats_.culled = 0;
  for (const MeshInstance& inst : frame.instances) {
    if (inst.mesh.value >= meshes_.size() || inst.color.a <= 0) {
      ++stats_.culled;
      continue;
    }
    const Vec3 centre(inst.model[3]);
    const float radius = meshes_[inst.mesh.value].radius * largestScale(inst.model);
    const bool seen = view.touchesSphere(centre, radius) && glm::distance(centre, eye) - radius <= seenWithin;
    stats_.culled += !seen;
    if (inst.color.a < 1) {
      if (seen) blended_.push_back({&inst, Pass::SeenOnly});
      continue;
    }
    // A plane is the ground, seen from above only: there is nothing under it to shadow, and
    // drawn into the shadow map it would cover all of it.
    bool casts = (light || groundShadows) && inst.castsShadow && inst.mesh != MeshId(MeshKind::Plane);
    if (casts && light) casts = light->touchesSphere(centre, radius);
    if (casts && groundShadows) {
      // A sphere that holds the caster and its shadow on the ground must touch the view.
      const float above = std::max(centre.y - kGroundShadowHeight, 0.0f);
      const Vec3 onGround = centre + sun * (above / -sun.y);
      casts = view.touchesSphere((centre + onGround) * 0.5f, 0.5f * above / -sun.y + radius / -sun.y) &&
              glm::dot(centre - eye, forward) - radius - std::max(centre.y + radius, 0.0f) * shadowReach < castsWithin;
    }
    if (seen || casts) opaque_.push_back({&inst, seen ? (casts ? Pass::Both : Pass::SeenOnly) : Pass::ShadowOnly});
  }
  // Opaque: grouped by mesh, each group in pass order.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const Placed& a, const Placed& b) {
    if (a.instance->mesh.value != b.instance->mesh.value) return a.instance->mesh.value < b.instance->mesh.value;
    return a.pass < b.pass;
  });
  // Blended: far to near, so what is behind shows through.
  auto depth = [&](const Placed& p) { return glm::dot(Vec3(p.instance->model[3]) - eye, forward); };
  std::stable_sort(blended_.begin(), blended_.end(), [&](const Placed& a, const Placed& b) { return depth(a) > depth(b); });

  instanceData_.clear();
  opaqueBatches_.clear();
  blendedBatches_.clear();
  shadowCasterCount_ = 0;
  auto append = [&](const std::vector<Placed>& list, std::vector<InstanceBatch>& batches) {
    for (const Placed& p : list) {
      const MeshInstance& inst = *p.instance;
      auto index = static_cast<std::uint32_t>(instanceData_.size());
      instanceData_.push_back({inst.model, Vec4(inst.color.r, inst.color.g, inst.color.b, inst.color.a)});
      if (batches.empty() || batches.back().mesh != inst.mesh.value) batches.push_back({inst.mesh.value, index});
      InstanceBatch& b = batches.back();
      switch (p.pass) {
        case Pass::ShadowOnly: ++b.shadowOnly, ++shadowCasterCount_; break;
        case Pass::Both: ++b.both, ++shadowCasterCount_; break;
        case Pass::SeenOnly: ++b.seenOnly; break;
      }
    }
  };
  append(opaque_, opaqueBatches_);
  append(blended_, blendedBatches_);

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A fresh store each frame, filled in the same call: the driver need not wait for the previous
  // frame's draws, and WebGL need not zero a store that is written over at once.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(InstanceData)), instanceData_.data(),
               GL_STREAM_DRAW);
}

void Renderer::drawInstances(std::uint32_t meshId, std::uint32_t first, std::uint32_t count) {
  if (count == 0) return;
  GpuMesh& mesh = meshes_[meshId];
  glBindVertexArray(mesh.vao);
  // The mesh's vertex array keeps its instance attributes: they are pointed again only when its
  // run starts elsewhere in the buffer (in a browser each call is checked and passed on).
  if (first != mesh.instanceFirst) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = first * sizeof(InstanceData);
    const GLsizei stride = sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(kInstanceAttrib + column, 4, GL_FLOAT, GL_FALSE, stride,
                            byteOffset(base + offsetof(InstanceData, model) + column * sizeof(Vec4)));
    glVertexAttribPointer(kInstanceAttrib + 4, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(base + offsetof(InstanceData, color)));
    mesh.instanceFirst = first;
  }
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  stats_.triangles += mesh.indexCount / 3 * static_cast<int>(count);
}

void Renderer::renderShadowMap(const RenderFrame&, const Mat4& lightViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  // glClear obeys the depth mask: with writes off, the map would keep its old depths.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // thin shapes such as the plane cast from both sides
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths a little away from the light, more on steep faces, so that lit
  // surfaces do not shade themselves through rounding.
  glPolygonOffset(1.5f, 2.0f);
  shadowProgram_->use();
  shadowProgram_->set("u_lightViewProjection", lightViewProjection);
  // Takes the front of each batch, which holds the casters. The framebuffer and viewport stay on
  // the shadow map; render sets its own again afterwards.
  for (const InstanceBatch& b : opaqueBatches_) drawInstances(b.mesh, b.first, b.shadowOnly + b.both);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Gives a unit direction that points down by at least kLowestSun, because the ground shadows
// divide by its y: a level sun would throw them without end. A zero direction counts as straight
// down.
Vec3 Renderer::groundShadowSun(const RenderLighting& light) {
  const Vec3 sun = glm::length(light.sunDirection) > 1e-6f ? glm::normalize(light.sunDirection) : Vec3(0, -1, 0);
  if (sun.y <= -kLowestSun) return sun;
  // A sun that is too low or comes from below keeps its compass heading and is only tilted. Its
  // level part gets length sqrt(1 - k * k) and its y gets -k, so the length is still 1. Straight
  // up has no heading and becomes straight down.
  const float across = std::hypot(sun.x, sun.z);
  if (across < 1e-6f) return {0, -1, 0};
  return Vec3(sun.x / across, 0, sun.z / across) * std::sqrt(1 - kLowestSun * kLowestSun) + Vec3(0, -kLowestSun, 0);
}

Vec3 Renderer::groundShade(const RenderLighting& light) {
  // On ground that faces up the scene shader gives ambient * colour, plus sun * cos * colour
  // where the sun reaches: their ratio does not depend on the ground's own colour.
  const Vec3 ambient = rgb(light.ambientColor);
  // For ground facing up, the cosine is just the sun's -y. The default lighting gives about 0.52 +
  // 0.62 * 0.85 = 1.05 in red, so shade is 0.52 / 1.05, about half. A sun below the horizon adds
  // nothing, and a ratio of 1 leaves the ground unchanged.
  const Vec3 sunlit = ambient + rgb(light.sunColor) * std::max(-glm::normalize(light.sunDirection).y, 0.0f);
  return glm::clamp(ambient / glm::max(sunlit, Vec3(1e-4f)), Vec3(0), Vec3(1));
}

void Renderer::renderGroundShadows(const RenderFrame& frame, const Mat4& viewProjection) {
  const RenderLighting& light = frame.lighting;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // A caster's faces turned to the sun reach the ground front-facing, as its top does.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_BLEND);
  // The result is the colour already there times the shader's factor, while the target's alpha is
  // kept.
  glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
  glEnable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
  // A pixel passes while its stencil is 0 and is then raised to 1, so a second shadow over it
  // fails. Fragments hidden by depth leave the stencil alone. This relies on render clearing the
  // stencil each frame.
  glStencilFunc(GL_EQUAL, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  groundShadowProgram_->use();
  groundShadowProgram_->set("u_viewProjection", viewProjection);
  groundShadowProgram_->set("u_sunDirection", groundShadowSun(light));
  groundShadowProgram_->set("u_groundHeight", kGroundShadowHeight);
  groundShadowProgram_->set("u_shade", groundShade(light));
  const float fadeWidth = 0.2f * std::max(light.shadowDistance, 1.0f);  // full out to 80 % of the distance
  // The weight is x - depth * y. For a distance of 50 the fade is 10 wide, giving x = 5 and y =
  // 0.1: full at depth 40, half at 45 and gone at 50.
  groundShadowProgram_->set("u_shadowFade", Vec2(light.shadowDistance / fadeWidth, 1 / fadeWidth));
  for (const InstanceBatch& b : opaqueBatches_) drawInstances(b.mesh, b.first, b.shadowOnly + b.both);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_BLEND);
  // The usual depth state is put back because renderBlended sets no depth function itself, and
  // renderSky may return before it sets one.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void Renderer::renderSky(const RenderFrame& frame, const Mat4& projection, glm::ivec2 size) {
  const RenderLighting& light = frame.lighting;
  // Without the camera's translation the sky stays infinitely far: turning moves it, walking does
  // not.
  Mat4 rotationOnlyView = glm::mat4_cast(glm::inverse(glm::normalize(frame.camera.rotation)));
  const Mat4 toFarPlane = glm::inverse(projection * rotationOnlyView);
  const Vec3 sunDirection = glm::normalize(light.sunDirection);
  // The glow reaches where toSun > 1 - 1/150; a little more for rounding.
  const float glowSize = std::acos(1.0f - 1.0f / 150) + 0.002f;
  const bool withGlow = glm::length(rgb(light.sunColor)) > 0 && SkyOutline::coneOnScreen(toFarPlane, -sunDirection, glowSize);
  // Without a glow the sky needs drawing only down to the horizon, y = 0. The glow and the disc
  // may each lower that limit, as they can show below it.
  float floorY = withGlow ? SkyOutline::glowFloor(toFarPlane, -sunDirection, glowSize) : 0.0f;

  // The disc's centre and radius on the screen; none when it stands behind the camera.
  const float disc = std::clamp(light.discRadius, 0.0f, 30.0f);
  const Vec3 way = glm::length(light.discDirection) > 1e-6f ? glm::normalize(light.discDirection) : -sunDirection;
  // A w of 0 makes this a direction, not a point. A clip w that is not above zero afterwards means
  // it lies behind the camera, where dividing by w would mirror it onto the screen.
  const Vec4 clip = projection * rotationOnlyView * Vec4(way, 0);
  // The projection scales x by the vertical factor over the aspect, so the quotient gives the
  // aspect back.
  const float aspect = projection[1][1] / projection[0][0];
  const Vec2 discCentre = clip.w > 1e-4f ? Vec2(clip) / clip.w : Vec2(0);
  // Turns the angle into half-screen heights: for a vertical factor of 1.732 a 2 degree disc gets
  // 0.035 * 1.732, about 0.06.
  const float discRadius = std::tan(glm::radians(disc)) * projection[1][1];
  // Its soft edge reaches fwidth beyond the radius: under two pixels; four for a margin.
  const Vec2 discReach = Vec2(1 / aspect, 1) * (discRadius + 8.0f / static_cast<float>(std::max(size.y, 1)));
  bool withDisc = disc > 0 && clip.w > 1e-4f && SkyOutline::overlapsScreen(discCentre - discReach, discCentre + discReach);
  if (withDisc) floorY = std::min(floorY, SkyOutline::boxFloor(toFarPlane, discCentre - discReach, discCentre + discReach));
  const SkyOutline outline = SkyOutline::clip(toFarPlane, floorY);
  // Leaving early is correct because render cleared the target to the fog colour, which is also
  // the horizon's.
  if (outline.count() == 0) return;  // all horizon

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // only where nothing was drawn: the depth is still the cleared far plane
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  ShaderProgram& program = *skyPrograms_[(withGlow ? 1 : 0) + (withDisc ? 2 : 0)];
  program.use();
  program.set("u_corners", outline.corners(), outline.count());
  program.set("u_inverseRotationProjection", toFarPlane);
  program.set("u_skyColor", rgb(light.skyColor));
  program.set("u_horizonColor", rgb(light.fogColor));
  if (withGlow) {
    program.set("u_sunDirection", sunDirection);
    program.set("u_sunColor", rgb(light.sunColor));
  }
  if (withDisc) {
    program.set("u_discCentre", discCentre);
    program.set("u_discRadius", discRadius);
    program.set("u_aspect", aspect);
    program.set("u_discColor", rgb(light.discColor));
  }
  glBindVertexArray(emptyVao_);
  // The outline's corners form a fan with no vertex buffer; the shader's u_corners array holds
  // five at most.
  glDrawArrays(GL_TRIANGLE_FAN, 0, outline.count());
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

void Renderer::renderOpaque(const RenderFrame& frame, const Mat4& viewProjection, const Mat4& lightViewProjection,
                            float shadowTexelWorld) {
  const RenderLighting& light = frame.lighting;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Outward faces wind counter-clockwise about their normal; in this left-handed world the
  // projection keeps +X on the right, so they reach the screen clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  sceneProgram_->use();
  sceneProgram_->set("u_viewProjection", viewProjection);
  sceneProgram_->set("u_sunDirection", glm::normalize(light.sunDirection));
  sceneProgram_->set("u_sunColor", rgb(light.sunColor));
  sceneProgram_->set("u_ambientColor", rgb(light.ambientColor));
  sceneProgram_->set("u_fogColor", rgb(light.fogColor));
  const float fogScale = 1 / std::max(light.fogEnd - light.fogStart, 0.001f);
  sceneProgram_->set("u_fog", Vec2(fogScale, -light.fogStart * fogScale));
  if (!lighter_) {  // the lighter tier has no shadow map, and its fog goes by view depth
    sceneProgram_->set("u_cameraPosition", frame.camera.position);
    sceneProgram_->set("u_lightViewProjection", lightViewProjection);
    sceneProgram_->set("u_shadowNormalOffset", shadowTexelWorld * 1.5f);
    sceneProgram_->set("u_shadowStrength", light.shadows && shadowCasterCount_ > 0 ? 1.0f : 0.0f);
    sceneProgram_->set("u_shadowTexel", Vec2(1.0f / static_cast<float>(shadowSize_)));
    sceneProgram_->set("u_shadowMap", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  }

  for (const InstanceBatch& b : opaqueBatches_) drawInstances(b.mesh, b.first + b.shadowOnly, b.both + b.seenOnly);
}

// Must follow renderOpaque in the same frame: the scene program keeps the uniforms set there, and
// the culled side and winding also carry over.
void Renderer::renderBlended() {
  if (blendedBatches_.empty()) return;
  sceneProgram_->use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is tested but not written, so solid things still hide these instances while they do not
  // hide one another.
  glDepthMask(GL_FALSE);
  for (const InstanceBatch& b : blendedBatches_) drawInstances(b.mesh, b.first, b.seenOnly);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::renderUi(const RenderFrame& frame, glm::ivec2 size) {
  uiBuilder_.build(frame.ui, *font_);
  const auto& vertices = uiBuilder_.vertices();
  if (vertices.empty()) return;

  glActiveTexture(GL_TEXTURE0);
  if (font_->atlasVersion() != atlasUploaded_) {
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE, font_->atlasPixels());
    atlasUploaded_ = font_->atlasVersion();
  }

  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  uiPlainProgram_->use();
  uiPlainProgram_->set("u_screenSize", Vec2(size));
  uiProgram_->use();
  uiProgram_->set("u_screenSize", Vec2(size));
  uiProgram_->set("u_texture", 0);
  const ShaderProgram* inUse = uiProgram_.get();
  for (const UiBatch& batch : uiBuilder_.batches()) {
    ShaderProgram& program = batch.kind == UiBatchKind::Plain ? *uiPlainProgram_ : *uiProgram_;
    if (&program != inUse) {
      program.use();
      inUse = &program;
    }
    if (batch.kind != UiBatchKind::Plain) {
      const std::uint32_t id = batch.texture.value;
      GLuint texture = whiteTexture_;  // an image whose texture was freed
      if (batch.kind == UiBatchKind::Text)
        texture = atlasTexture_;
      else if (id > 0 && id <= textures_.size() && textures_[id - 1] != 0)
        texture = textures_[id - 1];
      glBindTexture(GL_TEXTURE_2D, texture);
      uiProgram_->set("u_coverage", batch.kind == UiBatchKind::Text ? 1 : 0);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex), static_cast<GLsizei>(batch.vertexCount));
    ++stats_.drawCalls;
  }
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::render(const RenderFrame& frame, glm::ivec2 size) {
  stats_ = {};
  if (size.x <= 0 || size.y <= 0) return;
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);

  float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  CameraMatrices camera = CameraMatrices::of(frame.camera, aspect);
  const RenderLighting& light = frame.lighting;
  // The full look casts through a shadow map; the lighter tier lays shadows on the ground.
  const bool shadowMap = light.shadows && !lighter_;
  const bool groundShadows = light.shadows && lighter_;
  ShadowFrustum shadow;
  if (shadowMap) shadow = ShadowFrustum::fit(frame.camera, aspect, light.sunDirection, light.shadowDistance, shadowSize_);
  uploadInstances(frame, camera.viewProjection, shadowMap ? &shadow.viewProjection : nullptr, groundShadows);
  for (const InstanceBatch& b : opaqueBatches_) stats_.instances += static_cast<int>(b.both + b.seenOnly);
  for (const InstanceBatch& b : blendedBatches_) stats_.instances += static_cast<int>(b.seenOnly);
  stats_.shadowCasters = light.shadows ? static_cast<int>(shadowCasterCount_) : 0;

  if (shadowMap && shadowCasterCount_ > 0) renderShadowMap(frame, shadow.viewProjection);

  // A smaller 3D view, when asked for, then stretched under the full-resolution UI.
  const glm::ivec2 sceneSize = glm::max(glm::ivec2(glm::round(Vec2(size) * sceneScale_)), glm::ivec2(1));
  const bool scaled = sceneSize != size && fitSceneTarget(sceneSize);
  glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFramebuffer_ : static_cast<GLuint>(target));
  glViewport(0, 0, scaled ? sceneSize.x : size.x, scaled ? sceneSize.y : size.y);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  // The horizon's colour: the sky is drawn only where it differs from it.
  glClearColor(light.fogColor.r, light.fogColor.g, light.fogColor.b, 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  renderOpaque(frame, camera.viewProjection, shadow.viewProjection, shadow.texelWorldSize);
  if (groundShadows && shadowCasterCount_ > 0) renderGroundShadows(frame, camera.viewProjection);
  renderSky(frame, camera.projection, scaled ? sceneSize : size);
  renderBlended();  // over the sky too
  if (scaled) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    upscaleScene(size);
  }
  renderUi(frame, size);
}

TextureId Renderer::drawPortrait(const PortraitRequest& request) {
  // Drawn at twice the size and averaged down: an offscreen target has no multisampling.
  constexpr int kSuper = 2;
  const glm::ivec2 size{request.width * kSuper, request.height * kSuper};
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0, colour = 0, depth = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(1, &colour);
  glBindRenderbuffer(GL_RENDERBUFFER, colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);  // the lighter tier's shadows use the stencil
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  PixelImage big;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    RenderFrame frame;
    frame.camera = request.camera;
    frame.lighting = request.lighting;
    frame.instances = request.instances;
    const RenderStats kept = stats_;
    const float keptScale = std::exchange(sceneScale_, 1.0f);  // a portrait is small and drawn once
    render(frame, size);
    sceneScale_ = keptScale;
    stats_ = kept;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    big = readPixels(size);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteRenderbuffers(1, &colour);
  glDeleteRenderbuffers(1, &depth);
  glDeleteFramebuffers(1, &framebuffer);
  if (big.pixels.empty()) return TextureId{};

  std::vector<std::uint8_t> small(static_cast<size_t>(request.width) * request.height * 4);
  for (int y = 0; y < request.height; ++y)
    for (int x = 0; x < request.width; ++x)
      for (int k = 0; k < 4; ++k) {
        int sum = 0;
        for (int dy = 0; dy < kSuper; ++dy)
          for (int dx = 0; dx < kSuper; ++dx)
            sum += big.pixels[(static_cast<size_t>(y * kSuper + dy) * size.x + x * kSuper + dx) * 4 + k];
        small[(static_cast<size_t>(y) * request.width + x) * 4 + k] = static_cast<std::uint8_t>(sum / (kSuper * kSuper));
      }
  return addTexture(request.width, request.height, small.data());
}

// Reads from the framebuffer bound for reading, which the caller must have set, and waits for the
// GPU to finish drawing. An empty size gives an empty image.
PixelImage Renderer::readPixels(glm::ivec2 size) const {
  PixelImage image;
  if (size.x <= 0 || size.y <= 0) return image;
  image.width = size.x;
  image.height = size.y;
  const size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(size.y));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  // GL returns the bottom row first and PixelImage holds the top row first: of three rows, output
  // row 0 comes from row 2.
  for (int y = 0; y < size.y; ++y)
    std::copy_n(bottomUp.data() + row * static_cast<size_t>(size.y - 1 - y), row,
                image.pixels.data() + row * static_cast<size_t>(y));
  // Alpha is made opaque whatever the target held, so that nothing shows through a picture when it
  // is saved or used as a texture.
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

}  // namespace zd
