/* The browser build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0, always. */
#pragma once
#include <GLES3/gl3.h>
#include <stdbool.h>
static inline bool epoxy_is_desktop_gl(void) { return false; }
static inline int epoxy_gl_version(void) { return 30; }
static inline bool epoxy_has_gl_extension(const char* name) {
  (void)name;
  return false;
}
