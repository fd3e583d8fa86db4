// Drawing without a GPU. A software rasteriser (Mesa's llvmpipe and softpipe,
// SwiftShader, ...) shades the pixels on the same cores the game runs on, which calls
// for two changes of pace:
//   - its threads: llvmpipe splits a frame into tiles over one thread per core and the
//     frame ends with its last tile, so a thread the scheduler stacks on a busy core
//     holds the whole frame (on two cores, one frame in five or so took twice as long).
//     Twice as many threads as cores leave the others work to take over.
//   - the frame queue: GlRenderer waits for each frame to be drawn before the next
//     begins (GlRenderer::EndFrame), since a frame still drawing only competes with the
//     next frame's simulation for the same cores.
#pragma once

#include <string_view>

namespace ws::gl {

// True when GL_RENDERER names a software rasteriser.
bool IsSoftwareRasteriser(std::string_view renderer);

// Drawing threads to ask of a software rasteriser on `cores` cores: twice as many, and
// at most 16 (llvmpipe's own limit in the versions seen; it caps larger counts anyway).
int SoftwareRasteriserThreads(int cores);

// Before the first GL context is made: asks llvmpipe for SoftwareRasteriserThreads of
// the cores this process may run on, unless LP_NUM_THREADS is set already (a player's
// or a test's own choice wins). A GPU driver never reads it. Returns the thread count
// asked for, or 0 when the setting was left as it was.
int PrepareSoftwareRasteriser();

}  // namespace ws::gl
