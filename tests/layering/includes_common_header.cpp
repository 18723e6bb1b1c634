// Compiled with the include path of the common library: its own header and the engine's are found.
#include "client/common/palette.h"
#include "client/platform/node.h"
