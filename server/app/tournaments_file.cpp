// The tournaments file: its text handed to the checked reader.
#include "server/app/tournaments_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ludo::server::app {

// Loads the whole file into memory, hands its text and server_start to match::ReadTournamentPlans,
// and puts the path in front of the error that reader reports.
std::vector<match::TournamentPlan> ReadTournamentsFile(const std::string& path,
                                                       match::TournamentPlan::Clock::time_point server_start) {
  if (path.empty()) return {};
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the tournaments file " + path);
  std::stringstream text;
  text << in.rdbuf();
  try {
    return match::ReadTournamentPlans(text.str(), server_start);
  } catch (const std::runtime_error& e) {
    // Only std::runtime_error is reworded; an exception of another type passes through unchanged.
    throw std::runtime_error("the tournaments file " + path + ": " + e.what());
  }
}

}  // namespace ludo::server::app
