#pragma once
// The OpenGL declarations of the target, picked by the build (CMake sets ZDRIVE_GL_HEADER):
// libepoxy on the desktop, the GLES 3 headers where WebGL2 is the only GL.
#include ZDRIVE_GL_HEADER
