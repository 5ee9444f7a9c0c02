/*
 * Keeps one list of OpenGL functions and expands it twice: GlApi turns each row into a function
 * pointer member, and GlApi::Load turns the same row into the lookup that fills it. Adding a
 * function therefore takes one new row, and the pointer's type and its lookup cannot drift apart.
 * Rows leave out the gl prefix, which Load puts back for the lookup, so callers write
 * gl.Clear(mask) for glClear. Setting GL_GLES_PROTOTYPES to 0 makes the GLES3 header supply types
 * and constants without declaring the functions. Load has to succeed with a context current before
 * anything is called through the table.
 */
#pragma once
// The OpenGL functions the renderer uses, loaded at run time from the current context (no GL
// library is linked). The same table serves an OpenGL ES 3.0 context and a desktop GL 3.3 core
// context: every function listed exists with the same signature in both.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace engine::render {

// X-macro list: (return type, name, parameter list).
#define GA_GL_FUNCTIONS(X)                                                                                  \
    X(const GLubyte*, GetString, (GLenum name))                                                             \
    X(void, GetIntegerv, (GLenum pname, GLint * data))                                                      \
    X(GLenum, GetError, (void))                                                                             \
    X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                             \
    X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                              \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                       \
    X(void, Clear, (GLbitfield mask))                                                                       \
    X(void, Enable, (GLenum cap))                                                                           \
    X(void, Disable, (GLenum cap))                                                                          \
    X(void, BlendFunc, (GLenum s, GLenum d))                                                                \
    X(void, DepthMask, (GLboolean flag))                                                                    \
    X(void, DepthFunc, (GLenum func))                                                                       \
    X(void, CullFace, (GLenum mode))                                                                        \
    X(void, FrontFace, (GLenum mode))                                                                       \
    X(void, Finish, (void))                                                                                 \
    X(void, Flush, (void))                                                                                  \
    X(GLuint, CreateShader, (GLenum type))                                                                  \
    X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* src, const GLint* len))                \
    X(void, CompileShader, (GLuint s))                                                                      \
    X(void, GetShaderiv, (GLuint s, GLenum pname, GLint * v))                                               \
    X(void, GetShaderInfoLog, (GLuint s, GLsizei size, GLsizei * len, GLchar * log))                        \
    X(void, DeleteShader, (GLuint s))                                                                       \
    X(GLuint, CreateProgram, (void))                                                                        \
    X(void, AttachShader, (GLuint p, GLuint s))                                                             \
    X(void, BindAttribLocation, (GLuint p, GLuint index, const GLchar* name))                               \
    X(void, LinkProgram, (GLuint p))                                                                        \
    X(void, GetProgramiv, (GLuint p, GLenum pname, GLint * v))                                              \
    X(void, GetProgramInfoLog, (GLuint p, GLsizei size, GLsizei * len, GLchar * log))                       \
    X(void, DeleteProgram, (GLuint p))                                                                      \
    X(void, UseProgram, (GLuint p))                                                                         \
    X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                                            \
    X(void, Uniform1i, (GLint loc, GLint v))                                                                \
    X(void, Uniform2fv, (GLint loc, GLsizei n, const GLfloat* v))                                           \
    X(void, Uniform3fv, (GLint loc, GLsizei n, const GLfloat* v))                                           \
    X(void, Uniform4fv, (GLint loc, GLsizei n, const GLfloat* v))                                           \
    X(void, UniformMatrix4fv, (GLint loc, GLsizei n, GLboolean transpose, const GLfloat* v))                \
    X(void, GenBuffers, (GLsizei n, GLuint * ids))                                                          \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* ids))                                                  \
    X(void, BindBuffer, (GLenum target, GLuint id))                                                         \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                   \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))             \
    X(void, GenVertexArrays, (GLsizei n, GLuint * ids))                                                     \
    X(void, DeleteVertexArrays, (GLsizei n, const GLuint* ids))                                             \
    X(void, BindVertexArray, (GLuint id))                                                                   \
    X(void, EnableVertexAttribArray, (GLuint index))                                                        \
    X(void, VertexAttribPointer,                                                                            \
      (GLuint index, GLint size, GLenum type, GLboolean norm, GLsizei stride, const void* offset))          \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))                    \
    X(void, GenTextures, (GLsizei n, GLuint * ids))                                                         \
    X(void, DeleteTextures, (GLsizei n, const GLuint* ids))                                                 \
    X(void, BindTexture, (GLenum target, GLuint id))                                                        \
    X(void, ActiveTexture, (GLenum unit))                                                                   \
    X(void, TexImage2D,                                                                                     \
      (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border, GLenum format, \
       GLenum type, const void* pixels))                                                                    \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint v))                                          \
    X(void, PixelStorei, (GLenum pname, GLint v))                                                           \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* p))      \
    X(void, GenFramebuffers, (GLsizei n, GLuint * ids))                                                     \
    X(void, DeleteFramebuffers, (GLsizei n, const GLuint* ids))                                             \
    X(void, BindFramebuffer, (GLenum target, GLuint id))                                                    \
    X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb))        \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                                      \
    X(void, GenRenderbuffers, (GLsizei n, GLuint * ids))                                                    \
    X(void, DeleteRenderbuffers, (GLsizei n, const GLuint* ids))                                            \
    X(void, BindRenderbuffer, (GLenum target, GLuint id))                                                   \
    X(void, RenderbufferStorage, (GLenum target, GLenum format, GLsizei w, GLsizei h))

// Tells which kind of context the table was loaded from. The pointers are used the same way for
// both, but the shading languages differ: an ES 3.0 shader starts with #version 300 es, a desktop
// 3.3 core one with #version 330 core. The value is what the caller of Load declares; nothing here
// asks the context to confirm it.
enum class GlFlavor { Es3, Core33 };

// A plain table of pointers that owns no GL object and no context, so it has no destructor and
// copying it copies only addresses. Every pointer starts out null, and calling through a null one
// is undefined behaviour, so a caller has to look at Load's result first. The addresses come from
// the context that was current during the lookup; on some platforms they hold for that context
// only, so load a fresh table for a new context.
struct GlApi {
// Makes one member per row: the Clear row becomes void(GL_APIENTRY* Clear)(GLbitfield mask) =
// nullptr. The list wraps each parameter list in its own parentheses so that its commas do not
// split it into several macro arguments. GL_APIENTRY carries the platform's calling convention and
// has to be the same here as in the cast inside Load, or a call could pass its arguments wrongly.
#define GA_GL_DECLARE(ret, name, params) ret(GL_APIENTRY* name) params = nullptr;
    GA_GL_FUNCTIONS(GA_GL_DECLARE)
#undef GA_GL_DECLARE

    GlFlavor flavor = GlFlavor::Es3;

    // Looks every function up through `getProc` (SDL_GL_GetProcAddress or eglGetProcAddress).
    // Returns the name of the first function that is missing, or null when all were found.
    using ProcLoader = void* (*)(const char* name);
    // Goes through the list from the top and stops at the first null address. If glScissor were
    // missing, GetString to Viewport would be set, Scissor would be null, the later pointers would
    // keep their old values and the result would be "glScissor". That string is a literal, so it
    // needs no freeing. ProcLoader is a bare function pointer with no room for captured state; a
    // loader that needs some, as HeadlessContext does, reads it from a variable outside the
    // function.
    const char* Load(ProcLoader getProc, GlFlavor flavor);
};

}  // namespace engine::render
