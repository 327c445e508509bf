// SPDX-License-Identifier: MIT
// LPT1 emulation: the destinations, a job's bytes arriving, and every way the port
// is not ready or fails on the way.
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the emulated printer port through whole jobs and looks at what arrives in a file or at a
// command. A test sets the destination, asks whether the printer is ready, which opens the file or
// starts the command, writes the bytes and ends the job to learn the outcome. The port is shared
// by the whole process, so it is reset before and after each test. Each test has a temporary
// folder of its own.
class PrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vantoly-printer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        reset_printer();
    }
    void TearDown() override {
        // The reset comes before the folder is removed, so that the port does not keep a
        // destination inside a folder that is gone.
        reset_printer();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Binary mode and a whole-buffer copy keep NUL and CR bytes. A missing file reads as an empty
    // string, so where absence matters the tests use exists().
    std::string read(const std::string& name) {
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string& name) { return ::access((dir + "/" + name).c_str(), F_OK) == 0; }
    void use(const std::string& text) { set_printer_destination(parse_printer_destination(text)); }
    std::string dir;
};

TEST(PrinterDestinationTest, ReadsEachFormOfTheOption) {
    using Kind = PrinterDestination::Kind;
    struct Case {
        const char* text;
        Kind kind;
        std::string path;
        std::vector<std::string> argv;
    };
    const Case cases[] = {
        {"", Kind::none, "", {}},
        {"lp", Kind::command, "", {"lp"}},
        {"|lp -d office", Kind::command, "", {"lp", "-d", "office"}},
        {"|  tee   out.txt ", Kind::command, "", {"tee", "out.txt"}},
        {"|", Kind::none, "", {}},
        {"/dev/lp0", Kind::file, "/dev/lp0", {}},
        {"copy.txt", Kind::file, "copy.txt", {}},
        // Only "lp" itself names the command; anything else without "|" is a path.
        {"lp -d office", Kind::file, "lp -d office", {}},
        {"a;rm -rf b", Kind::file, "a;rm -rf b", {}},
    };
    // After "|" the text is split at spaces and runs of spaces count as one, so "|  tee   out.txt
    // " gives two words. With no word left there is no destination at all. A semicolon has no
    // meaning and stays in the file name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PrinterDestination d = parse_printer_destination(c.text);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.path, c.path);
        EXPECT_EQ(d.argv, c.argv);
    }
}

TEST_F(PrinterTest, NotReadyWithoutADestination) {
    EXPECT_FALSE(printer_ready());
    EXPECT_FALSE(printer_write("x"));
    // With no job under way there is nothing that could have failed, so ending one succeeds.
    EXPECT_TRUE(printer_end_job());
}

TEST_F(PrinterTest, FileDestinationIsAppendedToJobAfterJob) {
    use(dir + "/copy.txt");
    ASSERT_TRUE(printer_ready());
    EXPECT_TRUE(printer_ready());  // a job under way stays ready
    EXPECT_TRUE(printer_write("one\r\n"));
    EXPECT_TRUE(printer_end_job());
    ASSERT_TRUE(printer_ready());
    // The length is given because the text ends in a NUL that a plain literal would lose. Five
    // bytes from each job make the ten compared below.
    EXPECT_TRUE(printer_write(std::string("two\f\0", 5)));
    EXPECT_TRUE(printer_end_job());
    EXPECT_EQ(read("copy.txt"), std::string("one\r\ntwo\f\0", 10));
}

TEST_F(PrinterTest, NotReadyWhenTheFileCannotBeOpened) {
    use(dir + "/no-such-folder/copy.txt");
    EXPECT_FALSE(printer_ready());
    use(dir);  // a folder
    EXPECT_FALSE(printer_ready());
}

// Opening a FIFO for writing normally blocks until someone reads it. The readiness check must
// return at once, or the program would freeze on it.
TEST_F(PrinterTest, APipeNobodyReadsIsNotReadyRatherThanAHang) {
    const std::string fifo = dir + "/lpt1";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    use(fifo);
    EXPECT_FALSE(printer_ready());
}

