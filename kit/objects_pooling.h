#pragma once
// The tag-keyed pool: copies of each entry's template are made up front and
// handed out by tag. Users give an object back by deactivating it; the pool
// never shrinks and grows by one copy only when every copy of a tag is in use,
// up to maxCopiesPerTag: past that a tag answers nullptr (said once in the log)
// until a copy comes back, so effects that are never returned cannot pile up.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Object;
}

namespace kit {

// One entry: the template (its tag is the key) and how many copies to make in advance.
struct pool {
  engine::Handle<engine::Object> pool_Obj;
  int pool_count = 0;
};

class ObjectsPooling : public engine::Cloneable<ObjectsPooling> {
 public:
  // The scene's pool: the first one created while none is live. Reads empty
  // once that pool is gone, so callers check it like any handle.
  static engine::Handle<ObjectsPooling> instance;

  std::vector<pool> _pool;                              // editor-set
  std::vector<engine::Handle<engine::Object>> poolObj;  // every copy made, in creation order
  int maxCopiesPerTag = 64;                             // the bound of a tag's growth

  // An inactive copy with this tag, activated; a fresh copy when all are in use;
  // nullptr when no entry has the tag or the tag is at its bound.
  [[nodiscard]] engine::Object* getTheObject(std::string_view tag);

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  engine::Object* make_copy(const engine::Object& tmpl);
  std::set<std::string, std::less<>> full_told_;  // tags whose bound has been logged
};

}  // namespace kit
