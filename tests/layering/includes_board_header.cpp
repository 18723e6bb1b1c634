// Compiled with the include path of the common library only: a board header must not be found there.
#include "client/board/board_layout.h"
