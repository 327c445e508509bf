// SPDX-License-Identifier: MIT
// The host's files: only regular files are read, and never waited on; whole-file
// writes appear only complete and replace links; files replaced together are the
// old set or the new one, whenever the replacement is cut short.
#include "platform/host_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "../storage/storage_test_support.h"

using namespace storage_test;

namespace {

// The span does not own the bytes, so the string must outlive it. A temporary passed within a call
// is fine, since it lives until the end of the full expression.
std::span<const char> bytes_of(const std::string& s) {
    return {s.data(), s.size()};
}

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// Names with a leading dot are included, which is how the tests notice a temporary file or marker
// left behind.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(SafeWrite, CreatesAFileWithExactlyTheBytes) {
    ScratchFolder dir;
    RecordedServices services;
    // The length 6 is given because the text holds a zero byte: without it the string would end
    // after "AB". The line feed, 0x1A and 0xFF show that nothing is translated or cut on the way.
    std::string data("AB\0\n\x1a\xff", 6);
    ASSERT_TRUE(safe_write_file(dir.file("saved"), bytes_of(data)));
    EXPECT_EQ(read_bytes(dir.file("saved")), data);
    // The full listing also proves that no temporary file stays beside the finished one.
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"saved"});
}

TEST(SafeWrite, ReplacesAnOldFileOfAnotherLength) {
    ScratchFolder dir;
    RecordedServices services;
    // The old file is longer than the new one, so any of its 5000 bytes surviving behind "new"
    // would show in the comparison.
    write_bytes(dir.file("ovkapp.dat"), std::string(5000, 'x'));
    ASSERT_TRUE(safe_write_file(dir.file("ovkapp.dat"), bytes_of("new")));
    EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), "new");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"ovkapp.dat"});
}

TEST(SafeWrite, KeepsTheOldFileWhateverStepFails) {
    for (WriteFault fault :
         {WriteFault::create, WriteFault::write, WriteFault::sync, WriteFault::rename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // A fresh folder for each fault keeps what one failed write might leave out of the next
        // pass.
        ScratchFolder dir;
        RecordedServices services;
        write_bytes(dir.file("saved"), "the previous application");
        set_write_fault(fault);
        EXPECT_FALSE(safe_write_file(dir.file("saved"), bytes_of(std::string(4691, 'n'))));
        // The fault is taken back as soon as the call returns, so that it applies to this one
        // write only.
        set_write_fault(WriteFault::none);
        EXPECT_EQ(read_bytes(dir.file("saved")), "the previous application");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"saved"});
    }
}

TEST(QuickWrite, ReplacesWholeWithoutWaitingForTheDisk) {
    ScratchFolder dir;
    RecordedServices services;
    write_bytes(dir.file("DISKETTE.MRK"), "old mark, longer");
    // A failing flush would refuse a durable write: this one makes none.
    set_write_fault(WriteFault::sync);
    EXPECT_TRUE(quick_write_file(dir.file("DISKETTE.MRK"), bytes_of("42")));
    set_write_fault(WriteFault::none);
    EXPECT_EQ(read_bytes(dir.file("DISKETTE.MRK")), "42");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"DISKETTE.MRK"});
    // Every other failure still keeps the old file and leaves nothing behind.
    for (WriteFault fault : {WriteFault::create, WriteFault::write, WriteFault::rename}) {
        set_write_fault(fault);
        EXPECT_FALSE(quick_write_file(dir.file("DISKETTE.MRK"), bytes_of("77")));
        set_write_fault(WriteFault::none);
        EXPECT_EQ(read_bytes(dir.file("DISKETTE.MRK")), "42");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"DISKETTE.MRK"});
    }
}

