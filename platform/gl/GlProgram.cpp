/*
 * Turns a vertex and a fragment source into a linked program, building both stages with the same
 * defines; a failure at any step frees the GL objects made so far and yields 0.
 */
#include "platform/gl/GlProgram.h"

namespace ws::gl {

namespace {

GLuint Compile(GLenum type, const char* source, bool desktop, const std::string& defines,
               std::string* error) {
  std::string text = source;
  size_t versionEnd = text.find('\n');
  // Insert before replacing, as versionEnd is measured in the unedited text: after "#version 300
  // es" the newline is at 15, so the defines start at 16.
  text.insert(versionEnd + 1, defines);
  if (desktop) text.replace(0, versionEnd, "#version 330 core");
  GLuint shader = glCreateShader(type);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertex, const char* fragment, bool desktop, std::string* error,
                   const std::string& defines) {
  GLuint v = Compile(GL_VERTEX_SHADER, vertex, desktop, defines, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, desktop, defines, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Still attached, the shaders are only marked for deletion here; GL frees them once the program
  // is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace ws::gl
