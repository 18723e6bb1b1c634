// Engine: the single-threaded frame loop with its scene root, persistent root, scene loading and input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/platform/input.h"
#include "client/platform/node.h"

namespace ludo {

using SceneBuilder = std::function<void(Node& sceneRoot)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of the running program (the most recently created one that is still alive).
  static Engine* Current();

  // Scenes are registered once per process by name.
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool HasScene(std::string_view name);
  static std::vector<std::string> SceneNames();

  // Asks for `name` to replace the current scene at the start of the next frame; an unknown name is logged and ignored.
  bool LoadScene(const std::string& name);
  // Builds a scene at once (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  const std::string& activeScene() const { return activeScene_; }

  Node& sceneRoot() { return *sceneRoot_; }
  Node& persistentRoot() { return *persistentRoot_; }
  // Moves a top-level node of the scene under the persistent root, so that it survives scene loads.
  void DontDestroyOnLoad(Node* node);
  // A new node at the top level of the current scene.
  Node* CreateNode(std::string name);
  // Finds an active node by name in the scene and the persistent root.
  Node* Find(std::string_view name) const;

  // Runs one frame of `realDelta` seconds: scene load, frame hooks, input, Start/Update, routines, clean-up.
  void Step(float realDelta);
  // Work run at the start of every frame before input (HTTP polling, network pumps).
  void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

  Input& input() { return input_; }

  // The app went to the background (true) or came back (false): every shown component hears
  // OnApplicationPause, once per change (the platform may report one change twice).
  void ApplicationPause(bool paused);
  bool applicationPaused() const { return applicationPaused_; }
  // The app is about to end: every shown component hears OnApplicationQuit, once.
  void ApplicationQuit();

  // Asks the program to end its frame loop after the current frame (a screen's quit control).
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Destroyed nodes wait here until the end of the frame.
  void Bury(std::unique_ptr<Node> node) { graveyard_.push_back(std::move(node)); }

  // Visits every node in draw order (scene first, then persistent objects).
  template <class F>
  void ForEachRoot(F&& f) const {
    f(*sceneRoot_);
    f(*persistentRoot_);
  }

 private:
  void ApplyPendingScene();
  void ClearScene();
  // Appends the shown components of the node and its shown descendants, in tree order.
  template <class List>
  static void CollectComponents(Node& node, List& out);
  void EmptyGraveyard();
  // Calls `f` on every shown component, over a snapshot taken first.
  template <class F>
  void ForEachShownComponent(F&& f);

  std::unique_ptr<Node> sceneRoot_;
  std::unique_ptr<Node> persistentRoot_;
  std::string activeScene_;
  std::string pendingScene_;
  std::vector<std::function<void()>> frameHooks_;
  std::vector<Component*> updateList_;  // reused every frame so an idle frame allocates nothing
  std::vector<std::unique_ptr<Node>> graveyard_;
  Input input_;
  Engine* previous_ = nullptr;
  bool quitRequested_ = false;
  bool applicationPaused_ = false;
  bool applicationQuit_ = false;
};

// Lays a node out on its parent: `x`, `y` are the top-left corner in the parent's rectangle, y downwards.
Node* Place(Node* node, float x, float y, float w, float h);
// A new child of `parent` laid out with Place.
Node* AddNode(Node* parent, std::string name, float x, float y, float w, float h);

}  // namespace ludo
