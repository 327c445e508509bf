// SPDX-License-Identifier: MIT
// Which folder is drive A: and where the data files are read: a whole program
// diskette reads its own, anything else reads the installed folder and holds only the
// student's files; the installed folder is never a drive. The data-file seam of the
// file layer, and what a new program diskette receives.
#include "platform/install_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/dos.h"
#include "shell/startup.h"

namespace fs = std::filesystem;

namespace {

// Checks how drives are chosen, where data files are read and what a new program diskette
// receives, all on real folders. Each test builds small trees under a temporary root of its own,
// passes their paths to the functions under test, then compares the returned paths, messages and
// file names. Two things outlive a single test: the data folder set for the process and the
// current directory. The first is cleared in TearDown, the second is put back by the test that
// changes it.
class InstallPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process number and the test's name together keep two test processes, or two tests of
        // this class, from sharing a root.
        root_ = fs::temp_directory_path() /
                ("vantoly_install_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process number can come round again, so whatever an earlier run left under the same
        // name goes first; a leftover file would upset the exact listings.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        // The data folder is state of the process, not of the fixture. Left set, it would send the
        // next test's reads to a folder that the next line removes.
        set_data_folder("");
        fs::remove_all(root_);
    }
    // Makes the folder with its missing parents, so a name may have several levels, as in
    // "old/vantoly/A". Each file holds its own name and a newline. The folder must come first,
    // since an ofstream does not create one and would quietly write nothing.
    std::string folder(const std::string& name, const std::vector<std::string>& files = {}) {
        const fs::path f = root_ / name;
        fs::create_directories(f);
        for (const auto& file : files) std::ofstream(f / file) << file << "\n";
        return f.string();
    }
    fs::path root_;
};

// Lists one level: a subfolder appears by its name and its contents do not. The set matters
// because directory_iterator promises no order, so a list could not be compared directly.
std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

}  // namespace

TEST_F(InstallPaths, ChoosesTheDrivesAndWhereDataFilesAreRead) {
    const std::vector<std::string> needed = {"CAMPUS.TXT", "OVKHELP.HLP", "instruct.txt"};
    const std::string installed = folder("share", needed);
    const std::string diskette = folder("diskette", needed);
    // One of the three needed names, which must not be enough to pass for a program diskette.
    const std::string stray = folder("stray", {"CAMPUS.TXT"});
    const std::string empty = folder("empty");
    // Named but not created; after the loop the test checks that choosing it as drive A did not
    // create it.
    const std::string user = root_ / "home" / "vantoly" / "A";
    // Holds the complete set, so by contents alone it would pass for a program diskette. The rows
    // using it expect drive A here but the data still read from the installed folder.
    const std::string old_user = folder("old/vantoly/A", needed);  // an earlier version's copies

    struct Case {
        const char* what;
        std::string drive_a, drive_b;
        bool hard_disk;
        std::string cwd, installed, user_folder;
        // expected
        std::string a, c, data;
        // Compared with the result's user_folder, which is a flag and not a path: true in the rows
        // where drive A falls back to the user's own folder, false where a drive was named or a
        // diskette found.
        bool made_user;
        // Just a part, because the full text also carries a path that changes with each run.
        const char* error;  // a part of the message, or nullptr
    } cases[] = {
        {"a program diskette as the current folder", "", "", false, diskette, installed, user,
         diskette, "", "", false, nullptr},
        {"one stray data-file name", "", "", false, stray, installed, user, user, "", installed,
         true, nullptr},
        {"an empty folder", "", "", false, empty, installed, user, user, "", installed, true,
         nullptr},
        {"started in the installed data folder", "", "", false, installed, installed, user, user,
         "", installed, true, nullptr},
        {"the user's folder of an earlier version", "", "", false, empty, installed, old_user,
         old_user, "", installed, true, nullptr},
        {"the earlier user's folder as the current one", "", "", false, old_user, installed,
         old_user, old_user, "", installed, true, nullptr},
        {"--drive-a a program diskette", diskette, "", false, empty, installed, user, diskette, "",
         "", false, nullptr},
        {"--drive-a a folder of the student's", empty, "", false, diskette, installed, user, empty,
         "", installed, false, nullptr},
        {"--drive-a the installed folder", installed, "", false, empty, installed, user, "", "", "",
         false, "--drive-a: '"},
        {"--drive-b the installed folder", "", installed + "/.", false, empty, installed, user, "",
         "", "", false, "--drive-b: '"},
        {"--hard-disk on a program diskette", "", "", true, diskette, installed, user, "", diskette,
         "", false, nullptr},
        {"--hard-disk elsewhere", "", "", true, empty, installed, user, "", empty, installed, false,
         nullptr},
        {"--hard-disk in the installed folder", "", "", true, installed, installed, user, "", "",
         "", false, "--hard-disk: the current folder '"},
        {"no HOME nor XDG_DATA_HOME", "", "", false, empty, installed, "", "", "", "", false,
         "neither HOME nor XDG_DATA_HOME is set"},
        {"no HOME, --drive-a given", empty, "", false, empty, installed, "", empty, "", installed,
         false, nullptr},
        {"a program diskette without HOME", "", "", false, diskette, installed, "", diskette, "",
         "", false, nullptr},
        // A program run from its build folder: as before, whatever the folder holds.
        {"build: a stray folder", "", "", false, stray, "", user, stray, "", "", false, nullptr},
        {"build: --hard-disk", "", "", true, stray, "", user, "", stray, "", false, nullptr},
        {"build: --drive-a", empty, "", false, stray, "", user, empty, "", "", false, nullptr},
    };
    for (const auto& c : cases) {
        DriveRequest r;
        r.drive_a = c.drive_a;
        r.drive_b = c.drive_b;
        r.hard_disk = c.hard_disk;
        r.current_folder = c.cwd;
        r.installed = c.installed;
        r.user_folder = c.user_folder;
        // The short list stands for the start-up files here, so a folder with these three names
        // counts as whole. In the row "--drive-a a folder of the student's" the current folder is
        // whole, yet the named drive wins and the data come from the installed folder.
        r.startup_files = needed;
        const DriveSetup s = choose_drives(r);
        // A refused request is judged by its message alone. Its row leaves the expected drives
        // blank, so the comparisons below are skipped.
        if (c.error != nullptr) {
            EXPECT_NE(s.error.find(c.error), std::string::npos) << c.what << ": " << s.error;
            continue;
        }
        EXPECT_EQ(s.error, "") << c.what;
        EXPECT_EQ(s.drive_a, c.a) << c.what;
        EXPECT_EQ(s.drive_c, c.c) << c.what;
        EXPECT_EQ(s.data_folder, c.data) << c.what;
        EXPECT_EQ(s.user_folder, c.made_user) << c.what;
    }
    // Deciding wrote nothing.
    EXPECT_FALSE(fs::exists(user));
    // Compares names, not contents: no file was added to or taken from either folder.
    EXPECT_EQ(names_in(stray), std::set<std::string>{"CAMPUS.TXT"});
    EXPECT_EQ(names_in(installed).size(), needed.size());
}

