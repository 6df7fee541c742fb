#pragma once
// Scenes own their objects; the engine keeps a registry of scene builders by name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Scene {
 public:
  Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] Engine& engine() const { return *engine_; }
  // Live objects of this scene, roots and children alike, in creation order
  // (with holes closed by moving the last one in).
  [[nodiscard]] const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  [[nodiscard]] std::vector<Object*> root_objects() const;

 private:
  friend class Engine;
  friend class Object;
  void adopt(std::unique_ptr<Object> o);
  std::unique_ptr<Object> release(Object* o);

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<Object>> objects_;
};

using SceneBuilder = std::function<void(Engine&)>;

// Progress of an asynchronous scene load, polled once a frame.
struct AsyncLoad {
  std::string scene;
  int frames_left = 0;
  bool is_done = false;
  [[nodiscard]] float progress() const { return is_done ? 1.0f : 0.9f / float(1 + frames_left); }
};

}  // namespace engine