TEST_F(PrinterTest, ADeviceThatFailsStopsTheJob) {
    // Linux opens this device without complaint and fails each write for lack of space, so the
    // error shows up after the printer was reported ready.
    use("/dev/full");
    ASSERT_TRUE(printer_ready());
    EXPECT_FALSE(printer_write("report"));
    EXPECT_FALSE(printer_write("more"));  // the rest of the job is thrown away
    // The failure is remembered until the job ends, so a caller that ignored the results of its
    // writes still learns of it here.
    EXPECT_FALSE(printer_end_job());
    // The next job starts afresh.
    use(dir + "/copy.txt");
    ASSERT_TRUE(printer_ready());
    EXPECT_TRUE(printer_write("ok"));
    EXPECT_TRUE(printer_end_job());
}

TEST_F(PrinterTest, CommandReceivesTheJobOnItsInputWithoutAShell) {
    // Text that a shell would act on is only data on the command's input.
    use("|tee " + dir + "/out.txt");
    ASSERT_TRUE(printer_ready());
    // In a shell both forms of command substitution would create a file. The two names are looked
    // for afterwards, and the text must arrive unchanged.
    const std::string text = "Name: $(touch " + dir + "/pwned); `touch " + dir + "/pwned2`\r\n";
    EXPECT_TRUE(printer_write(text));
    EXPECT_TRUE(printer_end_job());
    EXPECT_EQ(read("out.txt"), text);
    EXPECT_FALSE(exists("pwned"));
    EXPECT_FALSE(exists("pwned2"));
}

TEST_F(PrinterTest, CommandWordsAreTakenLiterally) {
    // The word holds no space, so it stays one argument, and the file made must carry the dollar
    // sign, brackets and semicolon in its name.
    use("|tee " + dir + "/out$(id);x");
    ASSERT_TRUE(printer_ready());
    EXPECT_TRUE(printer_write("x"));
    EXPECT_TRUE(printer_end_job());
    EXPECT_EQ(read("out$(id);x"), "x");
    EXPECT_FALSE(exists("out"));
}

// The failed start has to be known by the time readiness is answered, before any part of the
// report is written. A folder exists as a path but cannot be executed.
TEST_F(PrinterTest, NotReadyWhenTheCommandCannotBeStarted) {
    use("|vantoly-no-such-print-command");
    EXPECT_FALSE(printer_ready());
    use("|" + dir);  // not a program
    EXPECT_FALSE(printer_ready());
}

TEST_F(PrinterTest, ACommandThatFailsFailsTheJob) {
    use("|false");
    ASSERT_TRUE(printer_ready());
    // Nothing was written, so the failure comes from the command alone, and ending the job has to
    // wait for it to exit.
    EXPECT_FALSE(printer_end_job());
}

TEST_F(PrinterTest, ACommandThatGoesAwayMidJobStopsTheJobAndTheProgramGoesOn) {
    // head exits after ten bytes. The loop offers up to 64 times 4096 bytes, 256 KiB, more than a
    // Linux pipe holds by default, so a write must meet the closed pipe.
    use("|head -c 10");
    ASSERT_TRUE(printer_ready());
    const std::string line(4096, 'x');
    bool all_sent = true;
    for (int i = 0; i < 64 && all_sent; ++i) all_sent = printer_write(line);
    EXPECT_FALSE(all_sent);
    // Closes the failed job so the next can start. Getting this far also shows that SIGPIPE, which
    // by default ends a process, did not end this one.
    printer_end_job();
    // Still here, and printing again works.
    use(dir + "/copy.txt");
    ASSERT_TRUE(printer_ready());
    EXPECT_TRUE(printer_write("after"));
    EXPECT_TRUE(printer_end_job());
    EXPECT_EQ(read("copy.txt"), "after");
}