TEST_F(InstallPaths, AProgramDisketteHoldsEveryStartUpFileAsARegularFile) {
    const std::vector<std::string> needed = {"A.TXT", "B.TXT"};
    EXPECT_TRUE(holds_data_files(folder("whole", needed), needed));
    EXPECT_FALSE(holds_data_files(folder("half", {"A.TXT"}), needed));
    const std::string odd = folder("odd", {"A.TXT"});
    // A folder with the right name satisfies a plain check for existence, but cannot be read as a
    // data file.
    fs::create_directory(fs::path(odd) / "B.TXT");
    EXPECT_FALSE(holds_data_files(odd, needed));
    EXPECT_FALSE(holds_data_files("", needed));
    // With nothing needed, "every file is present" would hold trivially; the answer has to be no,
    // or any folder would count as a diskette.
    EXPECT_FALSE(holds_data_files(folder("none"), {}));
}

TEST_F(InstallPaths, StartUpFilesAreAllShippedOnTheDiskette) {
    const std::vector<std::string> needed = startup_data_files();
    // A floor against a list that has lost entries: with few or no names the loop below would
    // prove little.
    EXPECT_GE(needed.size(), 28u);
    EXPECT_TRUE(holds_data_files(VANTOLY_DISKETTE, needed));
    // The two groups must not overlap. A start-up file counted as the student's would be left off
    // a new diskette and looked for on the drive instead of in the data folder.
    for (const auto& name : needed) EXPECT_FALSE(is_student_file(name)) << name;
}

TEST_F(InstallPaths, ANewDisketteGetsTheDataFilesOnly) {
    // Three of these fourteen names are program data. The others are the student's files, copies
    // with an added ending or a leading dot, and the drive's own marker.
    const std::string source = folder(
        "source", {"CAMPUS.TXT", "instruct.txt", "OVKHELP.HLP", "saved", "ovkapp.dat",
                   "DISKETTE.MRK", "FWMARK", "ALTCAMP.TXT", "RECOVER.SAV", "RECOVER.SAV.bad",
                   ".saved.Ab12Cd", "ovkapp.dat.Xy34Zw", "DISKETTE.MRK.q1w2e3", ".vantoly-drive"});
    fs::create_directory(fs::path(source) / "sub");
    // Neither the subfolder nor the link may reach the new diskette; following the link would copy
    // a file from outside the source.
    fs::create_symlink("/etc/passwd", fs::path(source) / "LINK.TXT");
    // The parent "new" does not exist either, so the call has to make both levels.
    const std::string made = (root_ / "new" / "disk").string();
    EXPECT_EQ(make_program_diskette(made, source), "");
    EXPECT_EQ(names_in(made), (std::set<std::string>{"CAMPUS.TXT", "OVKHELP.HLP", "instruct.txt"}));
    // A folder that holds anything is refused; so is the source itself.
    EXPECT_NE(make_program_diskette(made, source).find("is not empty"), std::string::npos);
    // The source is also not empty, so this message shows that the test for the same folder comes
    // before the test for contents.
    EXPECT_NE(make_program_diskette(source, source).find("own data folder"), std::string::npos);
    EXPECT_NE(make_program_diskette((root_ / "x").string(), "").find("no program data files"),
              std::string::npos);
    std::ofstream(root_ / "file") << "x";
    EXPECT_NE(make_program_diskette((root_ / "file").string(), source).find("is not a folder"),
              std::string::npos);
}

