// Root: the integrity check of the login screen; it looks for superuser rights and only logs what it finds.
#pragma once

#include <string>

#include "client/platform/component.h"

namespace ludo {

class Root : public Component {
 public:
  // The debug line of the check: whether the client runs with superuser rights.
  static std::string Finding();
  void OnEnable() override;
};

}  // namespace ludo
