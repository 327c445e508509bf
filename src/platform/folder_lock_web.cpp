// SPDX-License-Identifier: MIT
// The folder lock in the browser. Drive A: lives in the site's storage, shared by
// every tab of the site, and the page holds the site's lock (Web Locks) for the tab
// that opened first: a later tab is the second program on one diskette, and its
// recovery copy's lock is busy. That tab keeps its drives in its own memory (the
// page does not give it the site's storage), so the lock a save takes on a drive
// folder is always its own to take.
#include <emscripten/emscripten.h>

#include <string_view>

#include "platform/folders.h"

namespace {

// 0 when another tab holds the site's lock. A program run without the page (the
// headless program under node) shares its folders with nothing of the page's.
EM_JS(int, page_holds_site_lock, (), {
    // Written with == alone: the formatter splits JavaScript's ===.
    return Module.vantolyLockHeld == false ? 0 : 1;
});

bool on_a_drive(std::string_view path) {
    return path.starts_with("/A/") || path.starts_with("/B/");
}

}  // namespace

FolderLock lock_with_file(const std::string& lock_file) {
    unlock_folder();
    if (lock_file.empty()) return FolderLock::unknown;
    if (!on_a_drive(lock_file) && page_holds_site_lock() == 0) return FolderLock::busy;
    return FolderLock::held;
}

void unlock_folder(bool remove) {
    (void)remove;
}