TEST(SafeWrite, FailsWithoutAFileWhenThereWasNone) {
    ScratchFolder dir;
    RecordedServices services;
    // With no earlier file to keep, a failed write must leave the folder empty: neither a partial
    // "saved" nor a temporary file.
    set_write_fault(WriteFault::write);
    EXPECT_FALSE(safe_write_file(dir.file("saved"), bytes_of("data")));
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(SafeWrite, RefusesToReplaceAFolder) {
    ScratchFolder dir;
    RecordedServices services;
    fs::create_directory(dir.path() / "saved");
    // The folder is given content so that the test can tell a refused write from one that removed
    // or emptied the folder first.
    write_bytes(dir.file("saved/inside"), "kept");
    EXPECT_FALSE(safe_write_file(dir.file("saved"), bytes_of("data")));
    EXPECT_EQ(read_bytes(dir.file("saved/inside")), "kept");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"saved"});
}

TEST(SafeWrite, FailsInAMissingFolderOrWithoutAPath) {
    ScratchFolder dir;
    RecordedServices services;
    EXPECT_FALSE(safe_write_file(dir.file("no/such/folder/saved"), bytes_of("data")));
    EXPECT_FALSE(safe_write_file("", bytes_of("data")));
    // A path that ends in a slash names the existing folder but no file in it, so there is nothing
    // to write to.
    EXPECT_FALSE(safe_write_file(dir.path().string() + "/", bytes_of("data")));
}

TEST(SafeWrite, WritesAnEmptyFile) {
    ScratchFolder dir;
    RecordedServices services;
    // An empty span is valid input and gives a file of length zero; it must not be taken for a
    // failure or for nothing to do.
    ASSERT_TRUE(safe_write_file(dir.file("empty"), {}));
    EXPECT_TRUE(fs::exists(dir.file("empty")));
    EXPECT_EQ(fs::file_size(dir.file("empty")), 0u);
}

// ---- Reading: only regular files, never waiting on one -------------------------

namespace {

// A listening socket at `path` (bound only: nobody connects to it).
int make_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return -1;
    // The copy takes the terminating zero too, hence size + 1; the length check above keeps that
    // within the fixed sun_path array.
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        // With -1 the caller skips its socket case instead of failing on a system where the bind
        // is not possible.
        return -1;
    }
    return fd;
}

}  // namespace

// Nothing but a regular file is read: a FIFO without a writer, a device, a folder,
// a socket and links to them are refused at once, each as unreadable (a dangling
// link as missing), and a FIFO never makes the read wait.
TEST(HostFiles, OnlyRegularFilesAreRead) {
    ScratchFolder dir;
    write_bytes(dir.file("regular"), "the bytes");
    // The target is relative, so it is resolved from the folder that holds the link, not from the
    // test's working directory.
    fs::create_symlink("regular", dir.path() / "link-to-regular");
    // An ordinary blocking open of a FIFO for reading waits for a writer. None ever comes here, so
    // a reader that waits would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", dir.path() / "link-to-fifo");
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink("/dev/null", dir.path() / "device");
    fs::create_symlink("/dev/tty", dir.path() / "terminal");
    fs::create_symlink("nothing-here", dir.path() / "dangling");
    // The descriptor stays open until the end of the test, so the socket is still in use while its
    // case runs.
    const int sock = make_socket(dir.file("socket"));
    const struct {
        const char* name;
        FileRead read;
        int error;
    } cases[] = {
        {"regular", FileRead::ok, 0},
        {"link-to-regular", FileRead::ok, 0},
        {"fifo", FileRead::unreadable, ENODEV},
        {"link-to-fifo", FileRead::unreadable, ENODEV},
        {"folder", FileRead::unreadable, EISDIR},
        {"device", FileRead::unreadable, ENODEV},
        {"terminal", FileRead::unreadable, ENODEV},
        {"socket", FileRead::unreadable, ENODEV},
        {"dangling", FileRead::missing, ENOENT},
        {"missing", FileRead::missing, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) == "socket" && sock < 0) continue;
        if (std::string_view(c.name) == "terminal" && !fs::exists("/dev/tty")) continue;
        // The buffer starts with old text to show that a read replaces its content: a success must
        // not append to it, and a refusal must leave it empty.
        std::string bytes = "old";
        EXPECT_EQ(read_whole_file(dir.file(c.name), 100, bytes), c.read);
        EXPECT_EQ(bytes, c.read == FileRead::ok ? "the bytes" : "");
        // Cleared so that the value compared below can only come from this open.
        errno = 0;
        const int fd = open_regular_for_reading(dir.file(c.name));
        if (c.read == FileRead::ok) {
            // An ASSERT because the fcntl and close below need a valid descriptor.
            ASSERT_GE(fd, 0);
            // The descriptor reads as usual: it no longer refuses to wait.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
            ::close(fd);
        } else {
            EXPECT_EQ(fd, -1);
            // The error is part of the contract. On Linux, opening a socket file fails with ENXIO,
            // but the table wants ENODEV, the same as for a FIFO or a device; only a folder is
            // told apart, by EISDIR.
            EXPECT_EQ(errno, c.error);
        }
    }
    if (sock >= 0) ::close(sock);
}

