// Component: behaviour attached to a node, with the shown / hidden / first-frame lifecycle and routines.
#pragma once

#include <string>

#include "client/platform/object.h"
#include "client/platform/routine.h"

namespace ludo {

class Node;

class Component : public Object {
 public:
  ~Component() override;

  Node* node() const { return node_; }
  // True while the component is enabled and its node is active in an active parent.
  bool isActiveAndEnabled() const;
  bool enabled() const { return enabled_; }
  void enabled(bool on);

  // Lifecycle, called by the engine. Awake once when added; OnEnable when shown; Start once before the first Update.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app went to the background (true) or came back to the foreground (false); sent to shown components.
  virtual void OnApplicationPause(bool /*paused*/) {}
  // The app is about to end; sent once to shown components.
  virtual void OnApplicationQuit() {}

  // Starts a routine owned by this component; starting a name again stops the running one.
  RoutineId StartRoutine(std::string name, Routine routine);
  RoutineId StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }
  void StopRoutine(const std::string& name) { Routines::Stop(this, name); }
  void StopRoutine(RoutineId id) { Routines::Stop(id); }
  void StopAllRoutines() { Routines::StopAll(this); }

 private:
  friend class Node;
  friend class Engine;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool shown_ = false;    // OnEnable delivered and not yet undone
  bool started_ = false;  // Start delivered
};

}  // namespace ludo
