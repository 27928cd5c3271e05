/*
 * Builds a linked GL program from a vertex and a fragment source, with one shared prelude put in
 * front of both. ChooseDialect sets that prelude for the whole process, so it has to run before
 * the first Build; until then the ES prelude is in effect.
 */
#include "app/GlProgram.h"

#include "host/Log.h"

namespace {

constexpr const char* kEsPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#ifndef __EMSCRIPTEN__
// Precision qualifiers are accepted and ignored here, so the ES text needs nothing more.
constexpr const char* kDesktopPrelude = "#version 330 core\n";
#endif
const char* prelude = kEsPrelude;

GLuint Compile(const std::string& name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    const char* parts[2] = {prelude, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        host::Log::Error("shader " + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                         " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

void GlProgram::ChooseDialect(bool esContext) {
#ifdef __EMSCRIPTEN__
    (void)esContext;
    prelude = kEsPrelude;
#else
    // An ES context skips the extension query; on desktop the query needs the context to be
    // current.
    prelude = esContext || epoxy_has_gl_extension("GL_ARB_ES3_compatibility") ? kEsPrelude : kDesktopPrelude;
#endif
    host::Log::Info(prelude == kEsPrelude ? "render: shaders compiled as GLSL ES 3.00"
                                          : "render: shaders compiled as GLSL ES 3.00 text under the desktop 3.30 prelude");
}

const char* GlProgram::Prelude() { return prelude; }

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this check, so one call logs the errors of both. The stage
    // that did compile has to be deleted here.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        host::Log::Error("shader " + name + " does not link: " + log);
        glDeleteProgram(id_);
        // Zeroed so that the destructor does not delete the program again.
        id_ = 0;
        return false;
    }
    return true;
}
