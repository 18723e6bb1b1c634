// The overlay every screen puts on top: the sliding notices, the warning dialog and the busy spinner.
#pragma once

#include "client/platform/node.h"

namespace ludo {

// Builds the top-level node "Overlay" with MessageManager, ShowErrorMessage and Loader wired to their
// nodes ("Notice"/"NoticeText", "WarningDialog"/"WarningHeader"/"WarningMessage"/"WarningClose",
// "Spinner"/"SpinnerPiece0".."7"). Call it last in a scene builder so that it draws above everything.
Node* BuildOverlay(Node& root);

}  // namespace ludo
