#include "engine/render/gl/gl_shaders.h"

#include <stdexcept>

namespace eng::gl {

namespace {

// UI quads, batched: each vertex carries its colour and how its fragment is made (a_style: x the
// mode, y the fill method, z the fill amount). Mode 0 draws the bound picture times the colour
// (a plain rectangle binds a white texel); the ui_fill program keeps only the part the fill
// selects by the same rules as eng::fill_covers, measured from the rectangle's bottom-left
// corner; mode 1 draws glyph
// coverage from the red channel in the colour. Texture rows run from the top, as pictures do.
constexpr std::string_view kUiVertex = R"(
in vec2 a_position;
in vec2 a_uv;
in vec4 a_colour;
in vec3 a_style;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_style;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_style = a_style;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kUiFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_style;
uniform sampler2D u_texture;
out vec4 frag_colour;
void main() {
  vec4 picture = texture(u_texture, v_uv);
  frag_colour = v_colour * (v_style.x > 0.5 ? vec4(1.0, 1.0, 1.0, picture.r) : picture);
}
)";

// The same for pictures drawn in part (a bar, a radial timer): a program of its own, since a
// software rasteriser would otherwise pay for the fill's arithmetic on every pixel of the UI.
constexpr std::string_view kUiFillFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_style;
uniform sampler2D u_texture;
out vec4 frag_colour;
void main() {
  float amount = v_style.z;
  if (amount < 1.0) {
    if (amount <= 0.0) discard;
    vec2 at = vec2(v_uv.x, 1.0 - v_uv.y);
    bool covered;
    if (v_style.y < 0.5) {
      covered = at.x <= amount;
    } else if (v_style.y < 1.5) {
      covered = at.y <= amount;
    } else {
      float turn = atan(at.x - 0.5, at.y - 0.5) / 6.28318531;
      if (turn < 0.0) turn += 1.0;
      covered = turn <= amount;
    }
    if (!covered) discard;
  }
  frag_colour = texture(u_texture, v_uv) * v_colour;
}
)";

// The world's meshes, instanced: a unit shape placed by the instance's model matrix. Texture
// coordinates come from the unit shape's position stretched by the instance's scale, projected
// along the face's main axis, so a texture keeps its size in metres on a long wall and a small
// box alike. SKINNED programs move each vertex by up to four bones (from u_bones).
// The sun and the hemisphere ambient depend on the normal alone, which is constant across a flat
// face, so they are lit here per vertex; a software rasteriser pays for every fragment operation.
// The light-space position carries the shadow bias, deeper on faces turned away from the sun.
constexpr std::string_view kMeshVertex = R"(
precision highp float;
in vec3 a_position;
in vec3 a_normal;
in vec4 a_model0;
in vec4 a_model1;
in vec4 a_model2;
in vec4 a_model3;
in vec4 a_colour;
in vec3 a_scale;
in vec2 a_uv;
in vec4 a_joints;
in vec4 a_weights;
uniform mat4 u_view_projection;
uniform mat4 u_light_matrix;
uniform float u_shadow_texel;
uniform float u_metres_per_repeat;
uniform int u_mesh_uv;
#ifdef SKINNED
uniform mat4 u_bones[48];
#endif
uniform vec4 u_tint;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_colour;
uniform vec3 u_sky_colour;
uniform vec3 u_ground_colour;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_ambient;
out vec3 v_sun;
#if SHADOW_TAPS > 0
out vec3 v_light_space;
#endif
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 local = vec4(a_position, 1.0);
  vec3 normal = a_normal;
#ifdef SKINNED
  mat4 skin = a_weights.x * u_bones[int(a_joints.x)] + a_weights.y * u_bones[int(a_joints.y)] +
              a_weights.z * u_bones[int(a_joints.z)] + a_weights.w * u_bones[int(a_joints.w)];
  local = skin * local;
  normal = mat3(skin) * normal;
#endif
  vec4 world = model * local;
  v_world = world.xyz;
  // The inverse transpose of rotation times scale is rotation times inverse scale.
  vec3 n = normalize(mat3(model) * (normal / (a_scale * a_scale)));
  v_normal = n;
  if (u_mesh_uv == 1) {
    v_uv = a_uv;
  } else {
    vec3 axis = abs(a_normal);
    vec3 stretched = a_position * a_scale;
    vec2 metres = axis.x > max(axis.y, axis.z) ? stretched.zy : (axis.y > axis.z ? stretched.xz : stretched.xy);
    v_uv = metres / u_metres_per_repeat;
  }
  v_colour = a_colour * u_tint;
  float facing = dot(n, u_sun_direction);
  v_ambient = mix(u_ground_colour, u_sky_colour, 0.5 + 0.5 * n.y);
  v_sun = u_sun_colour * max(facing, 0.0);
