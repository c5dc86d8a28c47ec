#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/mip_chain.h"
#include "engine/render/font_library.h"
#include "engine/render/frustum.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/scene_view.h"
#include "engine/render/text_layout.h"
#include "engine/render/unit_shapes.h"

namespace eng::gl {

namespace {

// Text textures not drawn for this many frames are freed (labels that change every frame would
// otherwise pile up).
constexpr unsigned kTextureFrames = 120;
// A texture repeats once over this many metres of a wall or floor.
constexpr float kMetresPerRepeat = 2.0f;
// The sun's shadow covers a square this many metres across around the eye.
constexpr float kShadowReach = 70.0f;
// The sun's square moves only once the eye has strayed this many metres from its middle, so that
// the shadows of what stands still can be kept from frame to frame; the square is that much wider
// than the reach, so the eye always has as much shadow around it.
constexpr float kShadowSlack = 3.0f;

// What a shadow caster is and where it stands, as one number: the same number in the next frame
// means it stood still.
std::uint64_t caster_key(const void* what, int shape, const glm::mat4& placement) {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      h ^= bytes[i];
      h *= 1099511628211ull;
    }
  };
  mix(&what, sizeof what);
  mix(&shape, sizeof shape);
  mix(glm::value_ptr(placement), sizeof(glm::mat4));
  return h;
}

enum Attribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kModel0 = 2,  // to kModel0 + 3
  kColour = 6,
  kScale = 7,
  kUv = 8,
  kJoints = 9,
  kWeights = 10,
};

using Attributes = std::vector<const char*>;
const Attributes kMeshAttributes = {"a_position", "a_normal", "a_model0", "a_model1", "a_model2", "a_model3",
                                    "a_colour",   "a_scale",  "a_uv",     "a_joints", "a_weights"};
const Attributes kUiAttributes = {"a_position", "a_uv", "a_colour", "a_style"};
const Attributes kEffectAttributes = {"a_position", "a_uv", "a_colour"};

// A linked program and what it is linked from. Only the UI's programs are linked when the
// renderer is made (the first menu frame needs nothing else); the world's are linked on first use
// or ahead of it by prepare_world(), since each costs a software rasteriser milliseconds and
// megabytes. Uniform names are string literals, so their views are keys that never allocate.
struct Program {
  std::string_view name;
  const Attributes* attributes = nullptr;
  GLuint id = 0;
  bool failed = false;  // the link failed once; it is not tried again
  std::unordered_map<std::string_view, GLint> locations;
  GLint operator[](const char* name) {
    const std::string_view key(name);
    if (auto it = locations.find(key); it != locations.end()) return it->second;
    const GLint at = glGetUniformLocation(id, name);
    locations.emplace(key, at);
    return at;
  }
};

Program unlinked(std::string_view name, const Attributes& attributes) {
  Program p;
  p.name = name;
  p.attributes = &attributes;
  return p;
}

GLuint compile(GLenum kind, std::string_view body, std::string_view defines, std::string_view program,
               std::string& why) {
  const std::string source = shader_source(body, !epoxy_is_desktop_gl(), defines);
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    why = std::string(program) + (kind == GL_VERTEX_SHADER ? " vertex shader: " : " fragment shader: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Compiles and links the named program, its attributes at the locations of their order; false
// with the reason in why when it fails.
bool link(Program& out, std::string_view name, const Attributes& attributes, std::string& why) {
  const ShaderProgramSource& source = shader_program(name);
  GLuint vs = compile(GL_VERTEX_SHADER, source.vertex, source.defines, name, why);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, source.fragment, source.defines, name, why);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  GLuint location = 0;
  for (const char* attribute : attributes) glBindAttribLocation(program, location++, attribute);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    why = std::string(name) + " program link: " + log;
    glDeleteProgram(program);
    return false;
  }
  out.id = program;
  return true;
}

// One instance of a unit shape: where it goes, its colour and its stretch (for texture size and
// normals).
struct Instance {
  glm::mat4 model{1.0f};
  glm::vec4 colour{1.0f};
  glm::vec3 scale{1.0f};
};
static_assert(sizeof(Instance) == 23 * sizeof(float));

struct UiVertex {
  float x, y, u, v;
  glm::vec4 colour;
  float mode, method, amount;
};

struct EffectVertex {
  glm::vec3 position;
  float u, v;
  glm::vec4 colour;
};

// A model's meshes in one vertex and one index buffer, uploaded at first sight. Meshes that
// share a texture and skinning are one run of indices, drawn with one call: each vertex carries
// its material's colour.
struct GpuMesh {
  GLsizei count = 0;
  std::size_t first_index = 0;
  int texture = -1;  // index into Model::textures, -1 for none
  bool skinned = false;
};

struct GpuModelVertex {
  ModelVertex vertex;
  glm::vec4 colour{1.0f};
};

struct GpuModel {
  std::shared_ptr<const Model> model;  // kept alive while its buffers are
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  std::vector<GpuMesh> meshes;
  std::vector<GLuint> textures;  // by Model::textures index
  unsigned last_used = 0;
};

// Skinning matrices the shaders hold (u_bones); a skeleton with more joints is drawn unposed.
constexpr std::size_t kMaxBones = 48;
// Models not drawn for this many frames give their buffers back.
constexpr unsigned kModelFrames = 600;

struct ShapeRange {
  GLsizei count = 0;
  std::size_t first_index = 0;
};

// A run of instances sharing a shape and a texture: one instanced draw.
struct Batch {
  PrimitiveShape shape = PrimitiveShape::box;
  GLuint texture = 0;
  std::size_t first = 0;
  std::size_t count = 0;
  float nearest = 0.0f;  // distance from the eye to its nearest instance
};

// A unit-shape instance waiting to be batched, with its distance from the eye.
struct PendingShape {
  PrimitiveShape shape = PrimitiveShape::box;
  GLuint texture = 0;
  float depth = 0.0f;
  Instance instance;
};

// Copies of one model drawn together: unposed copies of the same model and tint share one
// instanced call per mesh; a posed model is a run of its own with its bones.
struct ModelRun {
  const ModelDrawItem* item = nullptr;
  std::size_t first = 0;  // into the frame's model matrices
  std::size_t count = 0;
  bool posed = false;
  bool mirrored = false;  // placed mirrored: its front faces wind the other way
};

// How the sun's shadow is filtered, the index of a mesh program variant.
enum ShadowFilter { kNoShadow = 0, kOneTap = 1, kFourTaps = 2 };
constexpr std::array<const char*, 6> kMeshPrograms = {
    "mesh",         "mesh_shadowed",         "mesh_soft_shadowed",
    "mesh_skinned", "mesh_skinned_shadowed", "mesh_skinned_soft_shadowed"};

// The gun in hand owns the front of the depth range, the world the rest, so the gun is drawn
// first and hides what lies behind it before that is shaded, and never sinks into a wall.
constexpr float kHandDepth = 0.05f;

// What one pass sets on every mesh program it uses.
struct PassLook {
  glm::mat4 view_projection{1.0f};
  glm::mat4 light_matrix{1.0f};
  ShadowFilter filter = kNoShadow;
  float shadow_texel = 0.0f;
  float fog_density = 0.0f;
};

