#include "window/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/font_library.h"
#include "engine/render/scene_view.h"
#include "engine/render/text_layout.h"

namespace app {

namespace {

// The shader bodies use only what GLSL 3.30 core and GLSL ES 3.00 share; the version line (and
// the ES precision line) is put in front when compiling.
constexpr const char* kVertexShader = R"(
in vec2 a_position;
in vec2 a_uv;
uniform vec2 u_screen;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0 fills a rectangle in u_colour, keeping only the part the fill selects (same rules as
// eng::fill_covers); mode 1 draws glyph coverage from the red channel in u_colour.
constexpr const char* kFragmentShader = R"(
in vec2 v_uv;
uniform vec4 u_colour;
uniform int u_mode;
uniform int u_fill_method;
uniform float u_fill_amount;
uniform sampler2D u_glyphs;
out vec4 frag_colour;
void main() {
  if (u_mode == 1) {
    frag_colour = vec4(u_colour.rgb, u_colour.a * texture(u_glyphs, v_uv).r);
    return;
  }
  if (u_fill_amount < 1.0) {
    if (u_fill_amount <= 0.0) discard;
    bool covered;
    if (u_fill_method == 0) {
      covered = v_uv.x <= u_fill_amount;
    } else if (u_fill_method == 1) {
      covered = v_uv.y <= u_fill_amount;
    } else {
      float turn = atan(v_uv.x - 0.5, v_uv.y - 0.5) / 6.28318531;
      if (turn < 0.0) turn += 1.0;
      covered = turn <= u_fill_amount;
    }
    if (!covered) discard;
  }
  frag_colour = u_colour;
}
)";

// The mesh program: positions and normals go to the world by the item's model and normal
// matrices. Positions keep high precision on ES, where the prefix asks for medium.
constexpr const char* kMeshVertexShader = R"(
precision highp float;
in vec3 a_position;
in vec3 a_normal;
uniform mat4 u_view_projection;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
out vec3 v_normal;
out vec3 v_world;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  gl_Position = u_view_projection * world;
}
)";

// One directional light plus ambient (a little brighter for faces turned to the sky), and a
// distance haze into u_haze so that far ground meets the background instead of ending in a line.
constexpr const char* kMeshFragmentShader = R"(
in vec3 v_normal;
in vec3 v_world;
uniform vec4 u_colour;
uniform vec3 u_light;
uniform vec3 u_eye;
uniform vec3 u_haze;
uniform float u_haze_distance;
out vec4 frag_colour;
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, u_light), 0.0);
  float ambient = 0.32 + 0.12 * (0.5 + 0.5 * n.y);
  vec3 lit = u_colour.rgb * min(ambient + 0.68 * diffuse, 1.0);
  float haze = clamp(length(v_world - u_eye) / u_haze_distance, 0.0, 1.0);
  frag_colour = vec4(mix(lit, u_haze, haze * haze), u_colour.a);
}
)";

// Towards the light: high, from behind the left shoulder of a player facing -Z.
constexpr glm::vec3 kLightDirection{-0.35f, 0.85f, 0.4f};
// Where the haze has swallowed everything (metres from the eye).
constexpr float kHazeDistance = 220.0f;

// A unit shape's vertices: position then normal, three vertices a triangle, wound counter-clockwise
// seen from outside.
using MeshVertices = std::vector<float>;

void add_vertex(MeshVertices& out, glm::vec3 p, glm::vec3 n) { out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z}); }

// A quad a-b-c-d (counter-clockwise from outside) with one normal.
void add_quad(MeshVertices& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  for (glm::vec3 p : {a, b, c, a, c, d}) add_vertex(out, p, n);
}

MeshVertices unit_box() {
  MeshVertices v;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = sign;
      // Two axes across the face, ordered so that u x w points along n.
      glm::vec3 u(0.0f), w(0.0f);
      u[(axis + 1) % 3] = 0.5f;
      w[(axis + 2) % 3] = 0.5f;
      if (sign < 0.0f) std::swap(u, w);
      const glm::vec3 c = n * 0.5f;
      add_quad(v, c - u - w, c + u - w, c + u + w, c - u + w, n);
    }
  }
  return v;
}

constexpr int kSlices = 24;
constexpr int kStacks = 12;

glm::vec3 on_sphere(int stack, int slice) {
  const float theta = static_cast<float>(stack) / kStacks * glm::pi<float>();  // from the top
  const float phi = static_cast<float>(slice) / kSlices * glm::two_pi<float>();
  return {std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi)};
}