// Case does not matter, and an ending after a dot or a dot in front still counts: "saved", "SAVED"
// and ".saved.Ab12Cd" all match. A shared beginning is not enough, so "savedx" is no student file.
// An empty name counts as one.
TEST_F(InstallPaths, TheStudentsFilesAndWhatIsMadeFromThem) {
    for (const char* name :
         {"saved", "SAVED", "ovkapp.dat", "DISKETTE.MRK", "FWMARK", "ALTCAMP.TXT", "altcamp.txt",
          "RECOVER.SAV", "RECOVER.SAV.bad", "saved.Ab12Cd", ".saved.Ab12Cd", ".vantoly-drive", ""})
        EXPECT_TRUE(is_student_file(name)) << name;
    for (const char* name : {"CAMPUS.TXT", "01.TXT", "OVKHELP.HLP", "helpline.txt", "savedx",
                             "FEE1.TBL", "hsnames.dat"})
        EXPECT_FALSE(is_student_file(name)) << name;
}

TEST_F(InstallPaths, DataFilesAreReadFromTheDataFolderStudentFilesFromTheDrive) {
    const std::string data = folder("data", {"CAMPUS.TXT", "ALTCAMP.TXT"});
    const std::string drive = folder("drive", {"CAMPUS.TXT", "ALTCAMP.TXT"});
    // The folders hold the same names, so each file gets its own text; what is read then tells
    // which folder it came from.
    std::ofstream(fs::path(data) / "CAMPUS.TXT") << "installed\n";
    std::ofstream(fs::path(drive) / "CAMPUS.TXT") << "stale copy\n";
    std::ofstream(fs::path(drive) / "ALTCAMP.TXT") << "the student's\n";
    // The current directory belongs to the whole process and is put back at the end for the tests
    // that follow.
    const fs::path before = fs::current_path();
    fs::current_path(drive);
    EXPECT_EQ(read_text_file("CAMPUS.TXT").value_or("?"), "stale copy\n");  // no data folder
    set_data_folder(data);
    EXPECT_EQ(data_file_path("CAMPUS.TXT"), data + "/CAMPUS.TXT");
    EXPECT_EQ(read_text_file("CAMPUS.TXT").value_or("?"), "installed\n");
    TextFile text;
    ASSERT_TRUE(text.open("CAMPUS.TXT"));
    RecordFile records;
    ASSERT_TRUE(records.open("CAMPUS.TXT"));
    // "installed\n" is 10 bytes and "stale copy\n" is 11, so the size alone shows which file was
    // opened.
    EXPECT_EQ(records.size(), 10u);
    // The student's files, and names with a folder, are taken as they are.
    EXPECT_EQ(read_text_file("ALTCAMP.TXT").value_or("?"), "the student's\n");
    EXPECT_EQ(data_file_path("saved"), "saved");
    EXPECT_EQ(data_file_path("./CAMPUS.TXT"), "./CAMPUS.TXT");
    EXPECT_EQ(read_text_file(drive + "/CAMPUS.TXT").value_or("?"), "stale copy\n");
    fs::current_path(before);
}

TEST_F(InstallPaths, TheUsersFolderFollowsXdgDataHomeThenHome) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copies are taken because setenv and unsetenv may invalidate what getenv returned. The two
    // pointers serve later just to tell whether a variable was set.
    const std::string saved_xdg = xdg ? xdg : "", saved_home = home ? home : "";
    ::setenv("HOME", "/home/student", 1);
    ::setenv("XDG_DATA_HOME", "/data/x", 1);
    EXPECT_EQ(user_drive_a_folder(), "/data/x/vantoly/A");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // only an absolute path counts
    EXPECT_EQ(user_drive_a_folder(), "/home/student/.local/share/vantoly/A");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(user_drive_a_folder(), "/home/student/.local/share/vantoly/A");
    ::unsetenv("HOME");
    EXPECT_EQ(user_drive_a_folder(), "");
    // A variable that was not set at the start stays unset, instead of coming back as an empty
    // one.
    if (xdg) ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    if (home) ::setenv("HOME", saved_home.c_str(), 1);

    bool made = false;
    const std::string user = (root_ / "share" / "vantoly" / "A").string();
    EXPECT_EQ(make_user_folder(user, made), "");
    EXPECT_TRUE(made);
    // Exactly 0700: the owner has full access, group and others have none.
    EXPECT_EQ(fs::status(user).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(make_user_folder(user, made), "");
    // The flag was true from the first call, so this shows that a call finding the folder already
    // there resets it.
    EXPECT_FALSE(made);
    std::ofstream(root_ / "plain") << "x";
    // A plain file stands where a parent folder is needed, so the folder cannot be made and an
    // error text must come back.
    EXPECT_NE(make_user_folder((root_ / "plain" / "A").string(), made), "");
}
