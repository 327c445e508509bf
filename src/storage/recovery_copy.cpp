// SPDX-License-Identifier: MIT
// The recovery copy: where it lives, the lock on its diskette, finding an earlier
// session's copy, and keeping this session's up to date.
#include "storage/recovery_copy.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "forms/field_engine.h"
#include "platform/backend.h"
#include "platform/folders.h"
#include "platform/host_files.h"
#include "platform/install_paths.h"
#include "storage/application_record.h"
#include "storage/saved_layout.h"

namespace {

struct RecoveryState {
    bool active = false;        // this run keeps a copy
    bool busy = false;          // another program holds the diskette folder
    std::string primary;        // RECOVER.SAV in drive A:'s folder (empty: no drive A:)
    std::string fallback;       // the state folder's copy for this diskette
    std::string states;         // the state folder (named when no copy can be kept)
    std::string path;           // where the copy is written now
    std::string found;          // the earlier session's copy, while it is dealt with
    bool copy_on_disk = false;  // this run's copy is at `path`
    bool was_changed = false;   // application_changed at the last sync
    bool unprotected_said = false;
    bool primary_left = false;            // a copy may still lie at `primary` after the move
    bool write_pending = false;           // the last write failed: tried again at the next key
    std::vector<std::string> superseded;  // older copies found beside the one offered
    unsigned long key_waits = 0;          // syncs so far (one per key the program waited for)
    unsigned long answers_at = 0;         // test hook: write the answers at this key wait...
    std::string answers_file;             // ...to this file
};

RecoveryState state;
// The answers the copy holds (or the last save took), and the answers now.
ApplicationRecord written{};
ApplicationRecord snapshot{};
// The record as the last sync found it, the forms' generation and field set then, and
// the copy's bytes (the record for `written`).
ApplicationRecord app_seen{};
std::uint32_t generation_seen = 0;
std::uint64_t fields_seen = 0;
SavedApplication image{};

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

const char* record_bytes(const ApplicationRecord& record) {
    return reinterpret_cast<const char*>(&record);
}

// Where an open form's field keeps its answer in the record; false for a field of
// some other buffer (a drive prompt, a question).
bool record_offset(const char* user_buffer, int width, std::size_t& offset) {
    const auto at = reinterpret_cast<std::uintptr_t>(user_buffer);
    const auto begin = reinterpret_cast<std::uintptr_t>(&app);
    if (at < begin || at + static_cast<std::size_t>(width) + 1 > begin + sizeof app) return false;
    offset = at - begin;
    return true;
}

// The answers as far as they are accepted: the record, with the text of every field
// of the open forms that the cursor has left (the screens' forms hand their fields
// back to the record only when the screen ends).
void take_snapshot() {
    snapshot = app;
    visit_accepted_fields(
        [](char* user_buffer, const char* text, int width, void*) {
            std::size_t at = 0;
            if (record_offset(user_buffer, width, at))
                std::memcpy(reinterpret_cast<char*>(&snapshot) + at, text,
                            static_cast<std::size_t>(width) + 1);
        },
        nullptr);
}

// The open forms' fields as a set (which answers they hold) and whether their
// accepted texts are those the copy holds; cheaper than a whole snapshot.
struct FieldsSeen {
    std::uint64_t set = 0;
    bool same_as_written = true;
};

FieldsSeen look_at_fields() {
    FieldsSeen seen;
    visit_accepted_fields(
        [](char* user_buffer, const char* text, int width, void* context) {
            auto& s = *static_cast<FieldsSeen*>(context);
            std::size_t at = 0;
            if (!record_offset(user_buffer, width, at)) return;
            s.set = (s.set ^ (at * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(width))) *
                    0x100000001B3ull;
            if (s.same_as_written && std::memcmp(record_bytes(written) + at, text,
                                                 static_cast<std::size_t>(width) + 1) != 0)
                s.same_as_written = false;
        },
        &seen);
    return seen;
}

void say_unprotected() {
    if (state.unprotected_said) return;
    state.unprotected_said = true;
    std::string where = state.primary.empty() ? std::string() : folder_of(state.primary);
    if (!state.states.empty()) {
        if (!where.empty()) where += " nor ";
        where += state.states;
    }
    console_write(
        "vantoly: the answers could not be protected against an interruption: no "
        "recovery copy could be written in " +
        (where.empty() ? std::string("any folder") : where) + "\n");
}

// Said once a run for each thing refused.
void say_not_private(const std::string& what) {
    static std::vector<std::string> said;
    for (const std::string& s : said)
        if (s == what) return;
    said.push_back(what);
    console_write("vantoly: " + what + "\n");
}

// The state folder, made when missing, used only while it is the user's own and
// nobody else may write it.
bool state_folder_usable(const std::string& folder) {
    if (!make_private_folder(folder)) return false;
    if (folder_privacy(folder) == FolderPrivacy::private_folder) return true;
    say_not_private("the folder " + folder +
                    " is not private to you (another user owns it or may write in it): no "
                    "recovery copy is kept there");
    return false;
}

// Writes the image where the copy lives; from drive A:'s folder it moves to the state
// folder, for the rest of the run, when the diskette cannot be written. There is
// only ever one copy of a diskette's answers: once the newer is in the state folder
// the one left on drive A: goes (where it cannot, it is the older by its time, which
// is what the next start looks at).
bool write_copy(const SavedApplication& bytes) {
    if (!state.primary.empty() && state.path == state.primary) {
        if (safe_write_private_file(state.primary, bytes)) return true;
        if (state.fallback.empty()) return false;
        state.path = state.fallback;
        state.primary_left = true;
    }
    if (state.path.empty() || !state_folder_usable(folder_of(state.path)) ||
        !safe_write_private_file(state.path, bytes))
        return false;
    if (state.primary_left && remove_file(state.primary)) state.primary_left = false;
    return true;
}

// Every copy of the diskette's answers goes: this run's, and any left where it lived
// before it moved.
void remove_copy() {
    if (state.copy_on_disk || state.primary_left) {
        if (!state.primary.empty() && remove_file(state.primary)) state.primary_left = false;
        if (!state.fallback.empty()) remove_file(state.fallback);
    }
    state.copy_on_disk = false;
}

// Whether the record holds anything the student gave: a byte other than a zero or a
// blank, the payment method "0" that the menu sets by itself aside.
bool holds_answers(const SavedApplication& bytes) {
    static const std::size_t payment_offset = [] {
        for (const auto& slot : saved_layout::scalar_slots)
            if (slot.name == "payment_method") return slot.offset;
        return saved_application_size;
    }();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == 0 || bytes[i] == ' ') continue;
        if (i == payment_offset && bytes[i] == '0') continue;
        return true;
    }
    return false;
}