#if SHADOW_TAPS > 0
  vec4 light_space = u_light_matrix * world;
  v_light_space = light_space.xyz * 0.5 + 0.5;
  v_light_space.z -= u_shadow_texel * (1.5 + 3.0 * (1.0 - clamp(facing, 0.0, 1.0)));
#endif
  gl_Position = u_view_projection * world;
}
)";

// Texture times the light: the sun (through its shadow map in SHADOW_TAPS programs: one filtered
// tap, or four for softer edges), the ambient, a few short point lights (muzzle flashes,
// explosions: brightest on faces turned to them); then fog towards the theme's fog colour. Each
// program does only what it needs: a software rasteriser runs both sides of every branch whose
// condition differs between pixels. The point lights are written out one by one, each under a
// test of the light count (the same for every pixel, so skipped whole when false), and read
// their uniforms at fixed indices: a loop's index into a uniform array costs a software
// rasteriser a gather for every pixel. A light's w is the reciprocal of its reach.
constexpr std::string_view kMeshFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_ambient;
in vec3 v_sun;
#if SHADOW_TAPS > 0
in vec3 v_light_space;
uniform mediump sampler2DShadow u_shadow_map;
uniform float u_shadow_texel;
#endif
uniform sampler2D u_albedo;
uniform vec3 u_eye;
uniform vec3 u_fog_colour;
uniform float u_fog_density;
uniform int u_light_count;
uniform vec4 u_lights[4];
uniform vec3 u_light_colours[4];
out vec4 frag_colour;

vec3 point_light(vec4 at, vec3 colour) {
  vec3 to_light = at.xyz - v_world;
  float squared = max(dot(to_light, to_light), 1e-6);
  float inverse_distance = inversesqrt(squared);
  float reach = max(1.0 - squared * inverse_distance * at.w, 0.0);
  float facing = clamp(dot(v_normal, to_light) * inverse_distance * 0.7 + 0.3, 0.0, 1.0);
  return colour * (reach * reach * facing);
}

float sunlit() {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  vec3 p = v_light_space;
#if SHADOW_TAPS == 1
  float lit = texture(u_shadow_map, p);
#else
  float h = 0.5 * u_shadow_texel;
  float lit = 0.25 * (texture(u_shadow_map, vec3(p.x - h, p.y - h, p.z)) +
                      texture(u_shadow_map, vec3(p.x + h, p.y - h, p.z)) +
                      texture(u_shadow_map, vec3(p.x - h, p.y + h, p.z)) +
                      texture(u_shadow_map, vec3(p.x + h, p.y + h, p.z)));
#endif
  // Beyond the map's square the sun shines.
  bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
  return inside ? lit : 1.0;
#endif
}

void main() {
  vec4 albedo = texture(u_albedo, v_uv) * v_colour;
  vec3 light = v_ambient + v_sun * sunlit();
  if (u_light_count > 0) {
    light += point_light(u_lights[0], u_light_colours[0]);
    if (u_light_count > 1) {
      light += point_light(u_lights[1], u_light_colours[1]);
      if (u_light_count > 2) {
        light += point_light(u_lights[2], u_light_colours[2]);
        if (u_light_count > 3) light += point_light(u_lights[3], u_light_colours[3]);
      }
    }
  }
  float fog = clamp(1.0 - exp(-u_fog_density * length(v_world - u_eye)), 0.0, 1.0);
  frag_colour = vec4(mix(albedo.rgb * light, u_fog_colour, fog), albedo.a);
}
)";

// Depth from the sun for the shadow map, instanced like the mesh program (same attribute slots).
constexpr std::string_view kShadowVertex = R"(
precision highp float;
in vec3 a_position;
in vec3 a_normal;
in vec4 a_model0;
in vec4 a_model1;
in vec4 a_model2;
in vec4 a_model3;
in vec4 a_colour;
in vec3 a_scale;
in vec2 a_uv;
in vec4 a_joints;
in vec4 a_weights;
uniform mat4 u_light_matrix;
#ifdef SKINNED
uniform mat4 u_bones[48];
#endif
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 local = vec4(a_position, 1.0);
#ifdef SKINNED
  mat4 skin = a_weights.x * u_bones[int(a_joints.x)] + a_weights.y * u_bones[int(a_joints.y)] +
              a_weights.z * u_bones[int(a_joints.z)] + a_weights.w * u_bones[int(a_joints.w)];
  local = skin * local;
