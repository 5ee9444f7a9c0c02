/*
 * Fills the function table in list order, expanding the shared macro list into one lookup and one
 * null check per function.
 */
#include "engine/render/gl_api.h"

#include <cstring>

namespace engine::render {

const char* GlApi::Load(ProcLoader getProc, GlFlavor f) {
    flavor = f;
#define GA_GL_LOAD(ret, name, params)                                       \
    name = reinterpret_cast<ret(GL_APIENTRY*) params>(getProc("gl" #name)); \
    if (!name) return "gl" #name;
    GA_GL_FUNCTIONS(GA_GL_LOAD)
#undef GA_GL_LOAD
    return nullptr;
}

}  // namespace engine::render
