/*
 * Each hook hands its name to one helper, which adds a line such as "Leaf.Update" to the journal,
 * so a test can compare the order of calls across objects. The journal is pointed to and not
 * owned: it must outlive the recorders, whose teardown hooks still write to it.
 */
#pragma once
// A component that writes every hook it receives into a shared journal, for frame-order tests.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace engine::test {

struct Journal {
    std::vector<std::string> lines;
    void add(const Component& c, const char* hook) { lines.push_back(c.name() + "." + hook); }
    void clear() { lines.clear(); }
};

class Recorder : public Component {
  public:
    explicit Recorder(Journal& j) : journal(&j) {}
    // Leaves the journal null; such a recorder writes nothing, but its callbacks still run.
    Recorder() = default;

    Journal* journal = nullptr;
    std::function<void(Recorder&)> on_update;
    std::function<void(Recorder&)> on_awake;

    void Awake() override {
        rec("Awake");
        if (on_awake) on_awake(*this);
    }
    void OnEnable() override { rec("OnEnable"); }
    void Start() override { rec("Start"); }
    void Update() override {
        rec("Update");
        // Called after the line is written, so hooks set off by the callback appear below it.
        if (on_update) on_update(*this);
    }
    void LateUpdate() override { rec("LateUpdate"); }
    void OnDisable() override { rec("OnDisable"); }
    void OnDestroy() override { rec("OnDestroy"); }
    void OnApplicationFocus(bool f) override { rec(f ? "Focus(true)" : "Focus(false)"); }

  private:
    void rec(const char* hook) {
        if (journal) journal->add(*this, hook);
    }
};

}  // namespace engine::test
