#include "core/common/FileSizeSignal.h"

// Windows raises no signal for a write past a size limit: such a write simply fails.
void ignoreFileSizeSignal() {}