void write_snapshot() {
    update_saved_image(image, written, snapshot);
    written = snapshot;
    // A screen shown counts as a change; with nothing in it there is nothing to keep.
    if (!holds_answers(image)) {
        remove_copy();
        return;
    }
    // Only what a field takes from the keyboard: a character an older saved file
    // brought in is kept as a blank, as the check of a found copy expects.
    SavedApplication typed = image;
    blank_untyped_text(typed);
    if (write_copy(typed)) {
        state.copy_on_disk = true;
        state.write_pending = false;
    } else {
        // What is on the disk is older than the answers: the next key tries again.
        state.write_pending = true;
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

// Older copies found beside the one offered: superseded by it, whatever becomes of it.
void remove_superseded() {
    for (const std::string& p : state.superseded) remove_file(p);
    state.superseded.clear();
}

}  // namespace

void recovery_begin(const std::string& drive_a_folder, const std::string& program_folder) {
    reset_recovery();
    read_test_hook();
    const std::string folder =
        canonical_folder(drive_a_folder.empty() ? program_folder : drive_a_folder);
    if (folder.empty()) return;
    state.fallback = recovery_state_path(folder);
    const std::string states = state.fallback.empty() ? std::string() : folder_of(state.fallback);
    state.states = states;
    const bool states_usable = !states.empty() && state_folder_usable(states);
    if (!states_usable) state.fallback.clear();
    // The lock of the program keeping this diskette's copy is a file of the user's own
    // in the private state folder, so that nobody else who can read the diskette
    // folder can take it. (The diskette folder itself is locked only while a file is
    // written there.) Without a state folder there is no lock to take.
    const std::string key = states_usable ? state.fallback.substr(states.size() + 1, 16) : "";
    const FolderLock lock =
        states_usable ? lock_with_file(states + "/" + key + ".lock") : FolderLock::unknown;
    // However the run ends (short of a kill), its lock file does not stay behind.
    static const bool at_exit = std::atexit([] { unlock_folder(true); }) == 0;
    static_cast<void>(at_exit);
    if (lock == FolderLock::busy) {
        state.busy = true;
        state.fallback.clear();
        return;
    }
    if (!drive_a_folder.empty()) {
        state.primary = folder + "/" + recovery_file_name;
        // The user's own drive A: folder holds the answers like the state folder.
        const std::string own = user_drive_a_folder();
        if (!own.empty() && canonical_folder(own) == folder &&
            folder_privacy(folder) != FolderPrivacy::private_folder) {
            say_not_private("the folder " + folder +
                            " is not private to you (another user owns it or may write in "
                            "it): no recovery copy is kept there");
            state.primary.clear();
        }
    }
    state.path = state.primary.empty() ? state.fallback : state.primary;
    // With nowhere to keep it the run still says, once answers come, that they are
    // not protected.
    state.active = true;
    // A write of the state folder's copy cut short leaves its temporary file there
    // (drive A:'s folder is tidied with the diskette's other files).
    if (!state.fallback.empty()) {
        const std::string name = state.fallback.substr(state.fallback.find_last_of('/') + 1);
        const std::string_view names[] = {name};
        settle_folder(folder_of(state.fallback), names);
    }
}

bool recovery_busy() {
    return state.busy;
}

RecoveryFound recovery_find(SavedApplication& found_image) {
    if (!state.active) return RecoveryFound::none;
    // The newest copy of this diskette's answers is the one offered; any other is
    // older (a run whose copy moved and could not remove the first) and goes with it.
    struct Candidate {
        const std::string* path;
        std::int64_t at;
    };
    std::vector<Candidate> present;
    for (const std::string* candidate : {&state.primary, &state.fallback}) {
        if (candidate->empty() || path_kind(*candidate) == PathKind::missing) continue;
        present.push_back({candidate, file_written_at(*candidate)});
    }
    if (present.empty()) return RecoveryFound::none;
    std::size_t newest = 0;
    for (std::size_t i = 1; i < present.size(); ++i)
        if (present[i].at >= present[newest].at) newest = i;
    for (std::size_t i = 0; i < present.size(); ++i)
        if (i != newest) state.superseded.push_back(*present[i].path);
    const std::string& chosen = *present[newest].path;
    state.found = chosen;

    // A copy older than the saved application beside it was taken by a save that
    // succeeded after it: never offered again.
    if (!state.primary.empty() && present[newest].at != 0) {
        const std::int64_t saved_at =
            file_written_at(folder_of(state.primary) + "/" + saved_file_name);
        if (saved_at > present[newest].at) {
            recovery_discard_found();
            return RecoveryFound::none;
        }
    }

    std::uint64_t size = 0;
    const PathKind kind = path_kind(chosen, &size);
    if (kind != PathKind::regular || size != saved_application_size) return RecoveryFound::damaged;
    if (&chosen == &state.fallback) {
        // The state folder's copy is read only when it is the user's own, unreadable
        // to anyone else: one planted there is never taken for the student's answers.
        std::string bytes;
        bool not_private = false;
        const FileRead read = read_private_file(chosen, saved_application_size, bytes, not_private);
        if (not_private) {
            say_not_private("the recovery copy " + chosen +
                            " is not private to you (another user owns it or may read it): "
                            "it is not read");
            state.found.clear();
            state.superseded.clear();
            return RecoveryFound::none;
        }
        if (read != FileRead::ok || bytes.size() != saved_application_size)
            return RecoveryFound::damaged;
        std::memcpy(found_image.data(), bytes.data(), saved_application_size);
    } else if (read_saved_file(chosen, found_image) != SavedFileStatus::ok) {
        return RecoveryFound::damaged;
    }
    // Garbage of the right length, or bytes no field takes: what the writer would make
    // of it differs.
    ApplicationRecord scratch{};
    load_saved_image(found_image, scratch);
    if (saved_image(scratch) != found_image || !saved_text_is_typed(found_image))
        return RecoveryFound::damaged;
    return RecoveryFound::readable;
}

std::string recovery_set_aside() {
    remove_superseded();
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
    remove_superseded();
}

void recovery_restored() {
    take_snapshot();
    write_snapshot();
    // The copy found stays until the new one is safely written.
    if (state.copy_on_disk) {
        if (state.found != state.path) remove_file(state.found);
        // The older copies go, but not where this run's new one now lies.
        std::erase(state.superseded, state.path);
        remove_superseded();
    }
    state.found.clear();
    state.was_changed = true;
}

namespace {

void bring_copy_up_to_date(bool changed);

}  // namespace

void recovery_sync(bool changed) {
    ++state.key_waits;
    bring_copy_up_to_date(changed);
    // The test hook writes after the copy, so that its own writes never come between
    // the copy's system calls.
    if (state.answers_at != 0 && state.key_waits == state.answers_at) {
        take_snapshot();
        write_saved_file(state.answers_file, snapshot);
    }
}

namespace {

void bring_copy_up_to_date(bool changed) {
    if (!state.active) return;
    if (!changed) {
        // A save took every answer: until the next change there is nothing to keep.
        if (state.was_changed) {
            take_snapshot();
            update_saved_image(image, written, snapshot);
            written = snapshot;
            remove_copy();
        }
        state.was_changed = false;
        return;
    }
    // Most keys change nothing accepted: no field of the open forms was entered,
    // checked, blanked or ended since the last key. Answers reach the record only
    // through forms, and what the program changes after a form has ended (the
    // campus-dependent answers, a row deleted, a loaded application) it changes
    // before it waits for the next key, so it is found at the next key wait.
    const bool first = !state.was_changed;
    state.was_changed = true;
    if (state.write_pending) {
        // The copy on the disk is behind the answers: written again before anything.
        take_snapshot();
        write_snapshot();
        return;
    }
    const std::uint32_t generation = accepted_fields_generation();
    if (!first && generation == generation_seen) return;
    generation_seen = generation;
    const bool record_same = std::memcmp(&app, &app_seen, sizeof app) == 0;
    if (!record_same) app_seen = app;
    const FieldsSeen seen = look_at_fields();
    const bool set_same = seen.set == fields_seen;
    fields_seen = seen.set;
    if (!first && record_same && set_same && seen.same_as_written) return;
    take_snapshot();
    if (std::memcmp(&snapshot, &written, sizeof snapshot) == 0) return;
    write_snapshot();
}

}  // namespace

std::uint64_t recovery_make_room(const std::string& folder) {
    if (!state.copy_on_disk || state.path != state.primary || state.primary.empty()) return 0;
    if (canonical_folder(folder) != folder_of(state.primary)) return 0;
    std::uint64_t size = 0;
    if (path_kind(state.primary, &size) != PathKind::regular || !remove_file(state.primary))
        return 0;
    state.copy_on_disk = false;
    state.write_pending = true;
    return bytes_taken(size, folder);
}

void recovery_end() {
    remove_copy();
    state.active = false;
    unlock_folder(true);
}

std::string recovery_path() {
    return state.active && state.copy_on_disk && !state.write_pending ? state.path : std::string();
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
    app_seen = ApplicationRecord{};
    generation_seen = 0;
    fields_seen = 0;
    image = saved_image(written);
}
