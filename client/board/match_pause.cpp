// MatchPause: stops frame time while shown and gives back the earlier time scale when hidden.
#include "client/board/match_pause.h"

#include "client/platform/time.h"

namespace ludo {

void MatchPause::OnEnable() {
  resumeScale_ = Time::timeScale();
  Time::timeScale(0);
}

void MatchPause::OnDisable() { Time::timeScale(resumeScale_); }

}  // namespace ludo