MeshVertices unit_sphere() {
  MeshVertices v;
  for (int i = 0; i < kStacks; ++i) {
    for (int j = 0; j < kSlices; ++j) {
      const glm::vec3 a = on_sphere(i, j), b = on_sphere(i + 1, j), c = on_sphere(i + 1, j + 1),
                      d = on_sphere(i, j + 1);
      for (glm::vec3 p : {a, b, c, a, c, d}) add_vertex(v, p * 0.5f, p);
    }
  }
  return v;
}

MeshVertices unit_cylinder() {
  MeshVertices v;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (int j = 0; j < kSlices; ++j) {
    const float phi0 = static_cast<float>(j) / kSlices * glm::two_pi<float>();
    const float phi1 = static_cast<float>(j + 1) / kSlices * glm::two_pi<float>();
    const glm::vec3 r0(std::cos(phi0), 0.0f, -std::sin(phi0));
    const glm::vec3 r1(std::cos(phi1), 0.0f, -std::sin(phi1));
    const glm::vec3 b0 = r0 * 0.5f - up * 0.5f, b1 = r1 * 0.5f - up * 0.5f;
    const glm::vec3 t0 = r0 * 0.5f + up * 0.5f, t1 = r1 * 0.5f + up * 0.5f;
    for (auto [p, n] : {std::pair{b0, r0}, {b1, r1}, {t1, r1}, {b0, r0}, {t1, r1}, {t0, r0}}) add_vertex(v, p, n);
    for (glm::vec3 p : {up * 0.5f, t0, t1}) add_vertex(v, p, up);
    for (glm::vec3 p : {-up * 0.5f, b1, b0}) add_vertex(v, p, -up);
  }
  return v;
}

MeshVertices unit_plane() {
  MeshVertices v;
  add_quad(v, {-0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, -0.5f}, {-0.5f, 0.0f, -0.5f}, {0.0f, 1.0f, 0.0f});
  return v;
}

// Text textures not drawn for this many frames are freed (labels that change every frame would
// otherwise pile up).
constexpr unsigned kTextureFrames = 120;

