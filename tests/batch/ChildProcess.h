#pragma once
// Runs a piece of a test in a child process, so it may change what only a whole process can
// change (resource limits, signal dispositions, the user, a private mount) and may even die
// without taking the test program with it.

#include <cstddef>
#include <functional>
#include <string>

// Runs `work` in a forked child and returns what it reported: empty when every check in it
// passed, otherwise what went wrong, or how the child ended when it did not end normally
// ("killed by signal 6" for an exception that escaped).
std::string runInChild(const std::function<std::string()>& work);

// Runs `work` in a forked child and kills it (SIGKILL) as soon as it calls the `ready` it is
// given, which never returns. Returns empty when the child died of that kill, otherwise how it
// ended instead.
std::string killChildWhenReady(const std::function<void(const std::function<void()>& ready)>& work);

// Sets the address-space limit (RLIMIT_AS) to what the process maps now plus `bytes`. False
// under AddressSanitizer, whose shadow memory makes such a limit meaningless.
bool limitAddressSpaceGrowth(std::size_t bytes);
