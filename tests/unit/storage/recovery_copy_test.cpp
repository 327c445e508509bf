// SPDX-License-Identifier: MIT
// The recovery copy: what it holds while forms are open, where it lives, how an
// earlier session's copy is found or set aside, the lock on a diskette, and the image
// brought up to date slot by slot.
#include "storage/recovery_copy.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "../test_support.h"
#include "forms/text.h"
#include "forms/windows.h"
#include "platform/backend.h"
#include "platform/key_script.h"
#include "platform/write_fault.h"
#include "shell/program_state.h"
#include "storage/application_record.h"
#include "storage/saved_file.h"
#include "storage_test_support.h"

namespace {

using storage_test::ScratchFolder;
namespace fs = std::filesystem;

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put_file(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string image_bytes(const ApplicationRecord& record) {
    const SavedApplication image = saved_image(record);
    return std::string(image.data(), image.size());
}

bool changed_for_sync = true;
void sync_hook() {
    recovery_sync(changed_for_sync);
}

class RecoveryCopy : public FormsTest {
  protected:
    void SetUp() override {
        clean();
        const char* old = std::getenv("XDG_STATE_HOME");
        had_state_ = old != nullptr;
        if (had_state_) old_state_ = old;
        ::setenv("XDG_STATE_HOME", state_.path().c_str(), 1);
    }
    void TearDown() override {
        clean();
        if (had_state_)
            ::setenv("XDG_STATE_HOME", old_state_.c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
    }
    static void clean() {
        reset_forms();
        reset_program_state();
        set_key_wait_hook(nullptr);
        changed_for_sync = true;
    }
    static void keys(std::string_view script) {
        KeyScript s = parse_key_script(script);
        ASSERT_EQ(s.error, "") << script;
        install_keys(s.keys);
    }
    // Runs the newest form until its keys run out (it stays open) or it ends.
    static void read() {
        try {
            static_cast<void>(form_read());
        } catch (const InputEnded&) {
        }
    }
    std::string copy() const { return disk_.file(recovery_file_name); }

    ScratchFolder disk_;   // drive A:
    ScratchFolder state_;  // $XDG_STATE_HOME
    bool had_state_ = false;
    std::string old_state_;
};

// The program changes answers outside a form only just before it begins the next one
// (a screen shown again, a question): a form begun and ended stands for that.
void next_form() {
    open_window(0, 0, 24, 79, border_none, 0x1F, 0x1F);
    static_cast<void>(form_begin(0x70, 0x0F));
    static_cast<void>(form_read());
    close_window();
}

ApplicationRecord with_answers() {
    ApplicationRecord r{};
    set_text(r.campus, "BELMARA STATE UNIVERSITY");
    set_text(r.last_name, "Novak");
    set_text(r.prep_courses[3].title, "ALGEBRA");
    r.colleges[2].institution_confirmed = 1;
    r.institution_not_listed[first_college_grid_row + 2] = 1;
    r.eops_college_not_listed = 1;
    return r;
}

// --- What the copy holds -----------------------------------------------------------

// A field the cursor has left counts as answered; what is being typed into the
// field under the cursor does not, until that field is left too.
TEST_F(RecoveryCopy, HoldsEveryFieldLeftButNotTheTypingInTheCurrentOne) {
    recovery_begin(disk_.path().string(), "");
    set_key_wait_hook(sync_hook);
    keys(R"("Novak" Enter "Pe")");
    open_window(0, 0, 24, 79, border_none, 0x1F, 0x1F);
    ASSERT_EQ(form_begin(0x70, 0x0F), FormResult::done);
    ASSERT_EQ(form_field(2, 10, app.last_name, "?????????????????????????", 0, 1, nullptr, 100),
              FormResult::done);
    ASSERT_EQ(form_field(3, 10, app.first_name, "???????????????", 0, 1, nullptr, 101),
              FormResult::done);
    read();  // the keys end with "Pe" typed into the first name

    ApplicationRecord expected{};
    set_text(expected.last_name, "Novak                    ");
    set_text(expected.first_name, "               ");
    EXPECT_EQ(file_bytes(copy()), image_bytes(expected));
    // The record itself has neither: the form hands its fields back only when it ends.
    EXPECT_STREQ(app.last_name, "                         ");
}

TEST_F(RecoveryCopy, ASaveRemovesItAndNothingIsKeptWithoutAnswers) {
    recovery_begin(disk_.path().string(), "");
    app = with_answers();
    recovery_sync(true);
    EXPECT_EQ(file_bytes(copy()), image_bytes(app));
    recovery_sync(false);  // application_changed cleared: a save took them
    EXPECT_FALSE(fs::exists(copy()));

    // Blank answers and the payment method the menu sets are no answers.
    reset_application_record();
    set_text(app.last_name, "          ");
    set_text(app.payment_method, "0");
    next_form();
    recovery_sync(true);
    EXPECT_FALSE(fs::exists(copy()));
    set_text(app.payment_method, "2");
    next_form();
    recovery_sync(true);
    EXPECT_EQ(file_bytes(copy()), image_bytes(app));

    recovery_end();
    EXPECT_FALSE(fs::exists(copy()));
    set_text(app.last_name, "Later");
    next_form();
    recovery_sync(true);  // the program is ending: nothing more is written
    EXPECT_FALSE(fs::exists(copy()));
}

// --- Where it lives ----------------------------------------------------------------

TEST_F(RecoveryCopy, MovesToTheStateFolderWhenDriveACannotBeWritten) {
    const std::string gone = disk_.file("no such folder");
    recovery_begin(gone, "");
    app = with_answers();
    recovery_sync(true);
    const std::string kept = recovery_state_path(gone);
    EXPECT_EQ(recovery_path(), kept);
    EXPECT_EQ(kept.rfind(state_.path().string() + "/vantoly/", 0), 0u) << kept;
    EXPECT_EQ(file_bytes(kept), image_bytes(app));
    // Two diskettes never share one copy.
    EXPECT_NE(recovery_state_path(gone), recovery_state_path(disk_.path().string()));
    EXPECT_NE(kept.find(".SAV"), std::string::npos);
}

TEST_F(RecoveryCopy, WithoutDriveAItIsKeptInTheStateFolderForTheProgramsFolder) {
    recovery_begin("", disk_.path().string());
    app = with_answers();
    recovery_sync(true);
    EXPECT_EQ(recovery_path(), recovery_state_path(fs::canonical(disk_.path()).string()));
    EXPECT_TRUE(fs::exists(recovery_path()));
    EXPECT_FALSE(fs::exists(copy()));
}

TEST_F(RecoveryCopy, SaysOnceWhenNoCopyCanBeWritten) {
    const std::string gone = disk_.file("no such folder");
    put_file(state_.file("vantoly"), "a file where the folder would be");
    recovery_begin(gone, "");
    testing::internal::CaptureStdout();
    app = with_answers();
    recovery_sync(true);
    set_text(app.last_name, "Again");
    next_form();
    recovery_sync(true);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("could not be protected"), std::string::npos) << said;
    EXPECT_EQ(said.find("could not be protected"), said.rfind("could not be protected"));
    EXPECT_TRUE(recovery_path().empty() || !fs::exists(recovery_path()));
}

TEST_F(RecoveryCopy, ASecondProgramOnTheSameDisketteKeepsNoCopy) {
    put_file(copy(), image_bytes(with_answers()));
    // The first program holds the diskette's lock: its lock file in the state folder.
    const std::string lock_file =
        recovery_state_path(fs::canonical(disk_.path()).string())
            .replace(recovery_state_path(fs::canonical(disk_.path()).string()).size() - 4, 4,
                     ".lock");
    fs::create_directories(fs::path(lock_file).parent_path());
    fs::permissions(fs::path(lock_file).parent_path(), fs::perms::owner_all);
    const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);

    recovery_begin(disk_.path().string(), "");
    EXPECT_TRUE(recovery_busy());
    SavedApplication image{};
    EXPECT_EQ(recovery_find(image), RecoveryFound::none);
    set_text(app.last_name, "Second");
    next_form();
    recovery_sync(true);
    EXPECT_EQ(file_bytes(copy()), image_bytes(with_answers()));  // the first one's, untouched
    ::close(fd);
    // Once the first program has ended, the next one has the diskette to itself;
    // another user's lock on the folder itself silences nothing.
    const int folder_fd = ::open(disk_.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder_fd, 0);
    ASSERT_EQ(::flock(folder_fd, LOCK_EX | LOCK_NB), 0);
    recovery_begin(disk_.path().string(), "");
    EXPECT_FALSE(recovery_busy());
    EXPECT_EQ(recovery_find(image), RecoveryFound::readable);
    ::close(folder_fd);
}

// --- An earlier session's copy ----------------------------------------------------

TEST_F(RecoveryCopy, FindsAWholeCopyAndSetsAsideEveryOtherKind) {
    const std::string good = image_bytes(with_answers());
    std::string garbage(saved_application_size, 'X');
    std::string line_ends = good;
    line_ends[3000] = '\n';  // a byte the writer never writes
    struct Case {
        const char* what;
        void (*make)(const std::string& path, const std::string& good);
        RecoveryFound found;
    };
    const Case cases[] = {
        {"missing", [](const std::string&, const std::string&) {}, RecoveryFound::none},
        {"whole", [](const std::string& p, const std::string& g) { put_file(p, g); },
         RecoveryFound::readable},
        {"short",
         [](const std::string& p, const std::string& g) { put_file(p, g.substr(0, 4000)); },
         RecoveryFound::damaged},
        {"long", [](const std::string& p, const std::string& g) { put_file(p, g + "x"); },
         RecoveryFound::damaged},
        {"empty", [](const std::string& p, const std::string&) { put_file(p, ""); },
         RecoveryFound::damaged},
        {"folder", [](const std::string& p, const std::string&) { fs::create_directory(p); },
         RecoveryFound::damaged},
        {"fifo", [](const std::string& p, const std::string&) { ::mkfifo(p.c_str(), 0600); },
         RecoveryFound::damaged},
        {"link to a whole copy",
         [](const std::string& p, const std::string& g) {
             put_file(p + ".target", g);
             fs::create_symlink(p + ".target", p);
         },
         RecoveryFound::damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder disk;
        const std::string path = disk.file(recovery_file_name);
        c.make(path, good);
        recovery_begin(disk.path().string(), "");
        SavedApplication image{};
        EXPECT_EQ(recovery_find(image), c.found);
        if (c.found == RecoveryFound::readable) {
            EXPECT_EQ(std::string(image.data(), image.size()), good);
        }
        if (c.found == RecoveryFound::damaged) {
            EXPECT_EQ(recovery_set_aside(), std::string(recovery_file_name) + ".bad");
            EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
            EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".bad")));
        }
        reset_recovery();
    }
    for (const std::string* bytes : {&garbage, &line_ends}) {
        ScratchFolder disk;
        put_file(disk.file(recovery_file_name), *bytes);
        recovery_begin(disk.path().string(), "");
        SavedApplication image{};
        EXPECT_EQ(recovery_find(image), RecoveryFound::damaged);
        EXPECT_EQ(recovery_set_aside(), "RECOVER.SAV.bad");
        EXPECT_EQ(file_bytes(disk.file("RECOVER.SAV.bad")), *bytes);
        reset_recovery();
    }
}

