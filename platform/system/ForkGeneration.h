// ForkGeneration.h: tells a forked child from the process it was forked from.
#pragma once

namespace krd {

/// Counts the forks of the process, so that an object holding a connection, a descriptor or a
/// lock notices that it runs in a child (where it must not use the parent's) without asking
/// the kernel for the process id on every call.
unsigned ForkGeneration();

} // namespace krd
