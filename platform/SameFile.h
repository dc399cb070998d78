// Whether two names reach one file, before either is opened: a run that writes two of its
// outputs to one file, or its report over its input, destroys what it wanted to keep.
#pragma once

#include <string>

namespace morvex {

// True when opening `first` and `second` would reach one file, and for two equal names. Two
// existing files are one when their identities are equal. Otherwise (one or both not yet
// created) they are one when their directories exist and are one directory and their last
// components are equal, or when their absolute, "."- and ".."-collapsed names are equal. On
// Windows every name comparison ignores case the way the file system does; on POSIX a
// dangling symbolic link stands for the file that opening it would create. A name holding a
// NUL byte is never opened, so it is one file with no other name.
bool namesOneFile(const std::string& first, const std::string& second);

}  // namespace morvex