TEST_F(RecoveryCopy, ACopyInTheStateFolderIsFoundTooAndMovesBackToDriveA) {
    recovery_begin(disk_.path().string(), "");
    const std::string elsewhere = recovery_state_path(fs::canonical(disk_.path()).string());
    fs::create_directories(fs::path(elsewhere).parent_path());
    put_file(elsewhere, image_bytes(with_answers()));
    fs::permissions(elsewhere, fs::perms::owner_read | fs::perms::owner_write);
    SavedApplication image{};
    ASSERT_EQ(recovery_find(image), RecoveryFound::readable);
    ASSERT_TRUE(load_saved_image(image, app));
    recovery_restored();
    EXPECT_EQ(file_bytes(copy()), std::string(image.data(), image.size()));
    EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(RecoveryCopy, RefusedCopyIsRemoved) {
    put_file(copy(), image_bytes(with_answers()));
    recovery_begin(disk_.path().string(), "");
    SavedApplication image{};
    ASSERT_EQ(recovery_find(image), RecoveryFound::readable);
    recovery_discard_found();
    EXPECT_FALSE(fs::exists(copy()));
}

// --- One copy, never a stale one ----------------------------------------------------

std::string state_copy_of(const ScratchFolder& disk) {
    return recovery_state_path(fs::canonical(disk.path()).string());
}

void set_written_at(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// When drive A: stops taking the copy, the newer one goes to the state folder and the
// older one on drive A: goes: the next start finds the newer answers only.
TEST_F(RecoveryCopy, WhenTheCopyMovesTheOldOneOnDriveAGoes) {
    recovery_begin(disk_.path().string(), "");
    app = with_answers();
    recovery_sync(true);
    ASSERT_TRUE(fs::exists(copy()));
    set_write_fault(WriteFault::create);  // drive A: full: no file can be made there
    set_text(app.first_name, "Newer");
    next_form();
    recovery_sync(true);
    set_write_fault(WriteFault::none);
    // The fault hook fails every write, so the state folder's too: tried again at the
    // next key.
    EXPECT_EQ(recovery_path(), "");
    recovery_sync(true);
    EXPECT_EQ(recovery_path(), state_copy_of(disk_));
    EXPECT_FALSE(fs::exists(copy()));
    EXPECT_EQ(file_bytes(state_copy_of(disk_)), image_bytes(app));
    struct stat st {};
    ASSERT_EQ(::stat(state_copy_of(disk_).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A normal end removes every copy of the diskette.
    recovery_end();
    EXPECT_FALSE(fs::exists(copy()));
    EXPECT_FALSE(fs::exists(state_copy_of(disk_)));
}

// Two copies of one diskette (one could not be removed): the newer is offered, the
// older goes with it whatever the answer; a copy older than the saved application
// beside it is never offered.
TEST_F(RecoveryCopy, OnlyTheNewestCopyIsOfferedAndNeverOneOlderThanTheSave) {
    ApplicationRecord older = with_answers();
    ApplicationRecord newer = with_answers();
    set_text(newer.first_name, "Newer");
    const struct {
        const char* what;
        std::int64_t drive_a_at, state_at, saved_at;  // 0: no such file
        bool refuse;
        const ApplicationRecord* offered;
    } cases[] = {
        {"state copy newer, restored", 1000, 2000, 0, false, &newer},
        {"drive A: copy newer, refused", 2000, 1000, 0, true, &newer},
        {"state copy newer, saved before", 1000, 2000, 500, false, &newer},
        {"both older than the save", 1000, 2000, 3000, false, nullptr},
        {"drive A: copy older than the save", 1000, 0, 1500, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder disk;
        recovery_begin(disk.path().string(), "");
        const std::string a = disk.file(recovery_file_name);
        const std::string st = state_copy_of(disk);
        if (c.drive_a_at != 0) {
            put_file(a, image_bytes(c.drive_a_at > c.state_at ? newer : older));
            set_written_at(a, c.drive_a_at);
        }
        if (c.state_at != 0) {
            put_file(st, image_bytes(c.state_at > c.drive_a_at ? newer : older));
            ::chmod(st.c_str(), 0600);
            set_written_at(st, c.state_at);
        }
        if (c.saved_at != 0) {
            put_file(disk.file("saved"), image_bytes(older));
            set_written_at(disk.file("saved"), c.saved_at);
        }
        SavedApplication image{};
        const RecoveryFound found = recovery_find(image);
        if (c.offered == nullptr) {
            EXPECT_EQ(found, RecoveryFound::none);
        } else {
            ASSERT_EQ(found, RecoveryFound::readable);
            EXPECT_EQ(std::string(image.data(), image.size()), image_bytes(*c.offered));
            if (c.refuse) {
                recovery_discard_found();
            } else {
                ASSERT_TRUE(load_saved_image(image, app));
                recovery_restored();
            }
        }
        // At most one copy is left: the one this run keeps, on drive A:.
        EXPECT_FALSE(fs::exists(st));
        EXPECT_EQ(fs::exists(a), c.offered != nullptr && !c.refuse);
        if (fs::exists(a)) {
            EXPECT_EQ(file_bytes(a), image_bytes(*c.offered));
        }
        reset_recovery();
        reset_program_state();
    }
}

// A state folder another user may write, or a copy there another user owns or may
// read, is never used: nothing is read from it (a planted copy is never offered) and
// nothing written to it; the console says why.
TEST_F(RecoveryCopy, AStateFolderOrCopyThatIsNotPrivateIsNotUsed) {
    const std::string gone = disk_.file("no such folder");
    const std::string planted = recovery_state_path(gone);
    fs::create_directories(fs::path(planted).parent_path());
    put_file(planted, image_bytes(with_answers()));
    ::chmod(planted.c_str(), 0600);
    ::chmod(fs::path(planted).parent_path().c_str(), 0777);
    testing::internal::CaptureStdout();
    recovery_begin(gone, "");
    SavedApplication image{};
    EXPECT_EQ(recovery_find(image), RecoveryFound::none);
    app = with_answers();
    set_text(app.first_name, "Mine");
    recovery_sync(true);
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("is not private to you"), std::string::npos) << said;
    EXPECT_NE(said.find("could not be protected"), std::string::npos) << said;
    EXPECT_EQ(file_bytes(planted), image_bytes(with_answers()));  // neither read nor replaced
    reset_recovery();

    // A private folder, the copy readable by others: not read, and said.
    ::chmod(fs::path(planted).parent_path().c_str(), 0700);
    ::chmod(planted.c_str(), 0644);
    testing::internal::CaptureStdout();
    recovery_begin(gone, "");
    EXPECT_EQ(recovery_find(image), RecoveryFound::none);
    said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("it is not read"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(planted));
}

// The user's own drive A: folder holds the answers like the state folder: when
// another user may write it, no copy is kept there (it goes to the state folder).
TEST_F(RecoveryCopy, TheUsersOwnDriveAFolderIsUsedOnlyWhenPrivate) {
    ScratchFolder data;
    const std::string own = data.file("vantoly/A");
    fs::create_directories(own);
    ::chmod(own.c_str(), 0777);
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved_env = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    testing::internal::CaptureStdout();
    recovery_begin(own, "");
    app = with_answers();
    recovery_sync(true);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("is not private to you"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(own + "/" + recovery_file_name));
    EXPECT_EQ(recovery_path(), recovery_state_path(fs::canonical(own).string()));
    reset_recovery();
    ::chmod(own.c_str(), 0700);
    recovery_begin(own, "");
    recovery_sync(true);
    EXPECT_TRUE(fs::exists(own + "/" + recovery_file_name));
    if (old != nullptr)
        ::setenv("XDG_DATA_HOME", saved_env.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// Bytes no field takes from the keyboard mark a copy the program did not write; a
// character an older saved file brought in is written to the copy as a blank.
TEST_F(RecoveryCopy, ACopyWithBytesNoFieldTakesIsDamaged) {
    for (const int bad : {0xFF, 0xFE, 0x80}) {
        SCOPED_TRACE(static_cast<int>(bad));
        ScratchFolder disk;
        std::string bytes = image_bytes(with_answers());
        const std::size_t at = bytes.find("Novak");
        ASSERT_NE(at, std::string::npos);
        bytes[at + 1] = static_cast<char>(bad);
        put_file(disk.file(recovery_file_name), bytes);
        recovery_begin(disk.path().string(), "");
        SavedApplication image{};
        EXPECT_EQ(recovery_find(image), RecoveryFound::damaged);
        reset_recovery();
    }
    recovery_begin(disk_.path().string(), "");
    app = with_answers();
    app.last_name[1] = '\x82';
    recovery_sync(true);
    const std::string written = file_bytes(copy());
    EXPECT_NE(written.find("N vak"), std::string::npos);
    reset_recovery();
    recovery_begin(disk_.path().string(), "");
    SavedApplication image{};
    EXPECT_EQ(recovery_find(image), RecoveryFound::readable);
}

// --- The image brought up to date --------------------------------------------------

// Whatever bytes of the record change, the image brought up to date is the one
// written anew.
TEST(SavedImageUpdate, EqualsAWholeNewImageAfterAnyChange) {
    std::mt19937 random(1995);
    ApplicationRecord before = with_answers();
    SavedApplication image = saved_image(before);
    for (int round = 0; round < 400; ++round) {
        ApplicationRecord after = before;
        auto* bytes = reinterpret_cast<unsigned char*>(&after);
        const int changes = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < changes; ++i) {
            const std::size_t at = random() % sizeof after;
            const std::uint32_t pick = random() % 4;
            bytes[at] = pick == 0   ? 0
                        : pick == 1 ? ' '
                                    : static_cast<unsigned char>(random() % 256);
        }
        update_saved_image(image, before, after);
        ASSERT_EQ(image, saved_image(after)) << "round " << round;
        before = after;
    }
}

}  // namespace
