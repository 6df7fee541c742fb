/*
 * Reduces a type's runtime name to its bare class name, or works on the raw name when demangling
 * fails.
 */
#include "kit/generic_singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kit::detail {

std::string short_type_name(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop the namespaces, keeping any template arguments whole.
  size_t cut = 0, depth = 0;
  // Colons inside angle brackets do not move the cut: a::B<c::D> gives B<c::D>.
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<')
      ++depth;
    else if (name[i] == '>' && depth > 0)
      --depth;
    else if (depth == 0 && name[i] == ':')
      cut = i + 1;
  }
  return name.substr(cut);
}

}  // namespace kit::detail