// The text files, the saved file, the help file and the record files all read
// through the same door.
TEST(HostFiles, EveryReaderRefusesAFifo) {
    // Each reader gets the same FIFO without a writer, so one that opened the path with a plain
    // blocking open would stop here for good.
    ScratchFolder dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(read_text_file(fifo));
    TextFile text;
    EXPECT_FALSE(text.open(fifo));
    RecordFile records;
    EXPECT_FALSE(records.open(fifo));
}

TEST(HostFiles, ReadsAreBounded) {
    ScratchFolder dir;
    // The limit is inclusive: 10 bytes with a limit of 10 are ok, 11 are too_large. In that case
    // the buffer still holds the first 10 bytes, so callers must look at the result and not at
    // whether bytes arrived.
    const struct {
        std::size_t size, limit;
        FileRead read;
        std::size_t kept;
    } cases[] = {
        {0, 10, FileRead::ok, 0},
        {10, 10, FileRead::ok, 10},
        {11, 10, FileRead::too_large, 10},
        {5000, 2, FileRead::too_large, 2},
        {100000, 100000, FileRead::ok, 100000},  // beyond the first guess of the size
        {100001, 100000, FileRead::too_large, 100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string data(c.size, 'x');
        // A running alphabet instead of one repeated letter makes most lost, repeated or swapped
        // pieces visible: byte 4096 is 'o', not 'a', because 4096 % 26 is 14.
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
        write_bytes(dir.file("f"), data);
        std::string bytes;
        EXPECT_EQ(read_whole_file(dir.file("f"), c.limit, bytes), c.read);
        // For 5000 bytes and a limit of 2 this wants "ab", the start of the data.
        EXPECT_EQ(bytes, data.substr(0, c.kept));
    }
}

// ---- Writing: a link in the file's place is replaced, never followed ----------

TEST(SafeWrite, ReplacesALinkInsteadOfWritingThroughIt) {
    ScratchFolder dir;
    // The link targets live in a second folder, so a write that followed a link would show up
    // there.
    ScratchFolder elsewhere;
    write_bytes(elsewhere.file("other"), "someone else's file");
    fs::create_symlink(elsewhere.file("other"), dir.path() / "saved");
    // This link dangles. Creating a file through it would make "not-there" in the other folder,
    // which the last listing would catch.
    fs::create_symlink(elsewhere.file("not-there"), dir.path() / "FWMARK");
    ASSERT_TRUE(safe_write_file(dir.file("saved"), bytes_of("new")));
    ASSERT_TRUE(safe_write_file(dir.file("FWMARK"), {}));
    // symlink_status looks at the entry itself. Plain status would follow a link that was still in
    // place and report its target as regular.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "saved")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "FWMARK")));
    EXPECT_EQ(read_bytes(dir.file("saved")), "new");
    EXPECT_EQ(read_bytes(elsewhere.file("other")), "someone else's file");
    EXPECT_EQ(names_in(elsewhere.path()), std::vector<std::string>{"other"});
}

// ---- Files replaced together --------------------------------------------------

namespace {

const std::string old_saved = "old saved", old_record = "old record";
// The lengths 4691 and 3231 are repeated in the marker text of the cut short test below, so they
// must be changed together. The strings are at namespace scope, which keeps them alive for the
// spans taken in replace_pair.
const std::string new_saved(4691, 's'), new_record(3231, 'r');

void old_pair(const ScratchFolder& dir) {
    write_bytes(dir.file("saved"), old_saved);
    write_bytes(dir.file("ovkapp.dat"), old_record);
}

bool replace_pair(const ScratchFolder& dir) {
    // The names are relative to the folder, which is passed separately.
    const FileToWrite files[] = {{"saved", bytes_of(new_saved)},
                                 {"ovkapp.dat", bytes_of(new_record)}};
    return replace_files_together(dir.path().string(), files);
}

// The names settle_folder may act on. DISKETTE.MRK is not part of the pair, but its temporary
// files are cleared as well.
constexpr std::string_view own_names[] = {"saved", "ovkapp.dat", "DISKETTE.MRK"};

void settle(const ScratchFolder& dir) {
    settle_folder(dir.path().string(), own_names);
}

}  // namespace

TEST(ReplaceTogether, BothFilesTakeTheirPlaces) {
    ScratchFolder dir;
    old_pair(dir);
    ASSERT_TRUE(replace_pair(dir));
    EXPECT_EQ(read_bytes(dir.file("saved")), new_saved);
    EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), new_record);
    // Neither temporary files nor the commit marker may remain after a success.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"ovkapp.dat", "saved"}));
}