// A mipmapped texture of the picture, its smaller levels made on the CPU (mip_chain.h).
GLuint make_texture(const PixelImage& image, bool repeat) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  const int levels = mip_level_count(image.width, image.height);
  PixelImage level;
  for (int i = 1; i < levels; ++i) {
    level = half_size(i == 1 ? image : level);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

bool usable(const PixelImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

}  // namespace

struct GlRenderer::Gl {
  eng::FontLibrary* fonts = nullptr;
  PictureLoader pictures;
  RenderQuality quality;

  Program ui;
  Program ui_fill;                 // for pictures drawn in part
  std::array<Program, 6> meshes;   // by kMeshPrograms: skinned * 3 + ShadowFilter
  std::array<Program, 2> shadows;  // unposed, skinned
  Program sky;
  Program effect;

  std::string error;  // why a world program failed to link, until taken

  // Per-pass counts while counting: each section runs from one mark() to the next.
  bool counting = false;
  bool statistics = false;  // fragment shader invocations can be counted
  struct OpenPass {
    const char* name = nullptr;
    std::array<GLuint, 3> queries{};  // time, samples passed, fragment invocations
  };
  std::vector<OpenPass> open_passes;
  std::vector<std::array<GLuint, 3>> spare_queries;
  std::vector<PassCount> counts;
  int counted_frames = 0;

  void end_pass_queries() {
    if (!counting || open_passes.empty()) return;
    glEndQuery(GL_TIME_ELAPSED);
    glEndQuery(GL_SAMPLES_PASSED);
    if (statistics) glEndQuery(0x82F4);  // GL_FRAGMENT_SHADER_INVOCATIONS_ARB
  }
  // Starts counting the section called name (ending the one before).
  void mark(const char* name) {
    if (!counting) return;
    end_pass_queries();
    OpenPass pass{name, {}};
    if (!spare_queries.empty()) {
      pass.queries = spare_queries.back();
      spare_queries.pop_back();
    } else {
      glGenQueries(3, pass.queries.data());
    }
    glBeginQuery(GL_TIME_ELAPSED, pass.queries[0]);
    glBeginQuery(GL_SAMPLES_PASSED, pass.queries[1]);
    if (statistics) glBeginQuery(0x82F4, pass.queries[2]);
    open_passes.push_back(pass);
  }
  // Ends the frame's last section and adds the frame's counts to the totals.
  void collect_passes() {
    if (!counting) return;
    end_pass_queries();
    for (const OpenPass& pass : open_passes) {
      GLuint64 values[3] = {};
      glGetQueryObjectui64v(pass.queries[0], GL_QUERY_RESULT, &values[0]);
      glGetQueryObjectui64v(pass.queries[1], GL_QUERY_RESULT, &values[1]);
      if (statistics) glGetQueryObjectui64v(pass.queries[2], GL_QUERY_RESULT, &values[2]);
      auto it = std::find_if(counts.begin(), counts.end(), [&](const PassCount& c) { return c.name == pass.name; });
      if (it == counts.end()) it = counts.insert(counts.end(), PassCount{pass.name});
      it->times += 1;
      it->nanoseconds += static_cast<double>(values[0]);
      it->samples += static_cast<double>(values[1]);
      it->fragments += static_cast<double>(values[2]);
      spare_queries.push_back(pass.queries);
    }
    open_passes.clear();
    ++counted_frames;
  }

  GLuint target = 0;
  int width = 0;
  int height = 0;
  unsigned frame = 0;
  int calls = 0;
  int last_calls = 0;
  long long vertices = 0;  // vertices the draw calls of the frame so far handed to the GPU
  long long last_vertices = 0;

  // UI batching.
  GLuint ui_vao = 0;
  GLuint ui_vbo = 0;
  std::vector<UiVertex> ui_vertices;
  GLuint ui_texture = 0;
  bool ui_filling = false;  // the queued quads are drawn in part
  GLuint white = 0;

  // Unit shapes: one vertex and one index buffer; the instance buffer is refilled each frame.
  GLuint shape_vao = 0;
  GLuint shape_vbo = 0;
  GLuint shape_ibo = 0;
  GLuint instance_vbo = 0;
  std::array<ShapeRange, 5> shapes{};  // by PrimitiveShape
  std::vector<Instance> instances;
  std::vector<Batch> batches;
  // Models' placements, refilled for each pass that draws models.
  GLuint model_instance_vbo = 0;
  std::vector<glm::mat4> model_matrices;
  std::vector<ModelRun> model_runs;

  // The pass being drawn: its uniforms, the program in use, the scene and the way to the sun.
  PassLook look;
  Program* current = nullptr;
  bool culling = false;  // back faces are culled in the pass being drawn
  const SceneView* pass_scene = nullptr;
  // The scene's point lights that reach into the view: each one costs every pixel shaded.
  std::vector<PointLight> pass_lights;
  glm::vec3 to_sun{0.0f, 1.0f, 0.0f};

  // Kept from frame to frame so that a steady frame allocates nothing.
  std::vector<std::pair<PrimitiveShape, Instance>> expanded;
  std::vector<PendingShape> opaque;
  std::vector<PendingShape> blended;
  std::vector<PendingShape> casters;
  std::vector<PendingShape> hand;
  std::vector<const ModelDrawItem*> visible_models;
  std::vector<const ModelDrawItem*> caster_models;
  std::vector<const ModelDrawItem*> hand_models;

  GLuint empty_vao = 0;  // the sky reads no attributes
  GLuint effect_vao = 0;
  GLuint effect_vbo = 0;
  std::vector<EffectVertex> effect_vertices;

  // Shadow map and the scaled scene buffer, remade when their size changes.
  GLuint shadow_fbo = 0;
  GLuint shadow_texture = 0;
  int shadow_size = 0;
  // The still part of the shadow map: the casters that stand where they stood the frame before,
  // drawn into a depth map of their own only when that set or the sun's square changes. Each
  // frame copies it into the shadow map and draws on top only what moves (characters, guns in
  // hand), so a software rasteriser no longer redraws the level's depth from the sun every frame.
  GLuint still_fbo = 0;
  GLuint still_texture = 0;
  std::optional<std::uint64_t> still_signature;  // of the sun's square and the still casters drawn
  int still_redraws = 0;
  // Each caster of this frame and of the frame before (sorted) with the frames it has stood
  // where it stands, up to kStillFrames.
  std::vector<std::pair<std::uint64_t, int>> caster_keys;
  std::vector<std::pair<std::uint64_t, int>> previous_caster_keys;
  std::vector<std::uint64_t> still_keys;  // of the casters in the still part, this frame
  std::vector<PendingShape> still_casters;
  // The squares of the shadow map (x0, y0, x1, y1 in texels) the moving casters draw into, this
  // frame's and the frame before's: the next frame copies back from the still map only those,
  // not the whole map.
  std::vector<glm::ivec4> moving_rects;
  std::vector<glm::ivec4> previous_moving_rects;
  std::vector<const ModelDrawItem*> still_models;
  // The middle of the sun's square in the sun's view, and what it was placed for.
  glm::vec3 sun_square_middle{0.0f};
  glm::vec3 sun_square_direction{0.0f};
  int sun_square_size = 0;
  GLuint scene_fbo = 0;
  GLuint scene_colour = 0;
  GLuint scene_depth = 0;
  int scene_width = 0;
  int scene_height = 0;

  std::unordered_map<const Model*, GpuModel> models;
  std::unordered_map<std::string, GLuint> materials;  // material name to texture (white if none)
  std::unordered_map<std::string, GLuint> sprites;    // sprite name to texture (0 if none)

  struct TextTexture {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    unsigned last_used = 0;
  };
  std::map<std::tuple<std::string, int, bool>, TextTexture> texts;

  // Links p if it is not yet; false when it cannot be (the first reason is kept for take_error).
  bool ready(Program& p) {
    if (p.id) return true;
    if (p.failed) return false;
    std::string why;
    if (link(p, p.name, *p.attributes, why)) return true;
    p.failed = true;
    if (error.empty()) error = why;
    return false;
  }

  // The world's programs the quality draws with: the mesh programs of its shadow filter, the
  // shadow programs when it casts shadows, the sky and the effects.
  std::vector<Program*> world_programs() {
    const std::size_t filter = quality.shadow_size <= 0 ? kNoShadow : quality.soft_shadows ? kFourTaps : kOneTap;
    std::vector<Program*> out = {&meshes[filter], &meshes[3 + filter], &sky, &effect};
    if (quality.shadow_size > 0) out.insert(out.end(), {&shadows[0], &shadows[1]});
    return out;
  }

  void draw_elements(GLsizei count, std::size_t first_index, GLsizei instances_count) {
    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                            reinterpret_cast<const void*>(first_index * sizeof(std::uint16_t)), instances_count);
    ++calls;
    vertices += static_cast<long long>(count) * instances_count;
  }

  // ---- UI ----

  void flush_ui() {
    if (ui_vertices.empty()) return;
    glUseProgram(ui_filling ? ui_fill.id : ui.id);
    glBindVertexArray(ui_vao);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_vertices.size() * sizeof(UiVertex)), ui_vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, ui_texture);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui_vertices.size()));
    ++calls;
    vertices += static_cast<long long>(ui_vertices.size());
    ui_vertices.clear();
  }

  // Queues a quad with corners (x0, y0) bottom left and (x1, y1) top right; (u0, v0) is the
  // texture's point at the top left.
  void ui_quad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               glm::vec4 colour, float mode, std::optional<Fill> fill) {
    // Blended at no opacity a quad leaves every pixel as it was (an invisible touch area covers
    // half the screen): a software rasteriser would still blend each of them.
    if (colour.a <= 0.0f) return;
    const bool filling = fill && fill->amount < 1.0f;
    if (texture != ui_texture || filling != ui_filling) {
      flush_ui();
      ui_texture = texture;
      ui_filling = filling;
    }
    const float method = fill ? static_cast<float>(fill->method) : 0.0f;
    const float amount = fill ? fill->amount : 1.0f;
    const UiVertex bl{x0, y0, u0, v1, colour, mode, method, amount};
    const UiVertex br{x1, y0, u1, v1, colour, mode, method, amount};
    const UiVertex tl{x0, y1, u0, v0, colour, mode, method, amount};
    const UiVertex tr{x1, y1, u1, v0, colour, mode, method, amount};
    ui_vertices.insert(ui_vertices.end(), {bl, br, tr, bl, tr, tl});
  }

  const TextTexture* text_texture(const std::string& line, int size, bool bold) {
    auto key = std::make_tuple(line, size, bold);
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.last_used = frame;
      return &it->second;
    }
    const eng::GlyphBitmap bitmap = fonts->render(line, size, bold);
    if (bitmap.width == 0 || bitmap.height == 0) return nullptr;
    TextTexture t{0, bitmap.width, bitmap.height, frame};
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.width, bitmap.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 bitmap.coverage.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return &texts.emplace(std::move(key), t).first->second;
  }

  GLuint material_texture(const std::string& name) {
    if (name.empty()) return white;
    if (auto it = materials.find(name); it != materials.end()) return it->second;
    PixelImage image;
    GLuint t = white;
    if (pictures && pictures("texture", name, image) && usable(image)) t = make_texture(image, true);
    materials.emplace(name, t);
    return t;
  }

  GLuint sprite_texture(std::string_view name) {
    const std::string key(name);
    if (auto it = sprites.find(key); it != sprites.end()) return it->second;
    PixelImage image;
    GLuint t = 0;
    if (pictures && pictures("sprite", name, image) && usable(image)) t = make_texture(image, false);
    sprites.emplace(key, t);
    return t;
  }

  // ---- world ----

  // Binds the per-instance attributes to the instance buffer from instance first on.
  void point_instances(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
    }
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, colour)));
    glVertexAttribPointer(kScale, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, scale)));
  }

  // Adds the item's instances (a capsule is a cylinder and two round caps) to out, with the
  // shape each is drawn from.
  static void expand(const DrawItem& item, std::vector<std::pair<PrimitiveShape, Instance>>& out) {
    const float determinant = glm::determinant(glm::mat3(item.model));
    // A squashed-flat item has no normals to light it by and covers nothing anyway.
    if (std::abs(determinant) < 1e-12f) return;
    // A mirrored placement would turn the shape's faces inside out for back-face culling; every
    // unit shape is symmetric in x, so mirroring it once more in x places the same surface the
    // right way round.
    const glm::mat4 model = determinant < 0.0f ? glm::scale(item.model, {-1.0f, 1.0f, 1.0f}) : item.model;
    if (item.shape != PrimitiveShape::capsule) {
      out.push_back({item.shape, {model, item.colour, item.scale}});
      return;
    }
    // The caps are scaled back in y so that they stay round however tall the capsule is.
    const float share = item.scale.y > 0.0f ? item.scale.x / item.scale.y : 1.0f;  // of the unit height
    if (share >= 1.0f) {
      out.push_back({PrimitiveShape::sphere, {model, item.colour, item.scale}});
      return;
    }
    const float body = 1.0f - share;
    const glm::vec3 body_scale{item.scale.x, item.scale.y * body, item.scale.z};
    out.push_back({PrimitiveShape::cylinder, {glm::scale(model, {1.0f, body, 1.0f}), item.colour, body_scale}});
    const glm::vec3 cap_scale{item.scale.x, item.scale.y * share, item.scale.z};
    for (float end : {-0.5f, 0.5f}) {
      const glm::mat4 cap = glm::translate(model, {0.0f, end * body, 0.0f});
      out.push_back({PrimitiveShape::sphere, {glm::scale(cap, {1.0f, share, 1.0f}), item.colour, cap_scale}});
    }
  }

  // A square depth map and its framebuffer; compared is for sampling as a shadow. 16 bits
  // resolve the sun's 240 m depth range to under 4 mm, finer than the pass's polygon offset, and
  // take half the memory of 24 (which drivers store in 32): 8 MiB less a map at 2048.
  static void make_depth_map(int size, bool compared, GLuint& texture, GLuint& fbo) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, compared ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, compared ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (compared) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  }

  void make_shadow_map(int size) {
    if (size == shadow_size) return;
    for (GLuint* fbo : {&shadow_fbo, &still_fbo}) {
      if (*fbo) glDeleteFramebuffers(1, fbo);
    }
    for (GLuint* texture : {&shadow_texture, &still_texture}) {
      if (*texture) glDeleteTextures(1, texture);
    }
    shadow_fbo = shadow_texture = still_fbo = still_texture = 0;
    still_signature.reset();
    shadow_size = size;
    if (size <= 0) return;
    make_depth_map(size, true, shadow_texture, shadow_fbo);
    make_depth_map(size, false, still_texture, still_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
  }

  void free_scene_buffer() {
    if (scene_fbo) glDeleteFramebuffers(1, &scene_fbo);
    if (scene_colour) glDeleteRenderbuffers(1, &scene_colour);
    if (scene_depth) glDeleteRenderbuffers(1, &scene_depth);
    scene_fbo = scene_colour = scene_depth = 0;
    scene_width = scene_height = 0;
  }

  void make_scene_buffer(int w, int h) {
    if (w == scene_width && h == scene_height && scene_fbo) return;
    free_scene_buffer();
    scene_width = w;
    scene_height = h;
    glGenRenderbuffers(1, &scene_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &scene_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &scene_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
  }

  // The sun's view: an orthographic box around the eye, its middle in whole shadow texels so
  // that shadow edges stay put, and moved only once the eye strays kShadowSlack from it.
  glm::mat4 sun_matrix(glm::vec3 eye, glm::vec3 to_sun) {
    const glm::vec3 up = std::abs(to_sun.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -to_sun, up);
    const float half = kShadowReach * 0.5f + kShadowSlack;
    const float texel = 2.0f * half / static_cast<float>(std::max(shadow_size, 1));
    const glm::vec3 at = glm::vec3(view * glm::vec4(eye, 1.0f));
    const glm::vec3 off = glm::abs(at - sun_square_middle);
    if (sun_square_size != shadow_size || to_sun != sun_square_direction ||
        std::max({off.x, off.y, off.z}) > kShadowSlack) {
      sun_square_middle = {std::floor(at.x / texel) * texel, std::floor(at.y / texel) * texel, at.z};
      sun_square_direction = to_sun;
      sun_square_size = shadow_size;
    }
    const glm::vec3& m = sun_square_middle;
    const float depth = -m.z;
    const glm::mat4 projection =
        glm::ortho(m.x - half, m.x + half, m.y - half, m.y + half, depth - 120.0f, depth + 120.0f);
    return projection * view;
  }

  // Whether a sphere reaches into the sun's square.
  static bool in_sun_square(const glm::mat4& light_matrix, glm::vec3 centre, float radius) {
    const glm::vec4 p = light_matrix * glm::vec4(centre, 1.0f);
    const float r = radius / (kShadowReach * 0.5f + kShadowSlack);
    return std::abs(p.x) < 1.0f + r && std::abs(p.y) < 1.0f + r && std::abs(p.z) < 1.0f + r;
  }

  // Sorts a caster into the still part (it has stood there for kStillFrames) or the moving one.
  bool stood_still(std::uint64_t key) {
    const auto before = std::lower_bound(previous_caster_keys.begin(), previous_caster_keys.end(),
                                         std::pair<std::uint64_t, int>{key, 0});
    const bool seen = before != previous_caster_keys.end() && before->first == key;
    const int frames = seen ? std::min(before->second + 1, GlRenderer::kStillFrames) : 1;
    caster_keys.emplace_back(key, frames);
    if (frames < GlRenderer::kStillFrames) return false;
    still_keys.push_back(key);
    return true;
  }

  // Notes where in the shadow map a moving caster inside that sphere can draw: the sun's view is
  // orthographic, so a sphere covers a circle of its radius there.
  void note_moving_caster(const glm::mat4& light_matrix, glm::vec3 centre, float radius) {
    const glm::vec4 p = light_matrix * glm::vec4(centre, 1.0f);
    const float r = radius / (kShadowReach * 0.5f + kShadowSlack);
    const auto texel = [this](float ndc, float rounding) {
      const float t = (ndc * 0.5f + 0.5f) * static_cast<float>(shadow_size) + rounding;
      return std::clamp(static_cast<int>(rounding < 0.0f ? std::floor(t) : std::ceil(t)), 0, shadow_size);
    };
    // A texel of margin on each side for the rasteriser's rounding.
    const glm::ivec4 rect{texel(p.x - r, -1.0f), texel(p.y - r, -1.0f), texel(p.x + r, 1.0f), texel(p.y + r, 1.0f)};
    if (rect.x < rect.z && rect.y < rect.w) moving_rects.push_back(rect);
  }

  // Copies the still map into the shadow map where the moving casters of the frame before drew
  // (all of it when whole), merging squares that overlap so that no texel is copied twice.
  void restore_still_shadows(bool whole) {
    std::vector<glm::ivec4>& rects = previous_moving_rects;
    for (bool merged = true; merged && !whole;) {
      merged = false;
      for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
          const glm::ivec4 a = rects[i], b = rects[j];
          if (a.x >= b.z || b.x >= a.z || a.y >= b.w || b.y >= a.w) continue;
          rects[i] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
      }
    }
    long long area = 0;
    for (const glm::ivec4& r : rects) area += static_cast<long long>(r.z - r.x) * (r.w - r.y);
    if (2 * area > static_cast<long long>(shadow_size) * shadow_size) whole = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadow_fbo);
    mark("shadow copy");
    if (whole) {
      rects.assign(1, {0, 0, shadow_size, shadow_size});
    }
    for (const glm::ivec4& r : rects) {
      glBlitFramebuffer(r.x, r.y, r.z, r.w, r.x, r.y, r.z, r.w, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    ++calls;
    previous_moving_rects.swap(moving_rects);
  }

  // Draws the shadow map for light_matrix: the still part again only when it changed, copied in,
  // then the moving casters over it.
  void draw_shadow_map(const glm::mat4& light_matrix) {
    std::sort(caster_keys.begin(), caster_keys.end());
    previous_caster_keys.swap(caster_keys);
    std::sort(still_keys.begin(), still_keys.end());
    std::uint64_t signature = caster_key(nullptr, static_cast<int>(still_keys.size()), light_matrix);
    for (std::uint64_t key : still_keys) signature = (signature ^ key) * 1099511628211ull;
    glViewport(0, 0, shadow_size, shadow_size);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    begin_pass({.light_matrix = light_matrix});
    // The map keeps the surfaces nearest the sun, the faces turned to it.
    cull_back_faces(true);
    bool redrawn = false;
    if (still_signature != signature) {
      glBindFramebuffer(GL_FRAMEBUFFER, still_fbo);
      mark("shadow still");
      glClear(GL_DEPTH_BUFFER_BIT);
      fill_batches(still_casters, true);
      draw_batches(true);
      draw_models(still_models, true);
      still_signature = signature;
      ++still_redraws;
      redrawn = true;
    }
    restore_still_shadows(redrawn);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    mark("shadow moving");
    fill_batches(casters, true);
    draw_batches(true);
    draw_models(caster_models, true);
    cull_back_faces(false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
  }

  // The mesh program of the pass's shadow filter.
  Program& mesh_program(bool skinned) { return meshes[(skinned ? 3 : 0) + static_cast<std::size_t>(look.filter)]; }

  // Starts a pass: the next program used gets the pass's uniforms.
  void begin_pass(const PassLook& pass) {
    look = pass;
    current = nullptr;
  }

  // Back faces of closed surfaces are left out of the pass from here on (or drawn again), which
  // spares the rasteriser the half of every solid it cannot see.
  void cull_back_faces(bool on) {
    culling = on;
    if (on) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }

  // Makes p current, with the pass's uniforms when it was not already; false when p cannot be
  // linked (its draws are skipped).
  bool use(Program& p) {
    if (current == &p) return true;
    if (!ready(p)) return false;
    current = &p;
    glUseProgram(p.id);
    if (&p == &shadows[0] || &p == &shadows[1]) {
      glUniformMatrix4fv(p["u_light_matrix"], 1, GL_FALSE, glm::value_ptr(look.light_matrix));
      return true;
    }
    const SceneView& scene = *pass_scene;
    const EnvironmentLook& env = scene.environment;
    glUniformMatrix4fv(p["u_view_projection"], 1, GL_FALSE, glm::value_ptr(look.view_projection));
    glUniformMatrix4fv(p["u_light_matrix"], 1, GL_FALSE, glm::value_ptr(look.light_matrix));
    glUniform1f(p["u_shadow_texel"], look.shadow_texel);
    glUniform1f(p["u_metres_per_repeat"], kMetresPerRepeat);
    glUniform4f(p["u_tint"], 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform1i(p["u_albedo"], 0);
    glUniform1i(p["u_shadow_map"], 1);
    glUniform3fv(p["u_sun_direction"], 1, glm::value_ptr(to_sun));
    glUniform3fv(p["u_sun_colour"], 1, glm::value_ptr(env.sun_colour));
    glUniform3fv(p["u_sky_colour"], 1, glm::value_ptr(env.sky_ambient));
    glUniform3fv(p["u_ground_colour"], 1, glm::value_ptr(env.ground_ambient));
    glUniform3fv(p["u_eye"], 1, glm::value_ptr(scene.eye));
    glUniform3fv(p["u_fog_colour"], 1, glm::value_ptr(env.fog_colour));
    glUniform1f(p["u_fog_density"], look.fog_density);
    const int count = static_cast<int>(std::min<std::size_t>(pass_lights.size(), 4));
    std::array<glm::vec4, 4> positions{};
    std::array<glm::vec3, 4> colours{};
    for (int i = 0; i < count; ++i) {
      const PointLight& l = pass_lights[static_cast<std::size_t>(i)];
      positions[static_cast<std::size_t>(i)] = glm::vec4(l.position, 1.0f / std::max(l.radius, 0.01f));
      colours[static_cast<std::size_t>(i)] = l.colour;
    }
    glUniform1i(p["u_light_count"], count);
    glUniform4fv(p["u_lights"], 4, glm::value_ptr(positions[0]));
    glUniform3fv(p["u_light_colours"], 4, glm::value_ptr(colours[0]));
    return true;
  }

  // Uploads the instances and draws the batches with the unposed mesh program of the pass, or the
  // unposed shadow program.
  void draw_batches(bool shadow_pass) {
    if (instances.empty()) return;
    Program& p = shadow_pass ? shadows[0] : mesh_program(false);
    if (!use(p)) return;
    if (!shadow_pass) glUniform1i(p["u_mesh_uv"], 0);
    glBindVertexArray(shape_vao);
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    for (const Batch& b : batches) {
      if (!shadow_pass) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.texture);
      }
      point_instances(b.first);
      const ShapeRange& r = shapes[static_cast<std::size_t>(b.shape)];
      // A plane is a single sheet, seen from either side.
      const bool two_sided = culling && b.shape == PrimitiveShape::plane;
      if (two_sided) glDisable(GL_CULL_FACE);
      draw_elements(r.count, r.first_index, static_cast<GLsizei>(b.count));
      if (two_sided) glEnable(GL_CULL_FACE);
    }
  }

  // Turns pending shapes into instances and batches. Grouped: by shape and texture, each batch
  // nearest first and the batches in the order of their nearest instance, so that near surfaces
  // hide far ones before those are shaded. Otherwise in the given order (blended, back to front).
  void fill_batches(std::vector<PendingShape>& items, bool group) {
    instances.clear();
    batches.clear();
    if (group) {
      std::sort(items.begin(), items.end(), [](const PendingShape& a, const PendingShape& b) {
        return std::tie(a.shape, a.texture, a.depth) < std::tie(b.shape, b.texture, b.depth);
      });
    }
    for (const PendingShape& item : items) {
      if (batches.empty() || batches.back().shape != item.shape || batches.back().texture != item.texture) {
        batches.push_back({item.shape, item.texture, instances.size(), 0, item.depth});
      }
      instances.push_back(item.instance);
      ++batches.back().count;
    }
    if (group) {
      std::stable_sort(batches.begin(), batches.end(),
                       [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    }
  }

  void draw_effects(const SceneView& scene, const glm::mat4& view_projection, float fog_density) {
    if (scene.effects.empty() || !ready(effect)) return;
    const glm::vec3 right(scene.view[0][0], scene.view[1][0], scene.view[2][0]);
    const glm::vec3 up(scene.view[0][1], scene.view[1][1], scene.view[2][1]);
    glUseProgram(effect.id);
    glUniformMatrix4fv(effect["u_view_projection"], 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(effect["u_eye"], 1, glm::value_ptr(scene.eye));
    glUniform3fv(effect["u_fog_colour"], 1, glm::value_ptr(scene.environment.fog_colour));
    glUniform1f(effect["u_fog_density"], fog_density);
    glBindVertexArray(effect_vao);
    glBindBuffer(GL_ARRAY_BUFFER, effect_vbo);
    glDepthMask(GL_FALSE);
    // Blended first (decals and smoke), then the additive glow over them.
    for (bool additive : {false, true}) {
      effect_vertices.clear();
      for (const EffectSprite& e : scene.effects) {
        if (e.additive != additive) continue;
        const float h = e.size * 0.5f;
        glm::vec3 a, b, c, d;  // bottom left, bottom right, top right, top left
        if (e.has_tail) {
          const glm::vec3 along = e.tail - e.position;
          glm::vec3 side = glm::cross(along, scene.eye - e.position);
          const float l = glm::length(side);
          side = l > 1e-6f ? side / l * h : right * h;
          a = e.position - side;
          b = e.position + side;
          c = e.tail + side;
          d = e.tail - side;
        } else if (glm::dot(e.normal, e.normal) > 0.0f) {
          const glm::vec3 n = glm::normalize(e.normal);
          const glm::vec3 helper = std::abs(n.y) > 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
          const glm::vec3 u = glm::normalize(glm::cross(helper, n)) * h;
          const glm::vec3 v = glm::cross(n, u);
          const glm::vec3 p = e.position + n * 0.01f;  // just off the surface
          a = p - u - v;
          b = p + u - v;
          c = p + u + v;
          d = p - u + v;
        } else {
          a = e.position - right * h - up * h;
          b = e.position + right * h - up * h;
          c = e.position + right * h + up * h;
          d = e.position - right * h + up * h;
        }
        const EffectVertex va{a, 0.0f, 0.0f, e.colour}, vb{b, 1.0f, 0.0f, e.colour}, vc{c, 1.0f, 1.0f, e.colour},
            vd{d, 0.0f, 1.0f, e.colour};
        effect_vertices.insert(effect_vertices.end(), {va, vb, vc, va, vc, vd});
      }
      if (effect_vertices.empty()) continue;
      if (additive) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effect_vertices.size() * sizeof(EffectVertex)),
                   effect_vertices.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effect_vertices.size()));
      ++calls;
      vertices += static_cast<long long>(effect_vertices.size());
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
  }

  GpuModel& gpu_model(const std::shared_ptr<const Model>& model) {
    GpuModel& g = models[model.get()];
    g.last_used = frame;
    if (g.vao) return g;
    g.model = model;
    std::vector<GpuModelVertex> vertices;
    std::map<std::pair<int, bool>, std::vector<std::uint32_t>> runs;
    for (const ModelMesh& mesh : model->meshes) {
      const auto base = static_cast<std::uint32_t>(vertices.size());
      glm::vec4 colour(1.0f);
      int texture = -1;
      if (mesh.material >= 0 && static_cast<std::size_t>(mesh.material) < model->materials.size()) {
        const ModelMaterial& material = model->materials[static_cast<std::size_t>(mesh.material)];
        colour = material.base_colour;
        if (material.base_colour_texture >= 0 &&
            static_cast<std::size_t>(material.base_colour_texture) < model->textures.size())
          texture = material.base_colour_texture;
      }
      for (const ModelVertex& v : mesh.vertices) vertices.push_back({v, colour});
      auto& run = runs[{texture, mesh.skinned}];
      for (std::uint32_t i : mesh.indices) run.push_back(base + i);
    }
    std::vector<std::uint32_t> indices;
    for (const auto& [key, run] : runs) {
      g.meshes.push_back({static_cast<GLsizei>(run.size()), indices.size(), key.first, key.second});
      indices.insert(indices.end(), run.begin(), run.end());
    }
    for (const PixelImage& image : model->textures) g.textures.push_back(usable(image) ? make_texture(image, true) : 0);
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuModelVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(GpuModelVertex));
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(kColour);
    glVertexAttribPointer(kColour, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(GpuModelVertex, colour)));
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, uv)));
    glEnableVertexAttribArray(kJoints);
    glVertexAttribPointer(kJoints, 4, GL_UNSIGNED_SHORT, GL_FALSE, stride, at(offsetof(ModelVertex, joints)));
    glEnableVertexAttribArray(kWeights);
    glVertexAttribPointer(kWeights, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ModelVertex, weights)));
    // The placement comes per instance from the frame's model matrices.
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(kModel0 + c);
      glVertexAttribDivisor(kModel0 + c, 1);
    }
    point_model_instances(0);
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return g;
  }

  void free_model(GpuModel& g) {
    for (GLuint t : g.textures) {
      if (t) glDeleteTextures(1, &t);
    }
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    g = {};
  }

  static bool posable(const ModelDrawItem& item) {
    return item.skin && !item.skin->empty() && item.skin->size() <= kMaxBones;
  }

  // Binds the per-instance placement of the model's vertex layout to the model matrices from
  // matrix first on.
  void point_model_instances(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, model_instance_vbo);
    const std::size_t base = first * sizeof(glm::mat4);
    for (GLuint c = 0; c < 4; ++c) {
      glVertexAttribPointer(kModel0 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                            reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
    }
  }

  // Draws the models with the pass's programs (the shadow programs in the shadow pass): unposed
  // copies of one model and tint in one instanced call per mesh, posed ones with their bones.
  void draw_models(std::vector<const ModelDrawItem*>& items, bool shadow_pass) {
    if (items.empty()) return;
    // The shadow map draws what the item names for it.
    const auto drawn = [shadow_pass](const ModelDrawItem& item) -> const std::shared_ptr<const Model>& {
      return shadow_pass && item.shadow_model ? item.shadow_model : item.model;
    };
    std::sort(items.begin(), items.end(), [&](const ModelDrawItem* a, const ModelDrawItem* b) {
      const bool pa = posable(*a), pb = posable(*b);
      if (pa != pb) return pb;  // unposed first, so the programs switch once
      if (drawn(*a) != drawn(*b)) return drawn(*a).get() < drawn(*b).get();
      return std::tie(a->tint.r, a->tint.g, a->tint.b, a->tint.a) <
             std::tie(b->tint.r, b->tint.g, b->tint.b, b->tint.a);
    });
    model_matrices.clear();
    model_runs.clear();
    for (const ModelDrawItem* item : items) {
      const bool posed = posable(*item);
      const bool mirrored = glm::determinant(glm::mat3(item->world)) < 0.0f;
      ModelRun* last = model_runs.empty() ? nullptr : &model_runs.back();
      if (last && !posed && !last->posed && drawn(*last->item) == drawn(*item) && last->item->tint == item->tint &&
          last->mirrored == mirrored) {
        ++last->count;
      } else {
        model_runs.push_back({item, model_matrices.size(), 1, posed, mirrored});
      }
      model_matrices.push_back(item->world);
    }
    glBindBuffer(GL_ARRAY_BUFFER, model_instance_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model_matrices.size() * sizeof(glm::mat4)),
                 model_matrices.data(), GL_STREAM_DRAW);
    glVertexAttrib3f(kScale, 1.0f, 1.0f, 1.0f);
    for (const ModelRun& run : model_runs) {
      const ModelDrawItem& item = *run.item;
      GpuModel& g = gpu_model(drawn(item));
      glBindVertexArray(g.vao);
      point_model_instances(run.first);
      if (culling) glFrontFace(run.mirrored ? GL_CW : GL_CCW);
      for (const GpuMesh& m : g.meshes) {
        const bool skinned = run.posed && m.skinned;
        Program& p = shadow_pass ? shadows[skinned ? 1 : 0] : mesh_program(skinned);
        if (!use(p)) continue;
        if (skinned) {
          glUniformMatrix4fv(p["u_bones"], static_cast<GLsizei>(item.skin->size()), GL_FALSE,
                             glm::value_ptr((*item.skin)[0]));
        }
        if (!shadow_pass) {
          glUniform1i(p["u_mesh_uv"], 1);
          glUniform4fv(p["u_tint"], 1, glm::value_ptr(item.tint));
          GLuint texture = white;
          if (m.texture >= 0 && g.textures[static_cast<std::size_t>(m.texture)])
            texture = g.textures[static_cast<std::size_t>(m.texture)];
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, texture);
        }
        glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(m.first_index * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(run.count));
        ++calls;
        vertices += static_cast<long long>(m.count) * static_cast<long long>(run.count);
      }
    }
    glFrontFace(GL_CCW);
    // The next unit-shape batch draws untinted.
    if (!shadow_pass) {
      for (Program* p : {&mesh_program(false), &mesh_program(true)}) {
        if (current == p) glUniform4f((*p)["u_tint"], 1.0f, 1.0f, 1.0f, 1.0f);
      }
    }
  }

  // A sphere holding the model's bounds where it stands, with room for a pose that reaches out.
  static std::pair<glm::vec3, float> model_sphere(const ModelDrawItem& item) {
    const glm::vec3 centre =
        glm::vec3(item.world * glm::vec4((item.model->bounds_min + item.model->bounds_max) * 0.5f, 1.0f));
    const float stretch = std::max({glm::length(glm::vec3(item.world[0])), glm::length(glm::vec3(item.world[1])),
                                    glm::length(glm::vec3(item.world[2]))});
    const float radius = glm::length(item.model->bounds_max - item.model->bounds_min) * 0.5f * stretch;
    return {centre, radius + (item.skin ? 0.5f : 0.0f)};
  }

  // Whether the shadow of what a sphere holds may fall where the camera looks: the sphere swept
  // away from the sun down to the ground, held in one larger sphere.
  bool shadow_in_view(const Frustum& frustum, glm::vec3 centre, float radius) const {
    const float length = std::max(centre.y + radius, 0.0f) / std::max(to_sun.y, 0.2f);
    return frustum.sees_sphere(centre - to_sun * (length * 0.5f), radius + length * 0.5f);
  }

  void draw_world(const SceneView& scene);
};

