// Engine semantics: lifecycle order, scene loads at the next frame, persistent objects, Find and destruction.
#include <gtest/gtest.h>

#include "client/platform/log.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Records the callbacks the engine makes on components and compares them with the expected
// sequence. Recorder writes "tag.Callback" into the list this pointer names, and EngineTest points
// it at its own vector for the length of one test. Tests create nodes or load registered scenes,
// step the engine with Frame, and then read the list or look nodes up with Find. The tag tells
// whose call it was.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(tag_ + "." + what);  // the engine outlives the recording at teardown
  }
  std::string tag_;
};

class EngineTest : public testing::EngineFixture {
 protected:
  EngineTest() { g_calls = &calls; }
  // Runs before the vector and the base fixture are destroyed, so callbacks made while the engine
  // shuts down find a null pointer and not a dead list.
  ~EngineTest() override { g_calls = nullptr; }
  std::vector<std::string> calls;
};

TEST_F(EngineTest, LifecycleRunsShownThenFirstFrameThenUpdateAndHiddenOnDeactivate) {
  Node* n = engine().CreateNode("thing");
  n->AddComponent<Recorder>("a");
  // Awake and OnEnable run inside AddComponent; Start waits for the first frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Frame();
  Frame();
  n->SetActive(false);
  n->SetActive(true);
  Frame();
  // Three frames give three Updates but a single Start: hiding and showing the node again repeats
  // only OnDisable and OnEnable.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable",
                                             "a.OnEnable", "a.Update"}));
}

TEST_F(EngineTest, ChildOfInactiveParentIsNotShownUntilParentIs) {
  Node* parent = engine().CreateNode("parent");
  parent->SetActive(false);
  Node* child = parent->AddChild("child");
  child->AddComponent<Recorder>("c");
  Frame();
  // Awake runs even under a hidden parent; OnEnable and Start wait until the node is really shown.
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake"}));
  EXPECT_EQ(Find("child"), nullptr);
  parent->SetActive(true);
  EXPECT_EQ(Find("child"), child);
  EXPECT_EQ(calls.back(), "c.OnEnable");
}

TEST_F(EngineTest, DestroyHidesAtOnceAndFreesAtEndOfFrame) {
  Node* n = engine().CreateNode("doomed");
  auto* r = n->AddComponent<Recorder>("d");
  // Follows the component without owning it, so it shows when the engine frees the object.
  Weak<Recorder> weak(r);
  n->Destroy();
  EXPECT_EQ(Find("doomed"), nullptr);
  EXPECT_TRUE(static_cast<bool>(weak));  // still valid during the frame
  Frame();
  EXPECT_FALSE(static_cast<bool>(weak));
  // No Start or Update appears: the node was destroyed before its first frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"d.Awake", "d.OnEnable", "d.OnDisable", "d.OnDestroy"}));
}

TEST_F(EngineTest, SceneLoadTakesEffectNextFrameAndKeepsPersistentObjects) {
  // The function fills the new scene's root. Registration is by name and is a static call, so it
  // is not tied to this test's engine.
  Engine::RegisterScene("EngineTestA", [](Node& root) { root.AddChild("fromA"); });
  Engine::RegisterScene("EngineTestB", [](Node& root) { root.AddChild("fromB"); });
  ASSERT_TRUE(engine().LoadSceneNow("EngineTestA"));
  Node* keep = engine().CreateNode("keeper");
  keep->AddComponent<Recorder>("k");
  engine().DontDestroyOnLoad(keep);

  // Unlike LoadSceneNow, this only asks for the change, so code running in the current frame keeps
  // its nodes.
  ASSERT_TRUE(engine().LoadScene("EngineTestB"));
  EXPECT_NE(Find("fromA"), nullptr) << "the old scene stays until the next frame";
  Frame();
  EXPECT_EQ(Find("fromA"), nullptr);
  EXPECT_NE(Find("fromB"), nullptr);
  EXPECT_EQ(Find("keeper"), keep);
  EXPECT_EQ(engine().activeScene(), "EngineTestB");
  // The persistent node is not even hidden and shown again during the change.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "k.OnDisable"), 0);
}

TEST_F(EngineTest, UnknownSceneIsLoggedAndChangesNothing) {
  Engine::RegisterScene("EngineTestA", [](Node& root) { root.AddChild("fromA"); });
  engine().LoadSceneNow("EngineTestA");
  LogCapture log;
  // The failed request must not be remembered either, which is why a frame runs before the checks.
  EXPECT_FALSE(engine().LoadScene("NoSuchScene"));
  Frame();
  EXPECT_TRUE(log.Contains("NoSuchScene"));
  EXPECT_NE(Find("fromA"), nullptr);
  EXPECT_EQ(engine().activeScene(), "EngineTestA");
}

TEST_F(EngineTest, OldSceneIsHiddenBeforeItIsDestroyed) {
  Engine::RegisterScene("EngineTestC", [](Node& root) { root.AddChild("c")->AddComponent<Recorder>("c"); });
  Engine::RegisterScene("EngineTestD", [](Node&) {});
  engine().LoadSceneNow("EngineTestC");
  engine().LoadScene("EngineTestD");
  Frame();
  auto disable = std::find(calls.begin(), calls.end(), "c.OnDisable");
  auto destroy = std::find(calls.begin(), calls.end(), "c.OnDestroy");
  ASSERT_NE(disable, calls.end());
  // Both are positions in the same list, so the smaller one is the earlier call.
  EXPECT_LT(disable, destroy);
}

TEST_F(EngineTest, FindSkipsInactiveNodesAndPlaceLaysOutFromTopLeft) {
  Node* panel = AddNode(&engine().sceneRoot(), "panel", 100, 200, 300, 400);
  Node* inner = AddNode(panel, "inner", 10, 20, 50, 60);
  Rect r = inner->worldRect();
  // Positions add up from parent to child: 100 + 10 = 110 across and 200 + 20 = 220 down, while
  // the size stays the child's own.
  EXPECT_FLOAT_EQ(r.x, 110);
  EXPECT_FLOAT_EQ(r.y, 220);
  EXPECT_FLOAT_EQ(r.w, 50);
  // The child is still active itself; Find skips it because its parent is hidden.
  panel->SetActive(false);
  EXPECT_EQ(Find("inner"), nullptr);
}

}  // namespace
}  // namespace ludo