// The time limit of a print command, shortened for the test.
class PrintCommandTest : public PrinterTest {
  protected:
    void SetUp() override {
        PrinterTest::SetUp();
        ::setenv("VANTOLY_PRINT_TIMEOUT", "0.5", 1);
        // Taking the notes also empties the list, so those left by earlier tests are dropped here
        // and later comparisons can expect an exact list.
        take_printer_console_notes();
    }
    void TearDown() override {
        ::unsetenv("VANTOLY_PRINT_TIMEOUT");
        PrinterTest::TearDown();
    }
    // A shell script as the print command.
    void use_script(const std::string& body) {
        // The path must not contain a space, since the destination text is split at spaces.
        const std::string path = dir + "/command";
        // The temporary stream is closed at the end of this statement. Linux refuses to run a file
        // that is still open for writing.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
        use("|" + path);
    }
    // Whether the process still runs (a zombie left to its new parent does not).
    static bool running(const std::string& pid_text) {
        const int pid = std::atoi(pid_text.c_str());
        if (pid <= 0) return false;
        // Twenty looks, 50 ms apart, give a process that was just killed about a second to
        // disappear.
        for (int i = 0; i < 20; ++i) {
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string line;
            if (!std::getline(stat, line)) return false;
            // The second field of this line is the program's name in brackets and may itself
            // contain a bracket, so the last one is searched for. The state letter stands two
            // places on: in "123 (sleep) Z" it is the Z.
            const auto close = line.rfind(')');
            if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z')
                return false;
            ::usleep(50000);
        }
        return true;
    }
};

