#pragma once
#ifdef __EMSCRIPTEN__
// WebGL2: OpenGL ES 3.0, whose calls are all the renderer uses.
#include <GLES3/gl3.h>
#else
// OpenGL 3.3 core entry points; Mesa's libOpenGL exports them, so no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
