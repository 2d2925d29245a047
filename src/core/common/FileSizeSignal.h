#pragma once
// A write past the process's file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, whose default
// action ends the process and takes everything unsaved with it. Ignored, the same write fails
// with EFBIG, and every writer already treats a failed write as a failed save.

// Sets SIGXFSZ to be ignored for the whole process. Called once at start-up, before anything
// is written.
void ignoreFileSizeSignal();
