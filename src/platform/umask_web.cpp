// SPDX-License-Identifier: MIT
// emscripten's C library starts with a file-creation mask of 0777, so a file given
// the mode "0666 less the mask" could not be read back. The usual mask is set
// before the program starts.
#include <sys/stat.h>

namespace {

const bool usual_mask_set = [] {
    ::umask(022);
    return true;
}();

}  // namespace