// A full disk on either file, or any other failure before the renames, leaves
// both old files and nothing else.
TEST(ReplaceTogether, AnyFailureKeepsTheOldPair) {
    for (WriteFault fault : {WriteFault::create, WriteFault::write, WriteFault::write_second,
                             WriteFault::sync, WriteFault::rename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        ScratchFolder dir;
        old_pair(dir);
        set_write_fault(fault);
        EXPECT_FALSE(replace_pair(dir));
        set_write_fault(WriteFault::none);
        EXPECT_EQ(read_bytes(dir.file("saved")), old_saved);
        EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), old_record);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"ovkapp.dat", "saved"}));
    }
}

// A rename that fails stops the save there. The first: nothing has changed, and the
// folder holds the old pair alone. A later one: the marker stays with the rest of the
// new files, so that the next look finishes the new pair as a whole; never one old
// file beside one new one once the folder has been looked at.
TEST(ReplaceTogether, AFailedRenameStopsTheSave) {
    const struct {
        WriteFault fault;
        bool new_pair;
    } cases[] = {{WriteFault::rename_first, false}, {WriteFault::rename_second, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        ScratchFolder dir;
        old_pair(dir);
        set_write_fault(c.fault);
        EXPECT_FALSE(replace_pair(dir));
        set_write_fault(WriteFault::none);
        if (!c.new_pair) {
            EXPECT_EQ(read_bytes(dir.file("saved")), old_saved);
            EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), old_record);
            EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"ovkapp.dat", "saved"}));
            continue;
        }
        std::vector<std::string> temps;
        const std::vector<std::string> pending =
            pending_replacement(dir.path().string(), own_names, temps);
        EXPECT_EQ(pending, (std::vector<std::string>{"ovkapp.dat"}));
        ASSERT_EQ(temps.size(), 1u);
        EXPECT_EQ(read_bytes(dir.file(temps[0])), new_record);
        EXPECT_TRUE(is_program_temporary(temps[0], own_names));
        settle(dir);
        EXPECT_EQ(read_bytes(dir.file("saved")), new_saved);
        EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), new_record);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"ovkapp.dat", "saved"}));
    }
}

