#pragma once
// A linked GL shader program; compile and link errors go to the host log with the program's name.
//
// Shader sources are GLSL ES 3.00 without a version line: the one dialect WebGL 2 and OpenGL ES 3.0
// phones take. A desktop context that accepts ES 3.00 shaders (most do) compiles the very same text;
// one that does not gets a desktop prelude, under which the ES text means the same.
#include "app/platform/Gl.h"

#include <string>

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Picks the prelude for the current context; call once it is made. esContext: an OpenGL ES or
    // WebGL context.
    static void ChooseDialect(bool esContext);
    // The version line (and defaults) put before every source.
    static const char* Prelude();

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    GLuint Id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};