#endif
  gl_Position = u_light_matrix * (model * local);
}
)";

constexpr std::string_view kShadowFragment = R"(
out vec4 frag_colour;
void main() { frag_colour = vec4(1.0); }
)";

// The sky behind everything: one triangle over the screen at the far plane; each pixel's view
// direction picks a gradient from the horizon to the zenith, with a soft sun disc.
constexpr std::string_view kSkyVertex = R"(
precision highp float;
uniform mat4 u_inverse_view_projection;
out vec3 v_direction;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far_point = u_inverse_view_projection * vec4(corner, 1.0, 1.0);
  vec4 near_point = u_inverse_view_projection * vec4(corner, -1.0, 1.0);
  v_direction = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
  // On the far plane: drawn after the opaque world, only where nothing covers it.
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
precision highp float;
in vec3 v_direction;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_fog_colour;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_colour;
out vec4 frag_colour;
void main() {
  vec3 d = normalize(v_direction);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 sky = mix(u_horizon, u_zenith, sqrt(up));
  // Below the horizon the haze of the ground.
  sky = d.y < 0.0 ? mix(u_horizon, u_fog_colour, clamp(-d.y * 4.0, 0.0, 1.0)) : sky;
  // A bright disc with a short soft rim; no powers, which a software rasteriser pays dearly for.
  float sun = smoothstep(0.9965, 0.9992, dot(d, u_sun_direction));
  frag_colour = vec4(sky + u_sun_colour * sun, 1.0);
}
)";

// Sparks, smoke, flashes, tracers and decals: quads built on the CPU, each a soft round spot
// (uv 0..1 across it) or, with uv.x beyond 1, a hard-edged streak. Fogged like the world.
constexpr std::string_view kEffectVertex = R"(
precision highp float;
in vec3 a_position;
in vec2 a_uv;
in vec4 a_colour;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_world;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  v_world = a_position;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

constexpr std::string_view kEffectFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_world;
uniform vec3 u_eye;
uniform vec3 u_fog_colour;
uniform float u_fog_density;
out vec4 frag_colour;
void main() {
  float r = length(v_uv * 2.0 - 1.0);
  float shape = 1.0 - smoothstep(0.35, 1.0, r);
  float fog = clamp(1.0 - exp(-u_fog_density * length(v_world - u_eye)), 0.0, 1.0);
  frag_colour = vec4(mix(v_colour.rgb, u_fog_colour, fog), v_colour.a * shape);
}
)";

}  // namespace

const std::vector<ShaderProgramSource>& shader_programs() {
  static const std::vector<ShaderProgramSource> programs = {
      {"ui", kUiVertex, kUiFragment},
      {"ui_fill", kUiVertex, kUiFillFragment},
      {"mesh", kMeshVertex, kMeshFragment, "#define SHADOW_TAPS 0\n"},
      {"mesh_shadowed", kMeshVertex, kMeshFragment, "#define SHADOW_TAPS 1\n"},
      {"mesh_soft_shadowed", kMeshVertex, kMeshFragment, "#define SHADOW_TAPS 4\n"},
      {"mesh_skinned", kMeshVertex, kMeshFragment, "#define SKINNED 1\n#define SHADOW_TAPS 0\n"},
      {"mesh_skinned_shadowed", kMeshVertex, kMeshFragment, "#define SKINNED 1\n#define SHADOW_TAPS 1\n"},
      {"mesh_skinned_soft_shadowed", kMeshVertex, kMeshFragment, "#define SKINNED 1\n#define SHADOW_TAPS 4\n"},
      {"shadow", kShadowVertex, kShadowFragment},
      {"shadow_skinned", kShadowVertex, kShadowFragment, "#define SKINNED 1\n"},
      {"sky", kSkyVertex, kSkyFragment},
      {"effect", kEffectVertex, kEffectFragment},
  };
  return programs;
}

const ShaderProgramSource& shader_program(std::string_view name) {
  for (const ShaderProgramSource& p : shader_programs()) {
    if (p.name == name) return p;
  }
  throw std::out_of_range("no shader program named " + std::string(name));
}

std::string shader_source(std::string_view body, bool es, std::string_view defines) {
  std::string out = es ? "#version 300 es\nprecision mediump float;\nprecision mediump int;\n" : "#version 330 core\n";
  out += defines;
  out += body;
  return out;
}

}  // namespace eng::gl