// With "ovkapp.dat" blocked, "saved" could be replaced without trouble, yet it must keep its old
// bytes. So the obstacle has to be noticed before either file takes its place.
TEST(ReplaceTogether, AFolderInThePlaceOfEitherFileChangesNothing) {
    for (const char* blocked : {"saved", "ovkapp.dat"}) {
        SCOPED_TRACE(blocked);
        ScratchFolder dir;
        old_pair(dir);
        // The file made by old_pair goes first, because a folder cannot be created over it.
        fs::remove(dir.path() / blocked);
        fs::create_directory(dir.path() / blocked);
        EXPECT_FALSE(replace_pair(dir));
        for (const char* name : {"saved", "ovkapp.dat"}) {
            if (std::string_view(name) == blocked) {
                EXPECT_TRUE(fs::is_directory(dir.path() / name));
            } else {
                // One side is made a string_view because comparing two const char pointers would
                // compare addresses, not text.
                EXPECT_EQ(read_bytes(dir.file(name)),
                          name == std::string_view("saved") ? old_saved : old_record);
            }
        }
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"ovkapp.dat", "saved"}));
    }
}

TEST(ReplaceTogether, OneFileIsAPlainWholeFileWrite) {
    ScratchFolder dir;
    old_pair(dir);
    // Only the file listed is touched; the record beside it keeps its old bytes.
    const FileToWrite files[] = {{"saved", bytes_of(new_saved)}};
    ASSERT_TRUE(replace_files_together(dir.path().string(), files));
    EXPECT_EQ(read_bytes(dir.file("saved")), new_saved);
    EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), old_record);
}

// What a replacement cut short leaves at each point, and what the next look at
// the folder makes of it: the old pair until the marker is whole on the disk, the
// new pair from then on.
TEST(ReplaceTogether, ACutShortReplacementIsFinishedOrForgotten) {
    const std::string marker_text =
        "vantoly commit 1\n.saved.vantoly-Ab12Cd saved 4691\n"
        ".ovkapp.dat.vantoly-Xy34Zw ovkapp.dat 3231\n";
    const struct {
        const char* when;
        bool marker, saved_renamed, record_renamed;
        bool new_pair;
    } cases[] = {
        {"both written, no marker", false, false, false, false},
        {"marker written", true, false, false, true},
        {"saved renamed", true, true, false, true},
        {"both renamed", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        ScratchFolder dir;
        old_pair(dir);
        write_bytes(dir.file(c.saved_renamed ? "saved" : ".saved.vantoly-Ab12Cd"), new_saved);
        write_bytes(dir.file(c.record_renamed ? "ovkapp.dat" : ".ovkapp.dat.vantoly-Xy34Zw"),
                    new_record);
        if (c.marker)
            write_bytes(dir.file(".vantoly-commit"), marker_text);
        else
            write_bytes(dir.file("..vantoly-commit.vantoly-Qq11Rr"), marker_text.substr(0, 20));
        settle(dir);
        EXPECT_EQ(read_bytes(dir.file("saved")), c.new_pair ? new_saved : old_saved);
        EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), c.new_pair ? new_record : old_record);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"ovkapp.dat", "saved"}));
    }
}

// A marker the program did not write renames nothing: not one that names files
// the program does not own, or temporary files of another shape, or one cut off.
TEST(ReplaceTogether, AForeignMarkerRenamesNothing) {
    for (const std::string& marker : {
             std::string("vantoly commit 1\n.passwd.vantoly-Ab12Cd passwd 9\n"),
             std::string("vantoly commit 1\n.saved.vantoly-Ab12Cd ../saved 9\n"),
             std::string("vantoly commit 1\nother saved 9\n"),
             std::string("vantoly commit 1\n.saved.vantoly-Ab12Cd saved 9"),
             std::string("something else\n.saved.vantoly-Ab12Cd saved 9\n"),
             std::string(5000, 'x'),
         }) {
        SCOPED_TRACE(marker.substr(0, 40));
        ScratchFolder dir;
        old_pair(dir);
        write_bytes(dir.file(".saved.vantoly-Ab12Cd"), "123456789");
        write_bytes(dir.file(".passwd.vantoly-Ab12Cd"), "123456789");
        write_bytes(dir.file("other"), "123456789");
        write_bytes(dir.file(".vantoly-commit"), marker);
        settle(dir);
        EXPECT_EQ(read_bytes(dir.file("saved")), old_saved);
        EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), old_record);
        EXPECT_FALSE(fs::exists(dir.path() / ".vantoly-commit"));
        EXPECT_FALSE(fs::exists(dir.path() / "passwd"));
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{".passwd.vantoly-Ab12Cd", "other",
                                                                  "ovkapp.dat", "saved"}));
    }
}

