#include "engine/render/headless_context.h"

#define EGL_EGL_PROTOTYPES 0
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <dlfcn.h>

#include <string>

namespace engine::render {

struct HeadlessContext::Egl {
    void* library = nullptr;
    PFNEGLGETPROCADDRESSPROC getProcAddress = nullptr;
    PFNEGLMAKECURRENTPROC makeCurrent = nullptr;
    PFNEGLDESTROYCONTEXTPROC destroyContext = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {
// eglGetProcAddress of the open library, reachable from the plain function pointer GlApi wants.
PFNEGLGETPROCADDRESSPROC gGetProc = nullptr;
void* LoadGl(const char* name) { return reinterpret_cast<void*>(gGetProc(name)); }
}  // namespace

Result<std::unique_ptr<HeadlessContext>> HeadlessContext::Create() {
    std::unique_ptr<HeadlessContext> ctx(new HeadlessContext());
    ctx->egl_ = std::make_unique<Egl>();
    Egl& e = *ctx->egl_;
    e.library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!e.library) return Error{std::string("headless rendering: cannot open libEGL.so.1: ") + dlerror()};
    e.getProcAddress = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(e.library, "eglGetProcAddress"));
    if (!e.getProcAddress) return Error{"headless rendering: libEGL has no eglGetProcAddress"};
    auto get = [&](const char* n) { return e.getProcAddress(n); };
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(get("eglGetPlatformDisplayEXT"));
    auto initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(get("eglInitialize"));
    auto bindApi = reinterpret_cast<PFNEGLBINDAPIPROC>(get("eglBindAPI"));
    auto chooseConfig = reinterpret_cast<PFNEGLCHOOSECONFIGPROC>(get("eglChooseConfig"));
    auto createContext = reinterpret_cast<PFNEGLCREATECONTEXTPROC>(get("eglCreateContext"));
    e.makeCurrent = reinterpret_cast<PFNEGLMAKECURRENTPROC>(get("eglMakeCurrent"));
    e.destroyContext = reinterpret_cast<PFNEGLDESTROYCONTEXTPROC>(get("eglDestroyContext"));
    if (!getDisplay || !initialize || !bindApi || !chooseConfig || !createContext || !e.makeCurrent ||
        !e.destroyContext)
        return Error{"headless rendering: libEGL lacks the surfaceless platform functions"};

    e.display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (e.display == EGL_NO_DISPLAY) return Error{"headless rendering: no surfaceless EGL display"};
    EGLint major = 0, minor = 0;
    if (!initialize(e.display, &major, &minor)) {
        e.display = EGL_NO_DISPLAY;
        return Error{"headless rendering: eglInitialize failed"};
    }
    if (!bindApi(EGL_OPENGL_ES_API)) return Error{"headless rendering: OpenGL ES is not available"};
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Surfaceless needs no surface type at all; ask without one when no pbuffer config exists.
    if (!chooseConfig(e.display, configAttribs, &config, 1, &count) || count == 0) {
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
        if (!chooseConfig(e.display, anyAttribs, &config, 1, &count) || count == 0)
            return Error{"headless rendering: no OpenGL ES 3 EGL config"};
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    e.context = createContext(e.display, config, EGL_NO_CONTEXT, contextAttribs);
    if (e.context == EGL_NO_CONTEXT) return Error{"headless rendering: cannot create an OpenGL ES 3 context"};
    if (!e.makeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, e.context))
        return Error{"headless rendering: cannot make the context current without a surface"};

    gGetProc = e.getProcAddress;
    if (const char* missing = ctx->gl_.Load(&LoadGl, GlFlavor::Es3))
        return Error{std::string("headless rendering: missing GL function ") + missing};
    return ctx;
}

HeadlessContext::~HeadlessContext() {
    if (!egl_) return;
    Egl& e = *egl_;
    if (e.display != EGL_NO_DISPLAY) {
        if (e.context != EGL_NO_CONTEXT) {
            e.makeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            e.destroyContext(e.display, e.context);
        }
    }
    // The display is not terminated and libEGL stays loaded. A display is one per process and is
    // initialised again cheaply by the next context; terminating it makes Mesa unload its driver,
    // after which whatever the driver keeps for the process can no longer be told apart from a
    // leak of ours (and Mesa registers exit handlers that must not outlive its code).
}

}  // namespace engine::render
