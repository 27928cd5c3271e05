#pragma once
// The GL entry points: OpenGL ES 3.0 headers in the browser (WebGL 2), libepoxy on the desktop. The
// renderers use only what both offer.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
