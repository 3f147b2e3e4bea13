/*
 * Compiles a vertex and a fragment shader and links them into a GL program, which the caller then
 * owns. Failure at any step deletes what was made so far, puts the driver's log in `error` and
 * returns 0; on success `error` is left untouched. A GL context has to be current.
 */
#include "engine/internal/render/GlShader.h"

#include <vector>

namespace engine::render {
namespace {

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so an empty log still reads as a terminated string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint compile(GLenum type, const char* source, const char* what, std::string& error) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log has to be read before the shader is deleted.
    error = std::string("the ") + what + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader does not compile: " + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint buildProgram(const char* what, const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, what, error);
  if (!vs) return 0;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, what, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: GL keeps it until the program goes, so from here
  // glDeleteProgram frees all three.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = std::string("the ") + what + " shaders do not link: " + infoLog(program, true);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::render
