/*
 * Installs SIG_IGN for SIGXFSZ through sigaction with an empty signal mask, discarding the
 * previous action.
 */
#include "core/common/FileSizeSignal.h"

#include <csignal>

void ignoreFileSizeSignal() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGXFSZ, &action, nullptr);
}
