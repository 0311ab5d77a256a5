/*
 * Turns engine callbacks into text lines, "name.event" or "name.event partner", appended to one
 * journal that several probes can share, so a single list holds the order of calls across objects.
 * Tests then count exact lines or walk them in sequence.
 */
#pragma once
// A component that writes down every call it gets, for pinning the engine's order down.
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/world.h"

struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  // Matches whole lines, so "gate.enter w" does not count "gate.enter w2"; each equal line adds
  // true, which is 1.
  int count(const std::string& s) const {
    int n = 0;
    for (const auto& l : lines) n += l == s;
    return n;
  }
};

class Probe : public engine::Component {
 public:
  Probe(Journal& j, std::string who) : journal(&j), name(std::move(who)) {}
  Journal* journal;  // owned by the test, outlives the world
  std::string name;
  int field = 0;
  // Snapshot of field when onCreate ran, showing whether a value was set before or after creation.
  int fieldAtCreate = -1;
  int fixedCalls = 0;
  float lastNow = -1;

  void onCreate() override {
    fieldAtCreate = field;
    journal->add(name + ".create");
  }
  void fixedUpdate() override {
    ++fixedCalls;
    lastNow = now();
    journal->add(name + ".fixed");
  }
  void update() override { journal->add(name + ".frame"); }
  void onTriggerEnter(engine::Collider& other) override {
    journal->add(name + ".enter " + other.gameObject().name());
  }
  void onTriggerStay(engine::Collider& other) override {
    journal->add(name + ".stay " + other.gameObject().name());
  }
  void onTriggerExit(engine::Collider& other) override {
    journal->add(name + ".exit " + other.gameObject().name());
  }
  void onPointerDown() override { journal->add(name + ".pointer"); }
};
