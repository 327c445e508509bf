// SPDX-License-Identifier: MIT
// The recovery copy: where it lives, the lock on its diskette, finding an earlier
// session's copy, and keeping this session's up to date.
#include "storage/recovery_copy.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "forms/field_engine.h"
#include "platform/backend.h"
#include "platform/folders.h"
#include "storage/application_record.h"
#include "storage/safe_write.h"

namespace {

struct RecoveryState {
    bool active = false;          // this run keeps a copy
    bool busy = false;            // another program holds the diskette folder
    std::string primary;          // RECOVER.SAV in drive A:'s folder (empty: no drive A:)
    std::string fallback;         // the state folder's copy for this diskette
    std::string path;             // where the copy is written now
    std::string found;            // the earlier session's copy, while it is dealt with
    bool copy_on_disk = false;    // this run's copy is at `path`
    bool was_changed = false;     // application_changed at the last sync
    bool unprotected_said = false;
    unsigned long key_waits = 0;  // syncs so far (one per key the program waited for)
    unsigned long answers_at = 0; // test hook: write the answers at this key wait...
    std::string answers_file;     // ...to this file
};

RecoveryState state;
// The answers the copy holds (or the last save took), and the answers now.
ApplicationRecord written{};
ApplicationRecord snapshot{};

// FNV-1a, 64 bits: a file name for each diskette folder.
std::string folder_key(const std::string& folder) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : folder) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string folder_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The answers as far as they are accepted: the record, with the text of every field
// of the open forms that the cursor has left (the screens' forms hand their fields
// back to the record only when the screen ends).
void take_snapshot() {
    snapshot = app;
    visit_accepted_fields(
        [](char* user_buffer, const char* text, int width, void*) {
            const auto* first = reinterpret_cast<const char*>(&app);
            const auto at = reinterpret_cast<std::uintptr_t>(user_buffer);
            const auto begin = reinterpret_cast<std::uintptr_t>(first);
            const std::size_t n = static_cast<std::size_t>(width) + 1;
            if (at < begin || at + n > begin + sizeof app) return;  // not an answer
            std::memcpy(reinterpret_cast<char*>(&snapshot) + (at - begin), text, n);
        },
        nullptr);
}

void say_unprotected() {
    if (state.unprotected_said) return;
    state.unprotected_said = true;
    std::string where = state.primary.empty() ? std::string() : folder_of(state.primary);
    if (!state.fallback.empty()) {
        if (!where.empty()) where += " nor ";
        where += folder_of(state.fallback);
    }
    console_write("vantoly: the answers could not be protected against an interruption: no "
                  "recovery copy could be written in " +
                  (where.empty() ? std::string("any folder") : where) + "\n");
}

// Writes the image where the copy lives; from drive A:'s folder it moves to the state
// folder when the diskette cannot be written.
bool write_copy(const SavedApplication& image) {
    if (!state.path.empty() && safe_write_file(state.path, image)) return true;
    if (state.path == state.primary && !state.fallback.empty() &&
        make_private_folder(folder_of(state.fallback)) &&
        safe_write_file(state.fallback, image)) {
        state.path = state.fallback;
        return true;
    }
    return false;
}

void remove_copy() {
    if (state.copy_on_disk) remove_file(state.path);
    state.copy_on_disk = false;
}

void write_snapshot() {
    written = snapshot;
    if (write_copy(saved_image(snapshot))) {
        state.copy_on_disk = true;
    } else {
        state.copy_on_disk = false;
        say_unprotected();
    }
}

void read_test_hook() {
    // VANTOLY_TEST_ANSWERS_AT_KEY=K:FILE writes the accepted answers as a saved file
    // when the program is about to wait for key K: what a kill at that key must keep.
    const char* hook = std::getenv("VANTOLY_TEST_ANSWERS_AT_KEY");
    if (hook == nullptr) return;
    const char* end = hook + std::strlen(hook);
    unsigned long at = 0;
    auto [p, ec] = std::from_chars(hook, end, at);
    if (ec != std::errc() || p == end || *p != ':') return;
    state.answers_at = at;
    state.answers_file.assign(p + 1, end);
}

}  // namespace

void recovery_begin(const std::string& drive_a_folder, const std::string& program_folder) {
    reset_recovery();
    read_test_hook();
    const std::string folder =
        canonical_folder(drive_a_folder.empty() ? program_folder : drive_a_folder);
    if (folder.empty()) return;
    if (lock_folder(folder) == FolderLock::busy) {
        state.busy = true;
        return;
    }
    if (!drive_a_folder.empty()) state.primary = folder + "/" + recovery_file_name;
    state.fallback = recovery_state_path(folder);
    state.path = state.primary.empty() ? state.fallback : state.primary;
    state.active = !state.path.empty();
}

bool recovery_busy() {
    return state.busy;
}

RecoveryFound recovery_find(SavedApplication& image) {
    if (!state.active) return RecoveryFound::none;
    for (const std::string* candidate : {&state.primary, &state.fallback}) {
        if (candidate->empty()) continue;
        std::uint64_t size = 0;
        const PathKind kind = path_kind(*candidate, &size);
        if (kind == PathKind::missing) continue;
        state.found = *candidate;
        if (kind != PathKind::regular || size != saved_application_size ||
            read_saved_file(*candidate, image) != SavedFileStatus::ok)
            return RecoveryFound::damaged;
        // Garbage of the right length: what the writer would make of it differs.
        ApplicationRecord scratch{};
        load_saved_image(image, scratch);
        if (saved_image(scratch) != image) return RecoveryFound::damaged;
        return RecoveryFound::readable;
    }
    return RecoveryFound::none;
}

std::string recovery_set_aside() {
    const std::string from = state.found;
    state.found.clear();
    if (from.empty()) return std::string();
    const std::string to = from + ".bad";
    if (!rename_path(from, to)) return std::string();
    return to.substr(to.find_last_of('/') + 1);
}

void recovery_discard_found() {
    if (!state.found.empty()) remove_file(state.found);
    state.found.clear();
}

void recovery_restored() {
    take_snapshot();
    write_snapshot();
    // The copy found stays until the new one is safely written.
    if (state.copy_on_disk && state.found != state.path) recovery_discard_found();
    state.found.clear();
    state.was_changed = true;
}

void recovery_sync(bool changed) {
    ++state.key_waits;
    if (state.answers_at != 0 && state.key_waits == state.answers_at) {
        take_snapshot();
        write_saved_file(state.answers_file, snapshot);
    }
    if (!state.active) return;
    if (!changed) {
        // A save took every answer: until the next change there is nothing to keep.
        if (state.was_changed) {
            take_snapshot();
            written = snapshot;
            remove_copy();
        }
        state.was_changed = false;
        return;
    }
    state.was_changed = true;
    take_snapshot();
    if (std::memcmp(&snapshot, &written, sizeof snapshot) == 0) return;
    write_snapshot();
}

void recovery_end() {
    remove_copy();
    state.active = false;
}

std::string recovery_path() {
    return state.active ? state.path : std::string();
}

std::string recovery_state_path(const std::string& diskette_folder) {
    const std::string states = user_state_folder();
    if (states.empty()) return std::string();
    return states + "/" + folder_key(diskette_folder) + ".SAV";
}

void reset_recovery() {
    unlock_folder();
    state = RecoveryState{};
    written = ApplicationRecord{};
    snapshot = ApplicationRecord{};
}