// Leftovers of the program's own writes go; everything else stays, folders too, and
// every name a person gives a copy of one of the files ("saved.backup", the shape of
// an older version's temporary files) stays byte for byte.
TEST(SettleFolder, RemovesOnlyTheProgramsOwnTemporaryFiles) {
    ScratchFolder dir;
    old_pair(dir);
    for (const char* name : {".saved.vantoly-Ab12Cd", ".ovkapp.dat.vantoly-000000",
                             ".DISKETTE.MRK.vantoly-zzZZ99", "..vantoly-commit.vantoly-Qq11Rr"})
        write_bytes(dir.file(name), "left over");
    const std::vector<std::string> kept = {".notes.vantoly-Ab12Cd",
                                           ".ovkapp.dat.Folder",
                                           ".ovkapp.dat.orig01",
                                           ".saved.Ab-2Cd",
                                           ".saved.Ab12Cd",
                                           ".saved.backup",
                                           ".saved.short",
                                           ".saved.toolong7",
                                           ".saved.vantoly-Ab12C",
                                           "DISKETTE.MRK.a1b2c3",
                                           "FWMARK.mycopy",
                                           "ovkapp.dat",
                                           "ovkapp.dat.orig01",
                                           "saved",
                                           "saved.Ab12Cd.bak",
                                           "saved.backup",
                                           "saved.bak",
                                           "saved.vantoly-Ab12Cd"};
    for (const std::string& name : kept) {
        if (name == "saved" || name == "ovkapp.dat" || name == ".ovkapp.dat.Folder") continue;
        write_bytes(dir.file(name), "mine: " + name);
    }
    fs::create_directory(dir.path() / ".ovkapp.dat.Folder");
    fs::create_symlink("saved", dir.path() / ".saved.vantoly-Link01");
    settle(dir);
    EXPECT_EQ(names_in(dir.path()), kept);
    for (const std::string& name : kept) {
        if (name == "saved" || name == "ovkapp.dat" || name == ".ovkapp.dat.Folder") continue;
        EXPECT_EQ(read_bytes(dir.file(name)), "mine: " + name);
    }
    EXPECT_EQ(read_bytes(dir.file("saved")), old_saved);
}

// A marker an older version wrote, naming its temporary files of the shape
// ".NAME.XXXXXX", is still finished.
TEST(SettleFolder, FinishesAnOlderVersionsCutShortSave) {
    ScratchFolder dir;
    old_pair(dir);
    write_bytes(dir.file(".saved.Ab12Cd"), new_saved);
    write_bytes(dir.file(".ovkapp.dat.Xy34Zw"), new_record);
    write_bytes(dir.file(".vantoly-commit"),
                "vantoly commit 1\n.saved.Ab12Cd saved " + std::to_string(new_saved.size()) +
                    "\n.ovkapp.dat.Xy34Zw ovkapp.dat " + std::to_string(new_record.size()) + "\n");
    settle(dir);
    EXPECT_EQ(read_bytes(dir.file("saved")), new_saved);
    EXPECT_EQ(read_bytes(dir.file("ovkapp.dat")), new_record);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"ovkapp.dat", "saved"}));
}