GLuint compile(GLenum kind, const char* body, std::string& why) {
  const bool es = !epoxy_is_desktop_gl();
  const std::string source =
      std::string(es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n") + body;
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    why = std::string("shader: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Compiles and links a program whose attributes take the locations of their order in attributes;
// 0 with the reason in why when it fails.
GLuint link(const char* vertex, const char* fragment, std::initializer_list<const char*> attributes, std::string& why) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, why);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, why);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  GLuint location = 0;
  for (const char* name : attributes) glBindAttribLocation(program, location++, name);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    why = std::string("shader link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace

struct GlRenderer::Gl {
  explicit Gl(eng::FontLibrary& f) : fonts(f) {}
  eng::FontLibrary& fonts;
  GLuint program = 0;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLint u_screen = -1;
  GLint u_colour = -1;
  GLint u_mode = -1;
  GLint u_fill_method = -1;
  GLint u_fill_amount = -1;
  GLint u_glyphs = -1;

  // The mesh pass: every unit shape in one buffer, each a range of it.
  struct Range {
    GLint first = 0;
    GLsizei count = 0;
  };
  GLuint mesh_program = 0;
  GLuint mesh_vao = 0;
  GLuint mesh_vbo = 0;
  std::array<Range, 5> shapes{};  // by eng::PrimitiveShape
  GLint u_view_projection = -1;
  GLint u_model = -1;
  GLint u_normal_matrix = -1;
  GLint u_mesh_colour = -1;
  GLint u_light = -1;
  GLint u_eye = -1;
  GLint u_haze = -1;
  GLint u_haze_distance = -1;
  glm::vec4 background{0.0f};

  int width = 0;
  int height = 0;
  unsigned frame = 0;

  struct TextTexture {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    unsigned last_used = 0;
  };
  std::map<std::tuple<std::string, int, bool>, TextTexture> texts;

  // Draws one unit shape placed by model (the normal matrix follows from it).
  void shape(eng::PrimitiveShape kind, const glm::mat4& model) {
    const glm::mat3 linear(model);
    // A squashed-flat item has no normals to light it by and covers nothing anyway.
    if (std::abs(glm::determinant(linear)) < 1e-12f) return;
    const glm::mat3 normal = glm::inverseTranspose(linear);
    glUniformMatrix4fv(u_model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(u_normal_matrix, 1, GL_FALSE, glm::value_ptr(normal));
    const Range& r = shapes[static_cast<std::size_t>(kind)];
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
  }

  // A capsule as a cylinder with a sphere on each end; the caps are scaled back in y so that
  // they stay round however tall the capsule is (scale is its diameter, height, diameter).
  void capsule(const glm::mat4& model, glm::vec3 scale) {
    const float diameter_share = scale.y > 0.0f ? scale.x / scale.y : 1.0f;  // of the unit height
    if (diameter_share >= 1.0f) {
      shape(eng::PrimitiveShape::sphere, model);
      return;
    }
    const float body = 1.0f - diameter_share;
    shape(eng::PrimitiveShape::cylinder, glm::scale(model, {1.0f, body, 1.0f}));
    for (float end : {-0.5f, 0.5f}) {
      const glm::mat4 cap = glm::translate(model, {0.0f, end * body, 0.0f});
      shape(eng::PrimitiveShape::sphere, glm::scale(cap, {1.0f, diameter_share, 1.0f}));
    }
  }

  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    // Corners as a strip: bottom left, bottom right, top left, top right.
    const float vertices[] = {x0, y0, u0, v1, x1, y0, u1, v1, x0, y1, u0, v0, x1, y1, u1, v0};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }

  const TextTexture* text_texture(const std::string& line, int size, bool bold) {
    auto key = std::make_tuple(line, size, bold);
    if (auto it = texts.find(key); it != texts.end()) {
      it->second.last_used = frame;
      return &it->second;
    }
    const eng::GlyphBitmap bitmap = fonts.render(line, size, bold);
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
};

GlRenderer::GlRenderer(eng::FontLibrary& fonts) : gl_(std::make_unique<Gl>(fonts)) {}

std::unique_ptr<GlRenderer> GlRenderer::create(eng::FontLibrary& fonts, std::string& why) {
  std::unique_ptr<GlRenderer> r(new GlRenderer(fonts));
  Gl& g = *r->gl_;
  g.program = link(kVertexShader, kFragmentShader, {"a_position", "a_uv"}, why);
  if (!g.program) return nullptr;
  g.u_screen = glGetUniformLocation(g.program, "u_screen");
  g.u_colour = glGetUniformLocation(g.program, "u_colour");
  g.u_mode = glGetUniformLocation(g.program, "u_mode");
  g.u_fill_method = glGetUniformLocation(g.program, "u_fill_method");
  g.u_fill_amount = glGetUniformLocation(g.program, "u_fill_amount");
  g.u_glyphs = glGetUniformLocation(g.program, "u_glyphs");

  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));

  g.mesh_program = link(kMeshVertexShader, kMeshFragmentShader, {"a_position", "a_normal"}, why);
  if (!g.mesh_program) return nullptr;
  g.u_view_projection = glGetUniformLocation(g.mesh_program, "u_view_projection");
  g.u_model = glGetUniformLocation(g.mesh_program, "u_model");
  g.u_normal_matrix = glGetUniformLocation(g.mesh_program, "u_normal_matrix");
  g.u_mesh_colour = glGetUniformLocation(g.mesh_program, "u_colour");
  g.u_light = glGetUniformLocation(g.mesh_program, "u_light");
  g.u_eye = glGetUniformLocation(g.mesh_program, "u_eye");
  g.u_haze = glGetUniformLocation(g.mesh_program, "u_haze");
  g.u_haze_distance = glGetUniformLocation(g.mesh_program, "u_haze_distance");

  // The capsule has no range of its own: it is drawn from the cylinder and the sphere.
  MeshVertices all;
  auto add_shape = [&](eng::PrimitiveShape kind, const MeshVertices& v) {
    g.shapes[static_cast<std::size_t>(kind)] = {static_cast<GLint>(all.size() / 6), static_cast<GLsizei>(v.size() / 6)};
    all.insert(all.end(), v.begin(), v.end());
  };
  add_shape(eng::PrimitiveShape::box, unit_box());
  add_shape(eng::PrimitiveShape::sphere, unit_sphere());
  add_shape(eng::PrimitiveShape::cylinder, unit_cylinder());
  add_shape(eng::PrimitiveShape::plane, unit_plane());
  glGenVertexArrays(1, &g.mesh_vao);
  glBindVertexArray(g.mesh_vao);
  glGenBuffers(1, &g.mesh_vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.mesh_vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(float)), all.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  return r;
}

GlRenderer::~GlRenderer() {
  for (auto& [key, t] : gl_->texts) glDeleteTextures(1, &t.texture);
  if (gl_->mesh_vbo) glDeleteBuffers(1, &gl_->mesh_vbo);
  if (gl_->mesh_vao) glDeleteVertexArrays(1, &gl_->mesh_vao);
  if (gl_->mesh_program) glDeleteProgram(gl_->mesh_program);
  if (gl_->vbo) glDeleteBuffers(1, &gl_->vbo);
  if (gl_->vao) glDeleteVertexArrays(1, &gl_->vao);
  if (gl_->program) glDeleteProgram(gl_->program);
}

void GlRenderer::begin_frame(int width, int height, glm::vec4 background) {
  Gl& g = *gl_;
  g.width = width;
  g.height = height;
  g.background = background;
  ++g.frame;
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(background.r, background.g, background.b, background.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(g.program);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glUniform2f(g.u_screen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(g.u_glyphs, 0);
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::draw_meshes(const eng::SceneView& scene) {
  Gl& g = *gl_;
  if (!scene.has_camera || scene.items.empty()) return;
  // Farthest first: blended items then show what is behind them, and the picture stays right
  // even where the window was given no depth buffer.
  std::vector<std::pair<float, const eng::DrawItem*>> order;
  order.reserve(scene.items.size());
  for (const eng::DrawItem& item : scene.items) {
    order.emplace_back((scene.view * item.model[3]).z, &item);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glUseProgram(g.mesh_program);
  glBindVertexArray(g.mesh_vao);
  const glm::mat4 view_projection = scene.projection * scene.view;
  glUniformMatrix4fv(g.u_view_projection, 1, GL_FALSE, glm::value_ptr(view_projection));
  const glm::vec3 light = glm::normalize(kLightDirection);
  glUniform3f(g.u_light, light.x, light.y, light.z);
  glUniform3f(g.u_eye, scene.eye.x, scene.eye.y, scene.eye.z);
  glUniform3f(g.u_haze, g.background.r, g.background.g, g.background.b);
  glUniform1f(g.u_haze_distance, kHazeDistance);
  for (const auto& [depth, item] : order) {
    glUniform4f(g.u_mesh_colour, item->colour.r, item->colour.g, item->colour.b, item->colour.a);
    if (item->shape == eng::PrimitiveShape::capsule) {
      g.capsule(item->model, item->scale);
    } else {
      g.shape(item->shape, item->model);
    }
  }

  // Back to the UI's state: no depth, its program and its quad buffer.
  glDisable(GL_DEPTH_TEST);
  glUseProgram(g.program);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
}

void GlRenderer::fill_rect(const eng::Rect& rect, glm::vec4 colour, std::optional<eng::Fill> fill) {
  Gl& g = *gl_;
  glUniform1i(g.u_mode, 0);
  glUniform4f(g.u_colour, colour.r, colour.g, colour.b, colour.a);
  glUniform1i(g.u_fill_method, fill ? static_cast<int>(fill->method) : 0);
  glUniform1f(g.u_fill_amount, fill ? fill->amount : 1.0f);
  // Texture coordinates run 0..1 from the bottom-left corner, as the fill expects.
  g.quad(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0.0f, 1.0f, 1.0f, 0.0f);
}

void GlRenderer::draw_text(const eng::Rect& rect, std::string_view text, const eng::TextStyle& style) {
  Gl& g = *gl_;
  if (!g.fonts.ok()) return;
  glUniform1i(g.u_mode, 1);
  glUniform4f(g.u_colour, style.colour.r, style.colour.g, style.colour.b, style.colour.a);
  for (const eng::PlacedLine& line : eng::layout_text(g.fonts, rect, text, style)) {
    const Gl::TextTexture* t = g.text_texture(line.text, style.size, style.bold);
    if (!t) continue;
    glBindTexture(GL_TEXTURE_2D, t->texture);
    // Bitmap row 0 is the top of the line.
    g.quad(line.x, line.top - static_cast<float>(t->height), line.x + static_cast<float>(t->width), line.top, 0.0f,
           0.0f, 1.0f, 1.0f);
  }
}

void GlRenderer::set_clip(std::optional<eng::Rect> clip) {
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
  glDisable(GL_SCISSOR_TEST);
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
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  if (GLenum error = glGetError(); error != GL_NO_ERROR) {
    why = "glReadPixels failed (GL error " + std::to_string(error) + ")";
    return false;
  }
  // GL rows run bottom up; the picture's run top down. The window is opaque whatever alpha the
  // blending left behind.
  const std::size_t row_bytes = static_cast<std::size_t>(g.width) * 4;
  for (int y = 0; y < g.height; ++y) {
    const auto* src = rows.data() + static_cast<std::size_t>(g.height - 1 - y) * row_bytes;
    std::copy(src, src + row_bytes, out.rgba.data() + static_cast<std::size_t>(y) * row_bytes);
  }
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace app
