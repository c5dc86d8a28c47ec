#include "engine/render/gl/gl_shaders.h"

#include <stdexcept>

namespace eng::gl {

namespace {

// UI quads, batched: each vertex carries its colour and how its fragment is made (a_style: x the
// mode, y the fill method, z the fill amount). Mode 0 draws the bound picture times the colour
// (a plain rectangle binds a white texel), keeping only the part the fill selects by the same
// rules as eng::fill_covers, measured from the rectangle's bottom-left corner; mode 1 draws glyph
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
  if (v_style.x > 0.5) {
    frag_colour = vec4(v_colour.rgb, v_colour.a * texture(u_texture, v_uv).r);
    return;
  }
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
// box alike. With skinning on, up to four bones move each vertex (from u_bones).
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
uniform float u_metres_per_repeat;
uniform int u_mesh_uv;
uniform int u_skinned;
uniform mat4 u_bones[48];
uniform vec4 u_tint;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;
out vec4 v_light_space;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 local = vec4(a_position, 1.0);
  vec3 normal = a_normal;
  if (u_skinned == 1) {
    mat4 skin = a_weights.x * u_bones[int(a_joints.x)] + a_weights.y * u_bones[int(a_joints.y)] +
                a_weights.z * u_bones[int(a_joints.z)] + a_weights.w * u_bones[int(a_joints.w)];
    local = skin * local;
    normal = mat3(skin) * normal;
  }
  vec4 world = model * local;
  v_world = world.xyz;
  // The inverse transpose of rotation times scale is rotation times inverse scale.
  v_normal = mat3(model) * (normal / (a_scale * a_scale));
  if (u_mesh_uv == 1) {
    v_uv = a_uv;
  } else {
    vec3 axis = abs(a_normal);
    vec3 stretched = a_position * a_scale;
    vec2 metres = axis.x > max(axis.y, axis.z) ? stretched.zy : (axis.y > axis.z ? stretched.xz : stretched.xy);
    v_uv = metres / u_metres_per_repeat;
  }
  v_colour = a_colour * u_tint;
  v_light_space = u_light_matrix * world;
  gl_Position = u_view_projection * world;
}
)";

// Sun (with its shadow map when one is bound), hemisphere ambient between sky and ground, a few
// short point lights (muzzle flashes, explosions), then fog towards the theme's fog colour.
constexpr std::string_view kMeshFragment = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
in vec4 v_light_space;
uniform sampler2D u_albedo;
uniform mediump sampler2DShadow u_shadow_map;
uniform int u_shadows;
uniform float u_shadow_texel;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_colour;
uniform vec3 u_sky_colour;
uniform vec3 u_ground_colour;
uniform vec3 u_eye;
uniform vec3 u_fog_colour;
uniform float u_fog_density;
uniform int u_light_count;
uniform vec4 u_lights[4];
uniform vec3 u_light_colours[4];
uniform float u_emission;
out vec4 frag_colour;

float sunlit(vec3 n) {
  if (u_shadows == 0) return 1.0;
  vec3 p = v_light_space.xyz / v_light_space.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(n, u_sun_direction), 0.0, 1.0);
  float bias = u_shadow_texel * (1.5 + 3.0 * slope);
  float sum = 0.0;
  for (int y = -1; y <= 1; y += 2) {
    for (int x = -1; x <= 1; x += 2) {
      vec2 offset = vec2(float(x), float(y)) * 0.5 * u_shadow_texel;
      sum += texture(u_shadow_map, vec3(p.xy + offset, p.z - bias));
    }
  }
  return sum * 0.25;
}

void main() {
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  vec4 albedo = texture(u_albedo, v_uv) * v_colour;
  float sun = max(dot(n, u_sun_direction), 0.0) * sunlit(n);
  vec3 ambient = mix(u_ground_colour, u_sky_colour, 0.5 + 0.5 * n.y);
  vec3 light = ambient + u_sun_colour * sun;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    vec3 to_light = u_lights[i].xyz - v_world;
    float d = length(to_light);
    float reach = max(1.0 - d / u_lights[i].w, 0.0);
    light += u_light_colours[i] * reach * reach * max(dot(n, to_light / max(d, 1e-3)), 0.0);
  }
  vec3 lit = albedo.rgb * light + albedo.rgb * u_emission;
  float distance = length(v_world - u_eye);
  float fog = 1.0 - exp(-u_fog_density * distance);
  frag_colour = vec4(mix(lit, u_fog_colour, clamp(fog, 0.0, 1.0)), albedo.a);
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
uniform int u_skinned;
uniform mat4 u_bones[48];
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 local = vec4(a_position, 1.0);
  if (u_skinned == 1) {
    mat4 skin = a_weights.x * u_bones[int(a_joints.x)] + a_weights.y * u_bones[int(a_joints.y)] +
                a_weights.z * u_bones[int(a_joints.z)] + a_weights.w * u_bones[int(a_joints.w)];
    local = skin * local;
  }
  gl_Position = u_light_matrix * (model * local);
}
)";

constexpr std::string_view kShadowFragment = R"(
out vec4 frag_colour;
void main() { frag_colour = vec4(1.0); }
)";

// The sky behind everything: one triangle over the screen; each pixel's view direction picks a
// gradient from the horizon to the zenith, with a soft sun disc.
constexpr std::string_view kSkyVertex = R"(
precision highp float;
uniform mat4 u_inverse_view_projection;
out vec3 v_direction;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far_point = u_inverse_view_projection * vec4(corner, 1.0, 1.0);
  vec4 near_point = u_inverse_view_projection * vec4(corner, -1.0, 1.0);
  v_direction = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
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
  vec3 sky = mix(u_horizon, u_zenith, pow(up, 0.6));
  // Below the horizon the haze of the ground.
  sky = d.y < 0.0 ? mix(u_horizon, u_fog_colour, clamp(-d.y * 4.0, 0.0, 1.0)) : sky;
  float sun = pow(max(dot(d, u_sun_direction), 0.0), 400.0);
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
      {"mesh", kMeshVertex, kMeshFragment},
      {"shadow", kShadowVertex, kShadowFragment},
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

std::string shader_source(std::string_view body, bool es) {
  std::string out = es ? "#version 300 es\nprecision mediump float;\nprecision mediump int;\n" : "#version 330 core\n";
  out += body;
  return out;
}

}  // namespace eng::gl
