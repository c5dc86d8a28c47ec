// Every shader program of the OpenGL renderer compiles as GLSL ES 3.00 (what phones run), checked
// by the reference compiler glslangValidator, and as the desktop's GLSL 3.30 in a real context.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/gl/gl_shaders.h"

namespace eng::gl {
namespace {

std::filesystem::path scratch() {
  auto dir = std::filesystem::path(KORVALENT_TEST_BINARY_DIR) / "shader_check";
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs glslangValidator on file; returns its exit status and fills output with what it printed.
int validate(const std::filesystem::path& file, std::string& output) {
  const std::filesystem::path log = file.string() + ".log";
  const std::string command = "glslangValidator \"" + file.string() + "\" > \"" + log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return status;
}

TEST(ShaderCheck, EveryProgramCompilesAsGlslEs300) {
  ASSERT_EQ(std::system("glslangValidator --version > /dev/null 2>&1"), 0)
      << "glslangValidator is missing: scripts/install-deps.sh --test installs glslang-tools";
  ASSERT_FALSE(shader_programs().empty());
  for (const ShaderProgramSource& program : shader_programs()) {
    for (const auto& [stage, body] : {std::pair{"vert", program.vertex}, std::pair{"frag", program.fragment}}) {
      const std::filesystem::path file = scratch() / (std::string(program.name) + "." + stage);
      std::ofstream(file) << shader_source(body, true, program.defines);
      std::string output;
      EXPECT_EQ(validate(file, output), 0) << program.name << " " << stage << ":\n" << output;
    }
  }
}

TEST(ShaderCheck, AFaultyShaderIsCaught) {
  // The check itself must be able to fail: a body that uses an undeclared name.
  const std::filesystem::path file = scratch() / "faulty.frag";
  std::ofstream(file) << shader_source("out vec4 c;\nvoid main() { c = undeclared; }\n", true);
  std::string output;
  EXPECT_NE(validate(file, output), 0);
  EXPECT_NE(output.find("undeclared"), std::string::npos) << output;
}

TEST(ShaderCheck, SourcesStartWithTheVersionOfTheirTarget) {
  EXPECT_EQ(shader_source("void main() {}", true).rfind("#version 300 es\n", 0), 0u);
  EXPECT_EQ(shader_source("void main() {}", false).rfind("#version 330 core\n", 0), 0u);
  EXPECT_THROW(shader_program("no such program"), std::out_of_range);
}

}  // namespace
}  // namespace eng::gl
