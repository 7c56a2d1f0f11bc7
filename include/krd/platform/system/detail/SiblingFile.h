// SiblingFile.h: a new file beside a target, for writing that replaces the target only when
// the whole content is on disk.
#pragma once

#include <string>

namespace krd {

/// A new file beside the target (the target's name with a random suffix), created exclusively so
/// that no other file is touched; its descriptor, or -1 with errno set. siblingPath receives the
/// path of the file.
int CreateSiblingFile(const std::string& target, std::string& siblingPath);

/// Writes all the bytes to the descriptor (going on after short writes and interruptions);
/// false with errno set when the system refused.
bool WriteAllBytes(int fd, const std::string& bytes);

} // namespace krd