// A folder named like the marker would make every save fail: it is set aside, and
// said; the save then goes through.
TEST(SettleFolder, AFolderInTheMarkersPlaceIsSetAside) {
    ScratchFolder dir;
    old_pair(dir);
    fs::create_directory(dir.path() / ".vantoly-commit");
    write_bytes(dir.file(".vantoly-commit/inside"), "x");
    const std::string said = settle_folder(dir.path().string(), own_names);
    EXPECT_NE(said.find(".vantoly-commit.foreign"), std::string::npos) << said;
    EXPECT_EQ(read_bytes(dir.file(".vantoly-commit.foreign/inside")), "x");
    EXPECT_TRUE(replace_pair(dir));
    EXPECT_EQ(read_bytes(dir.file("saved")), new_saved);
    EXPECT_EQ(settle_folder(dir.path().string(), own_names), "");
}

// While another program holds the folder's lock (it is saving), tidying takes none of
// its files and a save does not start; within the program the lock is shared.
TEST(FolderWriteLock, AnotherProgramsLockKeepsItsFilesAndRefusesASave) {
    ScratchFolder dir;
    old_pair(dir);
    write_bytes(dir.file(".saved.vantoly-Ab12Cd"), "being written");
    const int fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    settle(dir);
    EXPECT_TRUE(fs::exists(dir.path() / ".saved.vantoly-Ab12Cd"));
    {
        const FolderWriteLock lock(dir.path().string(), 100);
        EXPECT_TRUE(lock.busy());
    }
    EXPECT_FALSE(replace_pair(dir));
    EXPECT_EQ(read_bytes(dir.file("saved")), old_saved);
    ::close(fd);
    {
        const FolderWriteLock outer(dir.path().string(), 0);
        EXPECT_FALSE(outer.busy());
        const FolderWriteLock inner(dir.path().string(), 0);
        EXPECT_FALSE(inner.busy());
        EXPECT_TRUE(replace_pair(dir));
    }
    settle(dir);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"ovkapp.dat", "saved"}));
}

// There is no result to compare: the test passes when both calls return without throwing, so
// callers need not check the folder first.
TEST(SettleFolder, AFolderWithoutAPathOrThatIsMissingIsLeftAlone) {
    settle_folder("", own_names);
    settle_folder("/no/such/folder/here", own_names);
}

// A private file is written 0600 whatever the umask, and read only when it is the
// user's own and nobody else may read or write it; never through a link.
TEST(PrivateFiles, WrittenForTheUserAloneAndReadOnlyThen) {
    ScratchFolder dir;
    const mode_t old_mask = ::umask(0);
    ASSERT_TRUE(safe_write_private_file(dir.file("copy"), bytes_of("answers")));
    ::umask(old_mask);
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("copy").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string bytes;
    bool not_private = true;
    EXPECT_EQ(read_private_file(dir.file("copy"), 100, bytes, not_private), FileRead::ok);
    EXPECT_FALSE(not_private);
    EXPECT_EQ(bytes, "answers");
    for (mode_t mode : {0640, 0604, 0620, 0602}) {
        SCOPED_TRACE(mode);
        ::chmod(dir.file("copy").c_str(), mode);
        EXPECT_EQ(read_private_file(dir.file("copy"), 100, bytes, not_private),
                  FileRead::unreadable);
        EXPECT_TRUE(not_private);
    }
    ::chmod(dir.file("copy").c_str(), 0600);
    fs::create_symlink(dir.file("copy"), dir.path() / "link");
    EXPECT_EQ(read_private_file(dir.file("link"), 100, bytes, not_private), FileRead::unreadable);
    EXPECT_EQ(read_private_file(dir.file("none"), 100, bytes, not_private), FileRead::missing);

    EXPECT_EQ(folder_privacy(dir.path().string()), FolderPrivacy::private_folder);
    ::chmod(dir.path().c_str(), 0777);
    EXPECT_EQ(folder_privacy(dir.path().string()), FolderPrivacy::not_private);
    ::chmod(dir.path().c_str(), 0700);
    fs::create_directory(dir.path() / "sub");
    fs::create_directory_symlink(dir.path() / "sub", dir.path() / "sublink");
    EXPECT_EQ(folder_privacy(dir.file("sublink")), FolderPrivacy::not_private);
    EXPECT_EQ(folder_privacy(dir.file("nothing")), FolderPrivacy::missing);
}
