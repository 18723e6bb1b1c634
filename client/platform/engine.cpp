// The frame loop: scene replacement at frame start, lifecycle calls, routines and end-of-frame destruction.
#include "client/platform/engine.h"

#include <map>

#include "client/platform/log.h"
#include "client/platform/math.h"
#include "client/platform/routine.h"
#include "client/platform/time.h"

namespace ludo {
namespace {
// Runs the frame loop over two node trees: the scene, replaced on a load, and the persistent root,
// which outlives loads. Step applies a pending scene, advances time, runs hooks and input, updates
// the shown components, ticks routines and then frees destroyed nodes. That order lets hooks and
// input act on the new scene, and keeps nodes buried during the Update loop in memory until it is
// over. Engines nest: g_current is the newest, and its destructor restores the one before.
Engine* g_current = nullptr;
// A local static is built on first use, so scenes can be registered during static initialization.
std::map<std::string, SceneBuilder, std::less<>>& Registry() {
  static std::map<std::string, SceneBuilder, std::less<>> registry;
  return registry;
}
std::unique_ptr<Node> MakeCanvasRoot(const char* name) {
  auto root = std::make_unique<Node>(name);
  root->size({kCanvasWidth, kCanvasHeight});
  root->localPosition({kCanvasWidth / 2, kCanvasHeight / 2, 0});
  root->MakeRoot();
  return root;
}
}  // namespace

Engine::Engine()
    : sceneRoot_(MakeCanvasRoot("Scene")), persistentRoot_(MakeCanvasRoot("DontDestroyOnLoad")), previous_(g_current) {
  g_current = this;
  updateList_.reserve(256);
}

Engine::~Engine() {
  // Components are hidden and destroyed while this engine is still current, so their handlers can
  // reach it.
  ClearScene();
  persistentRoot_->SetActive(false);
  EmptyGraveyard();
  persistentRoot_.reset();
  sceneRoot_.reset();
  Routines::Reset();
  g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

void Engine::RegisterScene(std::string name, SceneBuilder builder) { Registry()[std::move(name)] = std::move(builder); }
bool Engine::HasScene(std::string_view name) { return Registry().find(name) != Registry().end(); }
std::vector<std::string> Engine::SceneNames() {
  std::vector<std::string> names;
  for (auto& [name, builder] : Registry()) names.push_back(name);
  return names;
}

bool Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Log("Scene '" + name + "' couldn't be loaded because it is not registered");
    return false;
  }
  pendingScene_ = name;
  return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!LoadScene(name)) return false;
  ApplyPendingScene();
  return true;
}

// Destroy must take a child out of the list, or the loop would not end. The root is shown again
// last, ready for the next scene's nodes.
void Engine::ClearScene() {
  sceneRoot_->SetActive(false);  // every handler of the old scene unsubscribes
  while (!sceneRoot_->children().empty()) sceneRoot_->children().back()->Destroy();
  Routines::StopAll(nullptr);
  EmptyGraveyard();
  sceneRoot_->SetActive(true);
}

void Engine::ApplyPendingScene() {
  if (pendingScene_.empty()) return;
  std::string name = std::move(pendingScene_);
  // Cleared before the builder runs, so a LoadScene made by the builder is kept for the next
  // frame.
  pendingScene_.clear();
  ClearScene();
  activeScene_ = name;
  input_.Reset();
  Registry().find(name)->second(*sceneRoot_);
}

void Engine::DontDestroyOnLoad(Node* node) {
  if (node != nullptr && node->parent() != persistentRoot_.get()) node->SetParent(persistentRoot_.get());
}

Node* Engine::CreateNode(std::string name) { return sceneRoot_->AddChild(std::move(name)); }

namespace {
Node* FindActive(const Node& root, std::string_view name) {
  for (auto& c : root.children()) {
    // An inactive node hides its whole subtree from the search.
    if (!c->activeInHierarchy()) continue;
    if (c->name() == name) return c.get();
    if (Node* n = FindActive(*c, name)) return n;
  }
  return nullptr;
}
}  // namespace

Node* Engine::Find(std::string_view name) const {
  if (Node* n = FindActive(*sceneRoot_, name)) return n;
  return FindActive(*persistentRoot_, name);
}

template <class List>
void Engine::CollectComponents(Node& node, List& out) {
  if (!node.activeInHierarchy()) return;
  for (auto& c : node.components())
    if (c->shown_) out.emplace_back(c.get());
  for (auto& child : node.children()) CollectComponents(*child, out);
}

void Engine::EmptyGraveyard() {
  while (!graveyard_.empty()) {
    // DeliverDestroy may bury more nodes, so each batch is moved out before the walk and the loop
    // runs until none are left.
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    for (auto& n : dead) n->DeliverDestroy();
  }
}

void Engine::Step(float realDelta) {
  ApplyPendingScene();
  Time::AdvanceFrame(realDelta);
  for (auto& hook : frameHooks_) hook();
  input_.Dispatch(*this);

  updateList_.clear();
  // Scene components update before persistent ones; a component added during the loop waits for
  // the next frame.
  CollectComponents(*sceneRoot_, updateList_);
  CollectComponents(*persistentRoot_, updateList_);
  // A component hidden or destroyed earlier in this frame is skipped; Start runs once before the first Update.
  for (std::size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (!c->shown_) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      // Start may have hidden the component.
      if (!c->shown_) continue;
    }
    c->Update();
  }
  Routines::Tick();
  EmptyGraveyard();
}

template <class F>
void Engine::ForEachShownComponent(F&& f) {
  // A list of its own, since updateList_ may be in use if a component's Update leads here.
  std::vector<Weak<Component>> shown;
  CollectComponents(*sceneRoot_, shown);
  CollectComponents(*persistentRoot_, shown);
  // A component hidden or destroyed by an earlier one's handler hears nothing.
  for (const Weak<Component>& c : shown)
    if (Component* component = c.get(); component && component->shown_) f(*component);
}

void Engine::ApplicationPause(bool paused) {
  if (paused == applicationPaused_) return;
  // Set before the calls, so a handler that reports the same change again is ignored.
  applicationPaused_ = paused;
  ForEachShownComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::ApplicationQuit() {
  if (applicationQuit_) return;
  applicationQuit_ = true;
  ForEachShownComponent([](Component& c) { c.OnApplicationQuit(); });
}

Node* Place(Node* node, float x, float y, float w, float h) {
  Vec2 parentSize = node->parent() ? node->parent()->size() : Vec2{kCanvasWidth, kCanvasHeight};
  node->size({w, h});
  // Local positions run from the parent's centre to the node's: in a 400 x 300 parent, x = 10, y =
  // 20, w = 100, h = 40 gives (-140, -110).
  node->localPosition({x + w / 2 - parentSize.x / 2, y + h / 2 - parentSize.y / 2, 0});
  return node;
}

Node* AddNode(Node* parent, std::string name, float x, float y, float w, float h) {
  return Place(parent->AddChild(std::move(name)), x, y, w, h);
}

}  // namespace ludo
