// SPDX-License-Identifier: MIT
// The folder lock in the browser: drive A: lives in the site's storage, shared by
// every tab of the site, and the page holds the site's lock (Web Locks) for the tab
// that opened first. A later tab is the second program on one diskette.
#include <emscripten/emscripten.h>

#include "platform/folders.h"

namespace {

// 1 when the page got the site's lock, 0 when another tab holds it. A program run
// without the page (under node) has nothing to share its folder with.
EM_JS(int, page_holds_site_lock, (), {
    // Written with == alone: the formatter splits JavaScript's ===.
    return Module.vantolyLockHeld == false ? 0 : 1;
});

bool locked = false;

}  // namespace

FolderLock lock_folder(const std::string& folder) {
    unlock_folder();
    if (folder.empty()) return FolderLock::unknown;
    if (page_holds_site_lock() == 0) return FolderLock::busy;
    locked = true;
    return FolderLock::held;
}

void unlock_folder() {
    locked = false;
}
