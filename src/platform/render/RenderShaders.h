#pragma once
// GLSL sources shared by desktop GL 3.3 and GLES 3.0; ShaderProgram adds the #version line.

namespace zd::shaders {

// The meshes are flat-shaded (one normal a face) and the light is a sun and an ambient term,
// so the lighting is worked out per vertex and is exact per face; each pixel adds only its
// shadow and fog, which is what a software rasteriser can afford at full resolution.
inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_paint;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambientColor;
#ifdef SOFTWARE_TIER
uniform vec2 u_fog;
out vec3 v_lit;
out float v_fog;  // unclamped
#else
uniform mat4 u_lightViewProjection;
uniform float u_shadowNormalOffset;
out vec3 v_worldPosition;
out vec3 v_shaded;  // colour under the ambient light alone
out vec3 v_sunlit;  // what the sun adds where it is not shadowed
out vec4 v_shadowPosition;
#endif
out float v_alpha;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // The cofactor matrix is the normal matrix up to scale, without an inverse per vertex.
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 n = cofactor * a_normal;
  if (dot(m[0], cofactor[0]) < 0.0) n = -n;
  n = normalize(n);
  vec3 color = mix(a_color.rgb, a_paint.rgb, a_paint.a);
  // A colour brighter than white glows: lamps, lit windows, light on the road keep it, unlit.
  bool glows = max(max(a_color.r, a_color.g), a_color.b) > 1.0;
  vec3 shaded = glows ? min(color, vec3(1.0)) : color * u_ambientColor * (0.8 + 0.2 * n.y);  // a hint of sky from above
  vec3 sunlit = glows ? vec3(0.0) : color * u_sunColor * max(dot(n, -u_sunDirection), 0.0);
  v_alpha = a_color.a;
  gl_Position = u_viewProjection * world;
#ifdef SOFTWARE_TIER
  // The shadows are laid on the ground by a pass of their own; fog goes by the view depth,
  // affine in the position, so each pixel only clamps it.
  v_lit = shaded + sunlit;
  v_fog = gl_Position.w * u_fog.x + u_fog.y;
#else
  v_shaded = shaded;
  v_sunlit = sunlit;
  v_worldPosition = world.xyz;
  // Offsetting along the normal keeps lit faces from shadowing themselves.
  v_shadowPosition = u_lightViewProjection * vec4(world.xyz + n * u_shadowNormalOffset, 1.0);
#endif
}
)";

// SOFTWARE_TIER is the lighter shading chosen for a software rasteriser, where every
// instruction a pixel runs shows in the frame time, and a texture lookup most of all: no shadow
// map (the ground's shadows are drawn over it afterwards) and fog by the view depth.
inline constexpr const char* kSceneFragment = R"(
in float v_alpha;
#ifdef SOFTWARE_TIER
in vec3 v_lit;
in float v_fog;
#else
in vec3 v_shaded;
in vec3 v_sunlit;
in vec3 v_worldPosition;
in vec4 v_shadowPosition;
uniform vec3 u_cameraPosition;
uniform vec2 u_fog;  // fog = clamp(distance * x + y, 0, 1)
uniform float u_shadowStrength;
uniform vec2 u_shadowTexel;
uniform sampler2DShadow u_shadowMap;
#endif
uniform vec3 u_fogColor;
layout(location = 0) out vec4 o_color;

#ifdef SOFTWARE_TIER
void main() {
  o_color = vec4(mix(v_lit, u_fogColor, clamp(v_fog, 0.0, 1.0)), v_alpha);
}
#else
float sunVisibility() {
  vec3 p = v_shadowPosition.xyz / v_shadowPosition.w * 0.5 + 0.5;
  if (u_shadowStrength <= 0.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four taps of the hardware 2 x 2 comparison, half a texel apart: a soft 3 x 3 texel filter.
  float lit = 0.0;
  lit += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * u_shadowTexel, p.z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(0.5, -0.5) * u_shadowTexel, p.z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * u_shadowTexel, p.z));
  lit += texture(u_shadowMap, vec3(p.xy + vec2(0.5, 0.5) * u_shadowTexel, p.z));
  lit *= 0.25;
  vec2 edge = min(p.xy, 1.0 - p.xy);
  float fade = smoothstep(0.0, 0.06, min(edge.x, edge.y));
  return mix(1.0, lit, fade * u_shadowStrength);
}

void main() {
  vec3 lit = v_shaded;
  if (v_sunlit.r + v_sunlit.g + v_sunlit.b > 0.0) lit += v_sunlit * sunVisibility();  // faces turned from the sun skip the map
  float fog = clamp(distance(v_worldPosition, u_cameraPosition) * u_fog.x + u_fog.y, 0.0, 1.0);
  o_color = vec4(mix(lit, u_fogColor, fog), v_alpha);
}
#endif
)";

