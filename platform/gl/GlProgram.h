// Building the renderer's GLSL programs, written for GLSL ES 3.00.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace ws::gl {

// Compiles and links a program. `defines` ("#define LIT\n"...) go right after the
// version line, which becomes "#version 330 core" on desktop GL. Returns 0 with
// `error` set when a stage does not compile or the program does not link.
GLuint LinkProgram(const char* vertex, const char* fragment, bool desktop, std::string* error,
                   const std::string& defines = {});

}  // namespace ws::gl
