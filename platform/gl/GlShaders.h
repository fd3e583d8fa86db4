// GLSL sources of the renderer, written for GLSL ES 3.00; the renderer swaps the
// version line for "#version 330 core" on desktop GL.
#pragma once

namespace ws::glsl {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kFlatVertex;  // lines, billboards, UI: position, uv, colour
extern const char* const kFlatFragment;
}  // namespace ws::glsl
