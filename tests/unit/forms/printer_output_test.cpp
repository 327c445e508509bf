// SPDX-License-Identifier: MIT
// printer_printf: line feeds go out as carriage return and line feed, other
// characters as they are, at most 255 characters per call.
#include "forms/printer_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/printer.h"

namespace {

// Sends the printer to a file in a fresh directory for each test, so the exact bytes can be read
// back.
class PrinterOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be a writable array, because mkdtemp puts the chosen name in place of the X
        // characters.
        char pattern[] = "/tmp/vantoly-lpt-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        set_printer_destination(parse_printer_destination(dir + "/lpt1"));
        ASSERT_TRUE(printer_ready());
    }
    void TearDown() override {
        reset_printer();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string printed() {
        // The job has to end before the file is read, or output could still be held back. Binary
        // mode then keeps the carriage returns.
        printer_end_job();
        std::ifstream in(dir + "/lpt1", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string dir;
};

TEST_F(PrinterOutputTest, LineFeedBecomesCarriageReturnAndLineFeed) {
    EXPECT_TRUE(printer_printf("\nName: %s\n\n", "Ana"));
    EXPECT_TRUE(printer_printf("\t\tState: %s\f", "LV"));
    EXPECT_EQ(printed(), "\r\nName: Ana\r\n\r\n\t\tState: LV\f");
}

TEST_F(PrinterOutputTest, AnswerTextIsNeverAFormat) {
    EXPECT_TRUE(printer_printf("%s\n", "100% %s %n"));
    EXPECT_EQ(printed(), "100% %s %n\r\n");
}

TEST_F(PrinterOutputTest, OneCallSendsAtMost255Characters) {
    const std::string long_text(300, 'a');
    // Cutting 300 characters to 255 is no failure: the call still returns true.
    EXPECT_TRUE(printer_printf("%s", long_text.c_str()));
    EXPECT_EQ(printed(), std::string(255, 'a'));
}

TEST_F(PrinterOutputTest, FalseWhenThePrinterFails) {
    // Takes away the destination that SetUp() set, so the call has nowhere to print.
    reset_printer();
    EXPECT_FALSE(printer_printf("x\n"));
}

}  // namespace
