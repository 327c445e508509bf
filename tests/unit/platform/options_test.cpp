// The platform options: values, flags and errors.
#include "platform/options.h"

#include <gtest/gtest.h>

TEST(Options, ReadsValuesInBothForms) {
    Options o = parse_options({"--keys", "k.txt", "--screen=s.txt", "--drive-b", "/mnt/b", "--hard-disk"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.keys_file, "k.txt");
    EXPECT_EQ(o.screen_file, "s.txt");
    EXPECT_EQ(o.drive_b, "/mnt/b");
    EXPECT_TRUE(o.hard_disk);
}

TEST(Options, RefusesUnknownOptionsAndMissingValues) {
    EXPECT_EQ(parse_options({"--colour"}).error, "unknown option '--colour'");
    EXPECT_EQ(parse_options({"--keys"}).error, "option '--keys' needs a value");
    EXPECT_EQ(parse_options({"--screen", "x"}).error, "--screen needs --keys");
}