// The lighter tier's shadows: each caster flattened along the sunlight onto the ground's plane
// and drawn there, multiplying what is under it by the ground's shade-to-sunlit ratio. Only the
// faces turned to the sun are kept (their shadow covers the whole outline), the stencil lets each
// pixel darken once where shadows overlap, and the shadows fade out by the shadow distance.
inline constexpr const char* kGroundShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_viewProjection;
uniform vec3 u_sunDirection;  // y below zero
uniform float u_groundHeight;
uniform vec3 u_shade;       // shaded / sunlit on the ground, per channel
uniform vec2 u_shadowFade;  // weight = clamp(x - depth * y, 0, 1)
out vec3 v_factor;
void main() {
  vec3 p = (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0)).xyz;
  p.y = max(p.y, u_groundHeight);  // what is under the ground stays where it is
  p += u_sunDirection * ((u_groundHeight - p.y) / u_sunDirection.y);
  gl_Position = u_viewProjection * vec4(p, 1.0);
  v_factor = mix(vec3(1.0), u_shade, clamp(u_shadowFade.x - gl_Position.w * u_shadowFade.y, 0.0, 1.0));
}
)";

inline constexpr const char* kGroundShadowFragment = R"(
in vec3 v_factor;
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(v_factor, 1.0); }
)";

inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_lightViewProjection;
void main() {
  gl_Position = u_lightViewProjection * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// The sky, drawn at the far plane after the opaque scene so that only the uncovered pixels pay
// for it, and only over its outline (SkyOutline): below that the frame's clear colour is the
// horizon already. The colour depends on the view direction, which is affine across the screen
// (the inverse projection's w is constant at the far plane), so the vertices work it out and each
// pixel only normalises it. GLOW adds the sun's glow and DISC the moon; frames where they stay
// off the screen skip their cost.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 u_inverseRotationProjection;
uniform vec2 u_corners[5];  // the outline, a fan
out vec3 v_direction;
#ifdef DISC
out vec2 v_ndc;
#endif
void main() {
  vec2 ndc = u_corners[gl_VertexID];
  vec4 p = u_inverseRotationProjection * vec4(ndc, 1.0, 1.0);
  v_direction = p.xyz / p.w;
#ifdef DISC
  v_ndc = ndc;
#endif
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 v_direction;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
#ifdef GLOW
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
#endif
#ifdef DISC
in vec2 v_ndc;
uniform vec2 u_discCentre;  // on the screen, in normalised device coordinates
uniform float u_discRadius;  // in NDC heights
uniform float u_aspect;      // width / height
uniform vec3 u_discColor;
#endif
layout(location = 0) out vec4 o_color;
void main() {
  vec3 dir = normalize(v_direction);
  vec3 colour = mix(u_horizonColor, u_skyColor, smoothstep(0.0, 0.45, dir.y));
#ifdef GLOW
  float toSun = dot(dir, -u_sunDirection);
  // A small glow about the sun, about a degree and a half across; squared rather than a power.
  float glow = max(1.0 - (1.0 - toSun) * 150.0, 0.0);
  colour += u_sunColor * (glow * glow);
#endif
#ifdef DISC
  // The moon: round on the screen wherever it stands in the view (a wide lens would stretch a
  // circle of the sky towards the edges), a little darker at its rim, its edge a pixel soft.
  float d = length((v_ndc - u_discCentre) * vec2(u_aspect, 1.0));
  float edge = fwidth(d);
  float inside = 1.0 - smoothstep(u_discRadius - edge, u_discRadius + edge, d);
  float centre = clamp(1.0 - (d * d) / max(u_discRadius * u_discRadius, 1e-8), 0.0, 1.0);
  colour = mix(colour, u_discColor * (0.8 + 0.2 * sqrt(centre)), inside);
#endif
  o_color = vec4(colour, 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec3 a_shape;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec3 v_shape;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_shape = a_shape;
  gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
)";

// PLAIN_SHAPES builds the program for untextured shapes: the same, less the texture lookup.
inline constexpr const char* kUiFragment = R"(
in vec4 v_color;
in vec2 v_local;
in vec3 v_shape;
#ifndef PLAIN_SHAPES
in vec2 v_uv;
uniform sampler2D u_texture;
uniform bool u_coverage;  // a one-channel atlas: white with that channel as alpha
#endif
layout(location = 0) out vec4 o_color;
void main() {
#ifdef PLAIN_SHAPES
  vec4 c = v_color;
#else
  vec4 t = texture(u_texture, v_uv);
  vec4 c = (u_coverage ? vec4(1.0, 1.0, 1.0, t.r) : t) * v_color;
#endif
  float r = v_shape.z;
  if (r > 0.0) {  // rounded rectangle: signed distance, one pixel of smoothing
    vec2 q = abs(v_local) - v_shape.xy + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  o_color = c;
}
)";

// The 3D view drawn smaller, stretched over the screen: one triangle that covers it.
inline constexpr const char* kUpscaleVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  v_uv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
layout(location = 0) out vec4 o_color;
void main() { o_color = vec4(texture(u_scene, v_uv).rgb, 1.0); }
)";

}  // namespace zd::shaders
