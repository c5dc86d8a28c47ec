#pragma once
// The GL renderer's shader programs as source text. Each body uses only what GLSL 3.30 core and
// GLSL ES 3.00 share; shader_source() puts the version line (and ES's default precision) in
// front, so the same text compiles on the desktop and on phones. A test compiles every one of
// them as "#version 300 es" with glslangValidator.

#include <string>
#include <string_view>
#include <vector>

namespace eng::gl {

struct ShaderProgramSource {
  std::string_view name;  // also the file stem the shader check writes
  std::string_view vertex;
  std::string_view fragment;
  // Lines put after the version line: one body compiled as several variants.
  std::string_view defines = {};
};

// Every program the renderer links.
const std::vector<ShaderProgramSource>& shader_programs();
// The program of that name; throws std::out_of_range for an unknown one.
const ShaderProgramSource& shader_program(std::string_view name);
// A complete shader: the version line for desktop GL 3.30 core or GLSL ES 3.00, the defines, then
// body.
std::string shader_source(std::string_view body, bool es, std::string_view defines = {});

}  // namespace eng::gl
