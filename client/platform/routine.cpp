// The routine scheduler: resumes waits once per frame and destroys stopped routines at once.
#include "client/platform/routine.h"

#include <exception>

#include "client/platform/log.h"
#include "client/platform/time.h"

namespace ludo {

// Runs coroutines as frame-driven routines held in one list of entries. Start runs a routine at
// once up to its first wait; the awaiters call Suspend, which records in the running entry what to
// wait for, and Tick later resumes the entries whose wait is over. Run wraps each resume and
// destroys routines that are finished or were asked to stop. While g_ticking is set, destroyed
// entries are only marked dead, because erasing them would disturb loops over the list. The state
// is global and unlocked, so it belongs to a single thread.
struct Routines::Entry {
  RoutineId id = 0;
  const void* owner = nullptr;
  std::string name;
  Routine::Handle root;
  std::coroutine_handle<> resumePoint;
  Wait wait = Wait::None;
  double until = 0;
  std::uint64_t suspendedFrame = 0;
  WaitUntil condition{[] { return true; }};
  bool stopRequested = false;
  bool dead = false;
};

namespace {
std::vector<std::unique_ptr<Routines::Entry>>& Entries() {
  static std::vector<std::unique_ptr<Routines::Entry>> entries;
  return entries;
}
Routines::Entry* g_running = nullptr;
RoutineId g_lastId = 0;
bool g_ticking = false;
}  // namespace

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // Returning the parent's handle resumes it directly, without growing the stack. A root routine
  // has no parent, so control goes back to the resume call in Run.
  if (auto parent = h.promise().continuation) return parent;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception in flight so that its type can be examined. It is logged and goes no
    // further, so one failing routine does not break the tick.
    throw;
  } catch (const std::exception& e) {
    Log(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log("Routine failed with an unknown error");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
  // Remembers who waits and starts the child in its place; FinalAwaiter later uses this link to
  // return.
  handle_.promise().continuation = parent;
  return handle_;
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const noexcept {
  Routines::Suspend(h, Routines::Wait::NextFrame, 0, nullptr);
}
void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const noexcept {
  // The wait is stored as an absolute deadline: 2.5 seconds requested at time 10 ends on the first
  // tick at or after 12.5.
  Routines::Suspend(h, Routines::Wait::FrameSeconds, Time::time() + seconds, nullptr);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const noexcept {
  Routines::Suspend(h, Routines::Wait::RealSeconds, Time::realtimeSinceStartup() + seconds, nullptr);
}
void WaitUntil::await_suspend(std::coroutine_handle<> h) const { Routines::Suspend(h, Routines::Wait::Until, 0, this); }

void Routines::Suspend(std::coroutine_handle<> h, Wait kind, double until, const WaitUntil* condition) {
  if (g_running == nullptr) {
    Log("Routine awaited outside the scheduler; it will never resume");
    return;
  }
  // h may belong to a nested routine, so the innermost coroutine is resumed next, not the root.
  g_running->resumePoint = h;
  g_running->wait = kind;
  g_running->until = until;
  g_running->suspendedFrame = Time::frameCount();
  if (condition != nullptr) g_running->condition = *condition;  // a copy of the bytes: the awaiter may not outlive this
}

void Routines::Run(Entry& entry) {
  Entry* previous = g_running;
  // Start can be called from inside a routine, so the outer entry is remembered and restored once
  // the inner one suspends.
  g_running = &entry;
  entry.wait = Wait::None;
  std::coroutine_handle<> point = entry.resumePoint;
  entry.resumePoint = {};
  point.resume();
  g_running = previous;
  // Suspend sets a wait other than None. If it is still None here, nothing would ever wake the
  // routine, so it is destroyed as well.
  if (entry.root.done() || entry.stopRequested || entry.wait == Wait::None) Destroy(entry);
}

void Routines::Destroy(Entry& entry) {
  if (entry.dead) return;
  // Marked before the frame is destroyed, so a destructor in that frame that stops the same
  // routine finds it dead and does not destroy it twice.
  entry.dead = true;
  if (entry.root) entry.root.destroy();
  entry.root = {};
  if (!g_ticking) std::erase_if(Entries(), [](const auto& e) { return e->dead; });
}

RoutineId Routines::Start(const void* owner, std::string name, Routine routine) {
  if (!routine.valid()) return 0;
  // A name is unique per owner: starting it again stops the earlier routine first. Unnamed
  // routines may run side by side.
  if (!name.empty()) Stop(owner, name);
  auto entry = std::make_unique<Entry>();
  entry->id = ++g_lastId;
  entry->owner = owner;
  entry->name = std::move(name);
  entry->root = routine.release();
  entry->resumePoint = entry->root;
  Entry& ref = *entry;
  Entries().push_back(std::move(entry));
  RoutineId id = ref.id;
  bool wasTicking = g_ticking;
  g_ticking = true;  // keep `ref` in the list while it runs, even if it stops itself
  Run(ref);
  g_ticking = wasTicking;
  // Read before the sweep below, which may free the entry. A routine that ended during its first
  // run yields 0, the id that is never assigned.
  bool finished = ref.dead;
  if (!g_ticking) std::erase_if(Entries(), [](const auto& e) { return e->dead; });
  return finished ? 0 : id;
}

void Routines::Stop(RoutineId id) {
  for (auto& e : Entries()) {
    if (e->id != id || e->dead) continue;
    // Destroying the frame of the code now executing would be undefined behaviour, so the running
    // routine gets a flag and Run destroys it when it next suspends.
    if (e.get() == g_running) e->stopRequested = true;
    else Destroy(*e);
    return;
  }
}

void Routines::Stop(const void* owner, const std::string& name) {
  for (std::size_t i = 0; i < Entries().size(); ++i) {
    auto& e = Entries()[i];
    if (e->dead || e->owner != owner || e->name != name) continue;
    if (e.get() == g_running) e->stopRequested = true;
    else Destroy(*e);
    return;
  }
}

void Routines::StopAll(const void* owner) {
  bool wasTicking = g_ticking;
  // Makes Destroy leave the list alone during this loop; the sweep at the end removes the dead
  // entries, unless an outer tick will do it.
  g_ticking = true;
  for (auto& e : Entries()) {
    if (e->dead || e->owner != owner) continue;
    if (e.get() == g_running) e->stopRequested = true;
    else Destroy(*e);
  }
  g_ticking = wasTicking;
  if (!g_ticking) std::erase_if(Entries(), [](const auto& e) { return e->dead; });
}

bool Routines::IsRunning(RoutineId id) {
  for (auto& e : Entries())
    if (e->id == id) return !e->dead;
  return false;
}

std::size_t Routines::CountOf(const void* owner) {
  std::size_t n = 0;
  for (auto& e : Entries()) n += (!e->dead && e->owner == owner) ? 1 : 0;
  return n;
}

std::size_t Routines::Count() {
  std::size_t n = 0;
  for (auto& e : Entries()) n += e->dead ? 0 : 1;
  return n;
}

void Routines::Tick() {
  g_ticking = true;
  auto& entries = Entries();
  const std::size_t count = entries.size();  // routines started during this tick wait for the next one
  const std::uint64_t frame = Time::frameCount();
  for (std::size_t i = 0; i < count; ++i) {
    // A routine may start others and make the vector reallocate, but entries are held by pointer,
    // so this reference stays valid.
    Entry& e = *entries[i];
    if (e.dead) continue;
    bool ready = false;
    switch (e.wait) {
      case Wait::None: ready = false; break;
      // The strict comparison prevents a second resume within the frame in which the routine
      // suspended.
      case Wait::NextFrame: ready = frame > e.suspendedFrame; break;
      case Wait::FrameSeconds: ready = Time::time() >= e.until; break;
      case Wait::RealSeconds: ready = Time::realtimeSinceStartup() >= e.until; break;
      case Wait::Until: ready = e.condition.await_ready(); break;
    }
    if (ready) Run(e);
  }
  g_ticking = false;
  std::erase_if(entries, [](const auto& e) { return e->dead; });
}

void Routines::Reset() {
  // Set so that Destroy does not erase from the list being walked; the list is cleared afterwards.
  g_ticking = true;
  for (auto& e : Entries()) Destroy(*e);
  g_ticking = false;
  Entries().clear();
}

}  // namespace ludo
