// SPDX-License-Identifier: MIT
// LPT1 emulation: the destinations, a job's bytes arriving, and every way the port
// is not ready or fails on the way.
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class PrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vantoly-printer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        reset_printer();
    }
    void TearDown() override {
        reset_printer();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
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
    EXPECT_TRUE(printer_end_job());
}

TEST_F(PrinterTest, FileDestinationIsAppendedToJobAfterJob) {
    use(dir + "/copy.txt");
    ASSERT_TRUE(printer_ready());
    EXPECT_TRUE(printer_ready());  // a job under way stays ready
    EXPECT_TRUE(printer_write("one\r\n"));
    EXPECT_TRUE(printer_end_job());
    ASSERT_TRUE(printer_ready());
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

TEST_F(PrinterTest, APipeNobodyReadsIsNotReadyRatherThanAHang) {
    const std::string fifo = dir + "/lpt1";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    use(fifo);
    EXPECT_FALSE(printer_ready());
}

TEST_F(PrinterTest, ADeviceThatFailsStopsTheJob) {
    use("/dev/full");
    ASSERT_TRUE(printer_ready());
    EXPECT_FALSE(printer_write("report"));
    EXPECT_FALSE(printer_write("more"));  // the rest of the job is thrown away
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
    const std::string text = "Name: $(touch " + dir + "/pwned); `touch " + dir + "/pwned2`\r\n";
    EXPECT_TRUE(printer_write(text));
    EXPECT_TRUE(printer_end_job());
    EXPECT_EQ(read("out.txt"), text);
    EXPECT_FALSE(exists("pwned"));
    EXPECT_FALSE(exists("pwned2"));
}

TEST_F(PrinterTest, CommandWordsAreTakenLiterally) {
    use("|tee " + dir + "/out$(id);x");
    ASSERT_TRUE(printer_ready());
    EXPECT_TRUE(printer_write("x"));
    EXPECT_TRUE(printer_end_job());
    EXPECT_EQ(read("out$(id);x"), "x");
    EXPECT_FALSE(exists("out"));
}

TEST_F(PrinterTest, NotReadyWhenTheCommandCannotBeStarted) {
    use("|vantoly-no-such-print-command");
    EXPECT_FALSE(printer_ready());
    use("|" + dir);  // not a program
    EXPECT_FALSE(printer_ready());
}

TEST_F(PrinterTest, ACommandThatFailsFailsTheJob) {
    use("|false");
    ASSERT_TRUE(printer_ready());
    EXPECT_FALSE(printer_end_job());
}

TEST_F(PrinterTest, ACommandThatGoesAwayMidJobStopsTheJobAndTheProgramGoesOn) {
    use("|head -c 10");
    ASSERT_TRUE(printer_ready());
    const std::string line(4096, 'x');
    bool all_sent = true;
    for (int i = 0; i < 64 && all_sent; ++i) all_sent = printer_write(line);
    EXPECT_FALSE(all_sent);
    printer_end_job();
    // Still here, and printing again works.
    use(dir + "/copy.txt");
    ASSERT_TRUE(printer_ready());
    EXPECT_TRUE(printer_write("after"));
    EXPECT_TRUE(printer_end_job());
    EXPECT_EQ(read("copy.txt"), "after");
}

}  // namespace
