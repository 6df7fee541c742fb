/*
 * Fills the function table by expanding the header's list into one lookup per entry, stopping at
 * the first missing name with later entries untouched.
 */
#include "engine/render/gl/gl_api.h"

namespace engine::gl {

bool Api::load(Loader loader, const char** missing) {
#define FB_GL_LOAD(type, name)                                  \
  name = reinterpret_cast<type>(loader("gl" #name));            \
  if (!name) {                                                  \
    if (missing) *missing = "gl" #name;                         \
    return false;                                               \
  }
  FB_GL_FUNCTIONS(FB_GL_LOAD)
#undef FB_GL_LOAD
  return true;
}

}  // namespace engine::gl
