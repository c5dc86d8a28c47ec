#include "window/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/font_library.h"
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

// Mode 0 fills a rectangle in u_color, keeping only the part the fill selects (same rules as
// eng::fill_covers); mode 1 draws glyph coverage from the red channel in u_color.
constexpr const char* kFragmentShader = R"(
in vec2 v_uv;
uniform vec4 u_color;
uniform int u_mode;
uniform int u_fill_method;
uniform float u_fill_amount;
uniform sampler2D u_glyphs;
out vec4 frag_color;
void main() {
  if (u_mode == 1) {
    frag_color = vec4(u_color.rgb, u_color.a * texture(u_glyphs, v_uv).r);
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
  frag_color = u_color;
}
)";

// Text textures not drawn for this many frames are freed (labels that change every frame would
// otherwise pile up).
constexpr unsigned kTextureFrames = 120;

GLuint compile(GLenum kind, const char* body, std::string& why) {
  const bool es = !epoxy_is_desktop_gl();
  const std::string source = std::string(es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n") + body;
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

}  // namespace

struct GlRenderer::Gl {
  explicit Gl(eng::FontLibrary& f) : fonts(f) {}
  eng::FontLibrary& fonts;
  GLuint program = 0;
  GLuint vao = 0;
  GLuint vbo = 0;
  GLint u_screen = -1;
  GLint u_color = -1;
  GLint u_mode = -1;
  GLint u_fill_method = -1;
  GLint u_fill_amount = -1;
  GLint u_glyphs = -1;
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, bitmap.width, bitmap.height, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.coverage.data());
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
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, why);
  if (!vs) return nullptr;
  GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, why);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  g.program = glCreateProgram();
  glAttachShader(g.program, vs);
  glAttachShader(g.program, fs);
  glBindAttribLocation(g.program, 0, "a_position");
  glBindAttribLocation(g.program, 1, "a_uv");
  glLinkProgram(g.program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = 0;
  glGetProgramiv(g.program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    glGetProgramInfoLog(g.program, sizeof log, nullptr, log);
    why = std::string("shader link: ") + log;
    return nullptr;
  }
  g.u_screen = glGetUniformLocation(g.program, "u_screen");
  g.u_color = glGetUniformLocation(g.program, "u_color");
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
  return r;
}

GlRenderer::~GlRenderer() {
  for (auto& [key, t] : gl_->texts) glDeleteTextures(1, &t.texture);
  if (gl_->vbo) glDeleteBuffers(1, &gl_->vbo);
  if (gl_->vao) glDeleteVertexArrays(1, &gl_->vao);
  if (gl_->program) glDeleteProgram(gl_->program);
}

void GlRenderer::begin_frame(int width, int height, glm::vec4 background) {
  Gl& g = *gl_;
  g.width = width;
  g.height = height;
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

void GlRenderer::fill_rect(const eng::Rect& rect, glm::vec4 color, std::optional<eng::Fill> fill) {
  Gl& g = *gl_;
  glUniform1i(g.u_mode, 0);
  glUniform4f(g.u_color, color.r, color.g, color.b, color.a);
  glUniform1i(g.u_fill_method, fill ? static_cast<int>(fill->method) : 0);
  glUniform1f(g.u_fill_amount, fill ? fill->amount : 1.0f);
  // Texture coordinates run 0..1 from the bottom-left corner, as the fill expects.
  g.quad(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height, 0.0f, 1.0f, 1.0f, 0.0f);
}

void GlRenderer::draw_text(const eng::Rect& rect, std::string_view text, const eng::TextStyle& style) {
  Gl& g = *gl_;
  if (!g.fonts.ok()) return;
  glUniform1i(g.u_mode, 1);
  glUniform4f(g.u_color, style.color.r, style.color.g, style.color.b, style.color.a);
  for (const eng::PlacedLine& line : eng::layout_text(g.fonts, rect, text, style)) {
    const Gl::TextTexture* t = g.text_texture(line.text, style.size, style.bold);
    if (!t) continue;
    glBindTexture(GL_TEXTURE_2D, t->texture);
    // Bitmap row 0 is the top of the line.
    g.quad(line.x, line.top - static_cast<float>(t->height), line.x + static_cast<float>(t->width), line.top,
           0.0f, 0.0f, 1.0f, 1.0f);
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
  while (glGetError() != GL_NO_ERROR) {
  }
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
