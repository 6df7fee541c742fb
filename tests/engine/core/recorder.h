/*
 * Gives tests a written trace of callbacks: the overrides in Recorder append "name:callback" lines
 * to a Journal owned by the test, which then searches or counts them. Several recorders can share
 * one journal, so lines from different objects keep their relative order. The journal must outlive
 * its recorders, because disable and destroy are written too.
 */
#pragma once
// A behaviour that writes every lifecycle callback it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine::test {

struct Journal {
  std::vector<std::string> lines;
  void add(const std::string& who, const std::string& what) { lines.push_back(who + ":" + what); }
  // Position of the first match, or -1 when absent; later repeats show up only in count().
  [[nodiscard]] long index(const std::string& line) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == line) return long(i);
    return -1;
  }
  [[nodiscard]] bool has(const std::string& line) const { return index(line) >= 0; }
  [[nodiscard]] size_t count(const std::string& line) const {
    size_t n = 0;
    for (auto& l : lines) n += l == line;
    return n;
  }
};

class Recorder : public Cloneable<Recorder> {
 public:
  // Not owned. A copy made from a template carries the same pointer and writes to the same
  // journal.
  Journal* journal = nullptr;
  bool destroy_self_in_awake = false;
  int updates = 0;

 protected:
  void log(const char* what) {
    if (journal) journal->add(name(), what);
  }
  void awake() override {
    log("awake");
    // Asked for after logging, so the journal holds the awake line even for an object that never
    // starts.
    if (destroy_self_in_awake) engine().destroy(&object());
  }
  void on_enable() override { log("enable"); }
  void start() override { log("start"); }
  void fixed_update() override { log("fixed"); }
  void update() override {
    ++updates;
    log("update");
  }
  void late_update() override { log("late"); }
  void on_disable() override { log("disable"); }
  void on_destroy() override { log("destroy"); }
};

}  // namespace engine::test
