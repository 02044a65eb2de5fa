/*
 * Installs a process-wide SIGXFSZ handler with an empty body.
 */
#include "FileSizeSignal.h"

#include <csignal>

namespace {

void IgnoreFileSize(int) {}

}  // namespace

void CatchFileSizeSignal()
{
    struct sigaction action {};
    action.sa_handler = IgnoreFileSize;
    // SA_RESTART lets system calls the signal interrupts resume rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}
