// Whether a space-separated extension list (EGL, GLX or GL) names `name`
// as a whole word: "EGL_EXT_buffer_age" must not match inside a longer name.
#pragma once

#include <cstring>

namespace playroom::gl {

inline bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace playroom::gl
