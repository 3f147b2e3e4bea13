#pragma once
// Shader programs for the renderer: compile, link and look up uniforms once.
// Internal to src/engine/render (it includes GL).
#include <epoxy/gl.h>

#include <string>

namespace engine::render {

// A linked program, or 0 with the compiler's or linker's log in `error`
// (naming which shader of `what` failed).
GLuint buildProgram(const char* what, const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine::render