GlRenderer::GlRenderer() : gl_(std::make_unique<Gl>()) {}

std::unique_ptr<GlRenderer> GlRenderer::create(eng::FontLibrary& fonts, PictureLoader pictures, std::string& why) {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  Gl& g = *r->gl_;
  g.fonts = &fonts;
  g.pictures = std::move(pictures);
  static const Attributes kNone;
  g.ui = unlinked("ui", kUiAttributes);
  g.ui_fill = unlinked("ui_fill", kUiAttributes);
  for (std::size_t i = 0; i < kMeshPrograms.size(); ++i) g.meshes[i] = unlinked(kMeshPrograms[i], kMeshAttributes);
  g.shadows[0] = unlinked("shadow", kMeshAttributes);
  g.shadows[1] = unlinked("shadow_skinned", kMeshAttributes);
  g.sky = unlinked("sky", kNone);
  g.effect = unlinked("effect", kEffectAttributes);
  // Without the UI nothing can be shown at all, not even a message.
  if (!link(g.ui, g.ui.name, kUiAttributes, why)) return nullptr;
  if (!link(g.ui_fill, g.ui_fill.name, kUiAttributes, why)) return nullptr;

  // The UI's vertex layout.
  glGenVertexArrays(1, &g.ui_vao);
  glBindVertexArray(g.ui_vao);
  glGenBuffers(1, &g.ui_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.ui_vbo);
  const auto ui_stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, ui_stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ui_stride, reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ui_stride, reinterpret_cast<const void*>(offsetof(UiVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, ui_stride, reinterpret_cast<const void*>(offsetof(UiVertex, mode)));

  PixelImage white(1, 1);
  white.rgba = {255, 255, 255, 255};
  g.white = make_texture(white, true);

  // Every unit shape in one vertex and one index buffer; indices already count from the start of
  // the shared vertex buffer (ES 3.0 has no base vertex).
  std::vector<ShapeVertex> vertices;
  std::vector<std::uint16_t> indices;
  for (PrimitiveShape kind :
       {PrimitiveShape::box, PrimitiveShape::sphere, PrimitiveShape::cylinder, PrimitiveShape::plane}) {
    const IndexedShape s = unit_shape(kind);
    const auto base = static_cast<std::uint16_t>(vertices.size());
    g.shapes[static_cast<std::size_t>(kind)] = {static_cast<GLsizei>(s.indices.size()), indices.size()};
    vertices.insert(vertices.end(), s.vertices.begin(), s.vertices.end());
    for (std::uint16_t i : s.indices) indices.push_back(static_cast<std::uint16_t>(base + i));
  }
  glGenVertexArrays(1, &g.shape_vao);
  glBindVertexArray(g.shape_vao);
  glGenBuffers(1, &g.shape_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.shape_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ShapeVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), nullptr);
  glEnableVertexAttribArray(kNormal);
  glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                        reinterpret_cast<const void*>(offsetof(ShapeVertex, normal)));
  glGenBuffers(1, &g.shape_ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.shape_ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &g.model_instance_vbo);
  glGenBuffers(1, &g.instance_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.instance_vbo);
  for (GLuint a = kModel0; a <= kScale; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  g.point_instances(0);
  // Primitive shapes have no texture coordinates or bones of their own.
  glVertexAttrib2f(kUv, 0.0f, 0.0f);
  glVertexAttrib4f(kJoints, 0.0f, 0.0f, 0.0f, 0.0f);
  glVertexAttrib4f(kWeights, 1.0f, 0.0f, 0.0f, 0.0f);

  glGenVertexArrays(1, &g.empty_vao);
  glGenVertexArrays(1, &g.effect_vao);
  glBindVertexArray(g.effect_vao);
  glGenBuffers(1, &g.effect_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.effect_vbo);
  const auto effect_stride = static_cast<GLsizei>(sizeof(EffectVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, effect_stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, effect_stride,
                        reinterpret_cast<const void*>(offsetof(EffectVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, effect_stride,
                        reinterpret_cast<const void*>(offsetof(EffectVertex, colour)));
  glBindVertexArray(0);
  return r;
}

GlRenderer::~GlRenderer() {
  Gl& g = *gl_;
  for (auto& [key, t] : g.texts) glDeleteTextures(1, &t.texture);
  for (auto& [key, m] : g.models) g.free_model(m);
  for (auto& [name, t] : g.materials) {
    if (t != g.white) glDeleteTextures(1, &t);
  }
  for (auto& [name, t] : g.sprites) {
    if (t) glDeleteTextures(1, &t);
  }
  for (auto& queries : g.spare_queries) glDeleteQueries(3, queries.data());
  g.make_shadow_map(0);
  g.free_scene_buffer();
  for (GLuint b : {g.ui_vbo, g.shape_vbo, g.shape_ibo, g.instance_vbo, g.model_instance_vbo, g.effect_vbo}) {
    if (b) glDeleteBuffers(1, &b);
  }
  for (GLuint a : {g.ui_vao, g.shape_vao, g.empty_vao, g.effect_vao}) {
    if (a) glDeleteVertexArrays(1, &a);
  }
  if (g.white) glDeleteTextures(1, &g.white);
  for (Program* p : {&g.ui, &g.ui_fill, &g.shadows[0], &g.shadows[1], &g.sky, &g.effect}) {
    if (p->id) glDeleteProgram(p->id);
  }
  for (Program& p : g.meshes) {
    if (p.id) glDeleteProgram(p.id);
  }
}

void GlRenderer::set_target(unsigned framebuffer) { gl_->target = framebuffer; }

void GlRenderer::set_quality(const eng::RenderQuality& quality) { gl_->quality = quality; }
eng::RenderQuality GlRenderer::quality() const { return gl_->quality; }

int GlRenderer::draw_calls() const { return gl_->last_calls; }

void GlRenderer::count_passes(bool on) {
  Gl& g = *gl_;
  if (on == g.counting) return;
  if (!on) g.end_pass_queries();
  for (const Gl::OpenPass& pass : g.open_passes) g.spare_queries.push_back(pass.queries);
  g.open_passes.clear();
  g.counting = on;
  g.statistics = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
  g.counts.clear();
  g.counted_frames = 0;
}

std::vector<PassCount> GlRenderer::pass_counts(int& frames) const {
  frames = gl_->counted_frames;
  return gl_->counts;
}
long long GlRenderer::vertices() const { return gl_->last_vertices; }
int GlRenderer::still_shadow_redraws() const { return gl_->still_redraws; }

std::size_t GlRenderer::render_target_bytes() const {
  const auto texture_bytes = [](GLuint texture) -> std::size_t {
    if (!texture) return 0;
    GLint w = 0, h = 0, depth_bits = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &depth_bits);
    glBindTexture(GL_TEXTURE_2D, 0);
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>((depth_bits + 7) / 8);
  };
  const auto renderbuffer_bytes = [](GLuint buffer) -> std::size_t {
    if (!buffer) return 0;
    GLint w = 0, h = 0, bits = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &w);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &h);
    for (GLenum size : {GL_RENDERBUFFER_RED_SIZE, GL_RENDERBUFFER_GREEN_SIZE, GL_RENDERBUFFER_BLUE_SIZE,
                        GL_RENDERBUFFER_ALPHA_SIZE, GL_RENDERBUFFER_DEPTH_SIZE, GL_RENDERBUFFER_STENCIL_SIZE}) {
      GLint b = 0;
      glGetRenderbufferParameteriv(GL_RENDERBUFFER, size, &b);
      bits += b;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>((bits + 7) / 8);
  };
  const Gl& g = *gl_;
  return texture_bytes(g.shadow_texture) + texture_bytes(g.still_texture) + renderbuffer_bytes(g.scene_colour) +
         renderbuffer_bytes(g.scene_depth);
}

void GlRenderer::finish() { glFinish(); }

bool GlRenderer::prepare_world() {
  Gl& g = *gl_;
  for (Program* p : g.world_programs()) {
    if (p->id || p->failed) continue;
    g.ready(*p);
    return true;
  }
  return false;
}

std::string GlRenderer::take_error() { return std::exchange(gl_->error, {}); }

void GlRenderer::begin_frame(int width, int height, glm::vec4 background) {
  Gl& g = *gl_;
  g.width = width;
  g.height = height;
  g.calls = 0;
  g.vertices = 0;
  ++g.frame;
  g.ui_vertices.clear();
  glBindFramebuffer(GL_FRAMEBUFFER, g.target);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glClearColor(background.r, background.g, background.b, background.a);
  g.mark("frame clear");
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (Program* p : {&g.ui_fill, &g.ui}) {
    glUseProgram(p->id);
    glUniform2f((*p)["u_screen"], static_cast<float>(width), static_cast<float>(height));
    glUniform1i((*p)["u_texture"], 0);
  }
}

void GlRenderer::Gl::draw_world(const SceneView& scene) {
  const EnvironmentLook& env = scene.environment;
  to_sun = env.sun_direction;
  to_sun = glm::dot(to_sun, to_sun) > 0.0f ? glm::normalize(to_sun) : glm::vec3(0.0f, 1.0f, 0.0f);
  pass_scene = &scene;
  const glm::mat4 view = glm::translate(scene.view, -scene.shake);
  const glm::mat4 view_projection = scene.projection * view;
  const Frustum frustum(view_projection);
  pass_lights.clear();
  for (const PointLight& l : scene.lights) {
    if (frustum.sees_sphere(l.position, l.radius)) pass_lights.push_back(l);
  }
  const bool inset = scene.viewport.has_value();
  const float draw_distance = inset ? 1e6f : std::max(quality.draw_distance, 1.0f);
  // Beyond the draw distance the fog has all but swallowed the world anyway.
  const float fog_density = inset ? 0.0f : std::max(env.fog_density, 2.5f / draw_distance);

  // Everything visible, expanded into unit-shape instances; the shadow casters in the sun's
  // square, still or moving.
  opaque.clear();
  blended.clear();
  casters.clear();
  moving_rects.clear();
  still_casters.clear();
  still_models.clear();
  caster_keys.clear();
  still_keys.clear();
  const bool shadows = quality.shadow_size > 0 && !inset;
  glm::mat4 light_matrix(1.0f);
  // A quality without shadows frees the maps (an inset view only goes without them).
  if (!inset) make_shadow_map(quality.shadow_size);
  if (shadows) light_matrix = sun_matrix(scene.eye, to_sun);
  for (const DrawItem& item : scene.items) {
    if (item.stand_in) continue;
    expanded.clear();
    expand(item, expanded);
    if (expanded.empty()) continue;
    const glm::vec3 centre(item.model[3]);
    const float radius = bounding_radius(item.model);
    const float distance = glm::length(centre - scene.eye);
    const bool solid = item.colour.a >= 0.999f;
    if (shadows && solid && item.casts_shadow && in_sun_square(light_matrix, centre, radius)) {
      if (stood_still(caster_key(nullptr, static_cast<int>(item.shape), item.model))) {
        for (const auto& [shape, instance] : expanded) still_casters.push_back({shape, 0, 0.0f, instance});
      } else if (shadow_in_view(frustum, centre, radius)) {
        for (const auto& [shape, instance] : expanded) casters.push_back({shape, 0, 0.0f, instance});
        note_moving_caster(light_matrix, centre, radius);
      }
    }
    if (distance > draw_distance + radius) continue;
    if (!frustum.sees_sphere(centre, radius)) continue;
    const GLuint texture = material_texture(item.material);
    for (const auto& [shape, instance] : expanded) {
      if (solid) {
        opaque.push_back({shape, texture, distance, instance});
      } else {
        blended.push_back({shape, texture, (view * glm::vec4(centre, 1.0f)).z, instance});
      }
    }
  }
  visible_models.clear();
  caster_models.clear();
  hand_models.clear();
  for (const ModelDrawItem& item : scene.models) {
    if (!item.model) continue;
    if (item.in_hand) {
      hand_models.push_back(&item);
      continue;
    }
    const auto [centre, radius] = model_sphere(item);
    const float distance = glm::length(centre - scene.eye);
    if (shadows && item.casts_shadow && in_sun_square(light_matrix, centre, radius)) {
      // A posed character moves however still it stands, and so does what it carries.
      if (!posable(item) && !item.follows_pose && stood_still(caster_key(item.model.get(), -1, item.world))) {
        still_models.push_back(&item);
      } else if (shadow_in_view(frustum, centre, radius)) {
        caster_models.push_back(&item);
        note_moving_caster(light_matrix, centre, radius);
      }
    }
    if (distance <= draw_distance + radius && frustum.sees_sphere(centre, radius)) visible_models.push_back(&item);
  }

  PassLook world_look{.view_projection = view_projection, .fog_density = fog_density};
  if (shadows) {
    draw_shadow_map(light_matrix);
    world_look.light_matrix = light_matrix;
    world_look.filter = quality.soft_shadows ? kFourTaps : kOneTap;
    world_look.shadow_texel = 1.0f / static_cast<float>(shadow_size);
  }

  // The world goes into the scaled buffer when the quality draws it smaller.
  const float scale = std::clamp(quality.render_scale, 0.25f, 1.0f);
  const bool scaled = scale < 0.999f && !inset;
  const int w = scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))) : width;
  const int h = scaled ? std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale))) : height;
  if (scaled) {
    make_scene_buffer(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
  } else {
    // Drawn at full size, the world needs no buffer of its own.
    if (!inset) free_scene_buffer();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
  }
  if (inset) {
    const Rect& r = *scene.viewport;
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
  } else {
    glViewport(0, 0, w, h);
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  mark("world clear");
  glClear(GL_DEPTH_BUFFER_BIT);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadow_texture : 0);
  glActiveTexture(GL_TEXTURE0);

  // The gun in hand first: its own lens, no fog and no shadow.
  if (!scene.view_items.empty() || !hand_models.empty()) {
    glDepthRange(0.0, kHandDepth);
    mark("hand");
    hand.clear();
    for (const DrawItem& item : scene.view_items) {
      if (item.stand_in) continue;
      expanded.clear();
      expand(item, expanded);
      const GLuint texture = material_texture(item.material);
      const float distance = glm::length(glm::vec3(item.model[3]) - scene.eye);
      for (const auto& [shape, instance] : expanded) hand.push_back({shape, texture, distance, instance});
    }
    begin_pass({.view_projection = scene.hand_projection * scene.view});
    draw_models(hand_models, false);
    fill_batches(hand, true);
    draw_batches(false);
  }
  glDepthRange(inset ? 0.0 : kHandDepth, 1.0);

  // Opaque, nearest first; then the sky where nothing covers it; then the blended ones from the
  // back, and the effects.
  begin_pass(world_look);
  mark("opaque");
  cull_back_faces(true);
  fill_batches(opaque, true);
  draw_batches(false);
  draw_models(visible_models, false);
  cull_back_faces(false);
  // An inset view keeps the UI behind it instead of a sky.
  if (!inset && ready(sky)) {
    mark("sky");
    glDepthMask(GL_FALSE);
    glUseProgram(sky.id);
    current = nullptr;
    const glm::mat4 inverse_view_projection = glm::inverse(scene.projection * glm::mat4(glm::mat3(view)));
    glUniformMatrix4fv(sky["u_inverse_view_projection"], 1, GL_FALSE, glm::value_ptr(inverse_view_projection));
    glUniform3fv(sky["u_zenith"], 1, glm::value_ptr(env.zenith));
    glUniform3fv(sky["u_horizon"], 1, glm::value_ptr(env.horizon));
    glUniform3fv(sky["u_fog_colour"], 1, glm::value_ptr(env.fog_colour));
    glUniform3fv(sky["u_sun_direction"], 1, glm::value_ptr(to_sun));
    glUniform3fv(sky["u_sun_colour"], 1, glm::value_ptr(env.sun_colour));
    glBindVertexArray(empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;
    vertices += 3;
    glDepthMask(GL_TRUE);
  }
  if (!blended.empty()) {
    mark("blended");
    std::stable_sort(blended.begin(), blended.end(),
                     [](const PendingShape& a, const PendingShape& b) { return a.depth < b.depth; });
    glDepthMask(GL_FALSE);
    fill_batches(blended, false);
    draw_batches(false);
    glDepthMask(GL_TRUE);
  }
  mark("effects");
  draw_effects(scene, view_projection, fog_density);
  glDepthRange(0.0, 1.0);
  current = nullptr;

  glDisable(GL_DEPTH_TEST);
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    mark("upscale");
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    ++calls;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  mark("ui");
}

void GlRenderer::draw_meshes(const eng::SceneView& scene) {
  Gl& g = *gl_;
  if (!scene.has_camera) return;
  g.flush_ui();
  GLboolean scissor = GL_FALSE;
  glGetBooleanv(GL_SCISSOR_TEST, &scissor);
  GLint box[4] = {};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  glDisable(GL_SCISSOR_TEST);
  g.draw_world(scene);
  glScissor(box[0], box[1], box[2], box[3]);
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Back to the UI's state.
  glUseProgram(g.ui.id);
  glBindVertexArray(g.ui_vao);
}

void GlRenderer::fill_rect(const eng::Rect& rect, glm::vec4 colour, std::optional<eng::Fill> fill) {
  Gl& g = *gl_;
  g.ui_quad(g.white, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0.0f, 0.0f, 1.0f, 1.0f, colour, 0.0f,
            fill);
}

void GlRenderer::draw_image(const eng::Rect& rect, std::string_view sprite, glm::vec4 colour,
                            std::optional<eng::Fill> fill) {
  Gl& g = *gl_;
  const GLuint texture = sprite.empty() ? 0 : g.sprite_texture(sprite);
  g.ui_quad(texture ? texture : g.white, rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0.0f, 0.0f, 1.0f,
            1.0f, colour, 0.0f, fill);
}

void GlRenderer::draw_text(const eng::Rect& rect, std::string_view text, const eng::TextStyle& style) {
  Gl& g = *gl_;
  if (!g.fonts->ok()) return;
  for (const eng::PlacedLine& line : eng::layout_text(*g.fonts, rect, text, style)) {
    const Gl::TextTexture* t = g.text_texture(line.text, style.size, style.bold);
    if (!t) continue;
    // Bitmap row 0 is the top of the line.
    g.ui_quad(t->texture, line.x, line.top - static_cast<float>(t->height), line.x + static_cast<float>(t->width),
              line.top, 0.0f, 0.0f, 1.0f, 1.0f, style.colour, 1.0f, std::nullopt);
  }
}

void GlRenderer::set_clip(std::optional<eng::Rect> clip) {
  gl_->flush_ui();
  if (!clip) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const int x0 = static_cast<int>(std::floor(clip->x));
  const int y0 = static_cast<int>(std::floor(clip->y));
  const int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
  const int y1 = static_cast<int>(std::ceil(clip->y + clip->height));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void GlRenderer::end_frame() {
  Gl& g = *gl_;
  g.flush_ui();
  glDisable(GL_SCISSOR_TEST);
  g.collect_passes();
  g.last_calls = g.calls;
  g.last_vertices = g.vertices;
  for (auto it = g.models.begin(); it != g.models.end();) {
    if (g.frame - it->second.last_used > kModelFrames) {
      g.free_model(it->second);
      it = g.models.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = g.texts.begin(); it != g.texts.end();) {
    if (g.frame - it->second.last_used > kTextureFrames) {
      glDeleteTextures(1, &it->second.texture);
      it = g.texts.erase(it);
    } else {
      ++it;
    }
  }
}

bool GlRenderer::read_pixels(eng::PixelImage& out, std::string& why) {
  Gl& g = *gl_;
  if (g.width <= 0 || g.height <= 0) {
    why = "no frame has been drawn yet";
    return false;
  }
  out.width = g.width;
  out.height = g.height;
  out.rgba.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height) * 4, 0);
  std::vector<std::uint8_t> rows(out.rgba.size());
  while (glGetError() != GL_NO_ERROR) {}
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.target);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(g.target == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glReadPixels(0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  if (GLenum error = glGetError(); error != GL_NO_ERROR) {
    why = "glReadPixels failed (GL error " + std::to_string(error) + ")";
    return false;
  }
  // GL rows run bottom up; the picture's run top down. The frame is opaque whatever alpha the
  // blending left behind.
  const std::size_t row_bytes = static_cast<std::size_t>(g.width) * 4;
  for (int y = 0; y < g.height; ++y) {
    const auto* src = rows.data() + static_cast<std::size_t>(g.height - 1 - y) * row_bytes;
    std::copy(src, src + row_bytes, out.rgba.data() + static_cast<std::size_t>(y) * row_bytes);
  }
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace eng::gl