TEST_F(PrintCommandTest, ACommandPastTheLimitIsEndedWithEverythingItStarted) {
    // The command leaves a child of its own behind and never ends.
    use_script("sleep 100 & echo $! >\"" + dir + "/child\"; echo $$ >\"" + dir +
               "/pid\"; cat >/dev/null; wait");
    ASSERT_TRUE(printer_ready());
    EXPECT_TRUE(printer_write("report\r\n"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(printer_end_job());
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limits leave slack around the half second: a little below it for timing differences, and
    // well above it for a slow machine, yet far from the 100 seconds of the sleep.
    EXPECT_GE(took, 0.4);
    EXPECT_LT(took, 3.0);
    EXPECT_EQ(printer_message(), "command did not finish within 0.5 seconds and was ended");
    EXPECT_FALSE(running(read("pid")));
    // Ending the command alone would leave its background sleep running; both process numbers must
    // be gone.
    EXPECT_FALSE(running(read("child")));
    EXPECT_EQ(take_printer_console_notes(),
              std::vector<std::string>{
                  "printing failed: command did not finish within 0.5 seconds and was ended"});
}

TEST_F(PrintCommandTest, ACommandThatNeverReadsIsEndedWhileTheReportWaits) {
    // More than a pipe holds: the writes wait for the command, within the limit.
    use_script("exec sleep 100");
    ASSERT_TRUE(printer_ready());
    const std::string line(4096, 'x');
    bool all_sent = true;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 64 && all_sent; ++i) all_sent = printer_write(line);
    EXPECT_FALSE(all_sent);
    EXPECT_FALSE(printer_end_job());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
    // A different text from the one for a command that does not finish: here the limit ran out
    // while the report was still being handed over.
    EXPECT_EQ(printer_message(),
              "command did not take the report within 0.5 seconds and was ended");
}

TEST_F(PrintCommandTest, ACommandThatReadsNoneOrPartOfTheReportHasNotPrintedIt) {
    // All three end with status 0, so success cannot be judged by the status. They read nothing,
    // close their input and linger, or take three bytes of the report.
    for (const char* body : {"exit 0", "exec 0<&-; sleep 0.1", "head -c 3 >/dev/null"}) {
        SCOPED_TRACE(body);
        use_script(body);
        ASSERT_TRUE(printer_ready());
        // The result is ignored because it depends on timing: the pipe may accept the bytes before
        // the command closes its end.
        printer_write("the whole report\r\n\f");
        EXPECT_FALSE(printer_end_job());
        EXPECT_EQ(printer_message(), "command ended without reading the whole report");
    }
}

TEST_F(PrintCommandTest, ASlowCommandThatTakesEverythingHasPrinted) {
    ::setenv("VANTOLY_PRINT_TIMEOUT", "10", 1);
    use_script("sleep 0.3; cat >\"" + dir + "/out\"");
    ASSERT_TRUE(printer_ready());
    const std::string line(4096, 'y');
    // The 256 KiB do not fit in the pipe, so the writes have to wait out the 0.3 seconds before
    // cat starts reading. The limit of 10 seconds set above leaves room for that.
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(printer_write(line));
    EXPECT_TRUE(printer_end_job());
    EXPECT_EQ(printer_message(), "");
    EXPECT_EQ(read("out").size(), 64u * 4096u);
    EXPECT_TRUE(take_printer_console_notes().empty());
}

TEST_F(PrintCommandTest, WhatTheCommandSaysOnFailureIsKept) {
    use_script(
        "cat >/dev/null; echo 'lp: Error - no default destination available.' >&2; "
        "echo 'second line' >&2; exit 1");
    ASSERT_TRUE(printer_ready());
    EXPECT_TRUE(printer_write("report"));
    EXPECT_FALSE(printer_end_job());
    // The two lines of error output are joined by a space into one message. The console note below
    // adds the exit status in front, which this message leaves out.
    EXPECT_EQ(printer_message(), "lp: Error - no default destination available. second line");
    EXPECT_EQ(take_printer_console_notes(),
              std::vector<std::string>{"printing failed: command ended with status 1: lp: Error - "
                                       "no default destination available. second line"});
    EXPECT_TRUE(take_printer_console_notes().empty());
    // A command that cannot start says why; the next job starts with a clean slate.
    use("|vantoly-no-such-print-command");
    EXPECT_FALSE(printer_ready());
    EXPECT_EQ(printer_message(),
              "cannot start vantoly-no-such-print-command: No such file or directory");
    use_script("cat >/dev/null");
    ASSERT_TRUE(printer_ready());
    // The old message is cleared when the new job starts, not when it ends.
    EXPECT_EQ(printer_message(), "");
    EXPECT_TRUE(printer_end_job());
}

TEST_F(PrintCommandTest, LpIsGivenTheJobTitleAsOneArgument) {
    const std::string lp = dir + "/lp";
    // Each argument is written on a line of its own, so a title split at its spaces or quotes
    // would show up as extra lines. The file is written anew for each job.
    std::ofstream(lp) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"" << dir
                      << "/args\"\ncat >/dev/null\n";
    ::chmod(lp.c_str(), 0755);
    struct Case {
        std::string printer, title, words;
    } cases[] = {
        {"|" + lp, "VANTOLY application - O'NEIL; $(id), ANN",
         "-t\nVANTOLY application - O'NEIL; $(id), ANN\n"},
        {"|" + lp + " -d office", "VANTOLY application - X, Y",
         "-t\nVANTOLY application - X, Y\n-d\noffice\n"},
        {"|" + lp + " -t mine", "VANTOLY application - X, Y", "-t\nmine\n"},  // a title given stays
        {"|" + lp, "", ""},
        {"|" + lp, "line\nbreak\x1b[2J", "-t\nline break [2J\n"},  // controls never reach lp
    };
    // The title goes in front of the user's own words, giving -t, title, -d, office. An empty
    // title adds nothing. In the last row the newline and the Esc each become a space, so the
    // title stays on one line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer + " " + c.title);
        use(c.printer);
        set_printer_job_title(c.title);
        ASSERT_TRUE(printer_ready());
        EXPECT_TRUE(printer_write("x"));
        EXPECT_TRUE(printer_end_job());
        EXPECT_EQ(read("args"), c.words);
    }
    // Another command is never given a title.
    use_script("for a in \"$@\"; do echo \"$a\"; done >\"" + dir + "/other\"; cat >/dev/null");
    set_printer_job_title("VANTOLY application - X, Y");
    ASSERT_TRUE(printer_ready());
    // No byte was written, so there is nothing the command could have left unread and the job
    // succeeds.
    EXPECT_TRUE(printer_end_job());
    EXPECT_EQ(read("other"), "");
}

}  // namespace
