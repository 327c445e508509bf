// SPDX-License-Identifier: MIT
// The platform options: values, flags and errors.
#include "platform/options.h"

#include <gtest/gtest.h>

// Parses the platform's command-line options into one Options value, whose error text is empty on
// success. A value may follow its option as the next argument or after an equals sign, and both
// forms must give the same result. The usage and version texts are checked here too.
TEST(Options, ReadsValuesInBothForms) {
    Options o =
        parse_options({"--keys", "k.txt", "--screen=s.txt", "--drive-b", "/mnt/b", "--hard-disk"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.keys_file, "k.txt");
    EXPECT_EQ(o.screen_file, "s.txt");
    EXPECT_EQ(o.drive_b, "/mnt/b");
    EXPECT_TRUE(o.hard_disk);
}

TEST(Options, RefusesUnknownOptionsAndMissingValues) {
    EXPECT_EQ(parse_options({"--colour"}).error, "unknown option '--colour'");
    EXPECT_EQ(parse_options({"--keys"}).error, "option '--keys' needs a value");
    // Here the option has its value and is well formed; what fails is a rule between two options,
    // so a missing --keys is an error of its own.
    EXPECT_EQ(parse_options({"--screen", "x"}).error, "--screen needs --keys");
}

// A name may be shortened while it fits one option, so "--mono" is enough. "--drive-a" is also the
// beginning of "--drive-a-kind", but an exact name wins over longer ones.
TEST(Options, ReadsFlagsShortFormsAndShortenedNames) {
    Options o = parse_options({"-h", "-V", "--mono", "--drive-a=A", "--key", "k"});
    EXPECT_EQ(o.error, "");
    EXPECT_TRUE(o.show_help);
    EXPECT_TRUE(o.show_version);
    EXPECT_TRUE(o.monochrome);
    EXPECT_EQ(o.drive_a, "A");
    EXPECT_EQ(o.keys_file, "k");
}

// After "--" everything is a plain argument, so even "--help" is refused there. "--drive" fits
// four names and the message lists them all. An empty value counts as missing in both forms,
// "--keys=" and "--printer" followed by an empty argument.
TEST(Options, RefusesWhatIsNotAnOption) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"file.dat"}, "unexpected argument 'file.dat'"},
        {{"--", "--help"}, "unexpected argument '--help'"},
        {{"-x"}, "invalid option '-x'"},
        {{"--drive", "A"},
         "option '--drive' is ambiguous; possibilities: '--drive-a' '--drive-b' '--drive-a-kind' "
         "'--drive-b-kind'"},
        {{"--help=yes"}, "option '--help' doesn't allow an argument"},
        {{"--keys="}, "option '--keys' needs a value"},
        {{"--printer", ""}, "option '--printer' needs a value"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_options(c.args).error, c.error) << c.args[0];
}

TEST(Options, UsageListsEveryOption) {
    const std::string u = usage_text();
    for (const char* name : {"--drive-a=DIR", "--drive-b=DIR", "--hard-disk", "--new-diskette=DIR",
                             "--printer=DEST", "--monochrome", "--keys=FILE", "--screen=FILE",
                             "-h, --help", "-V, --version", "Exit status"})
        EXPECT_NE(u.find(name), std::string::npos) << name;
}

TEST(Options, VersionNamesTheProgramItsCopyrightAndLicense) {
    for (const char* program : {"vantoly", "vantoly-read"}) {
        const std::string v = version_text(program);
        // Compares the first line alone. The version macro is joined to the literal before it, so
        // it has to be a string literal itself.
        EXPECT_EQ(v.substr(0, v.find('\n')),
                  std::string(program) + " (VANTOLY) " VANTOLY_VERSION_TEXT);
        EXPECT_NE(v.find("\nCopyright (C) 2026 The VANTOLY authors.\n"), std::string::npos) << v;
        EXPECT_NE(v.find("\nLicense MIT: "), std::string::npos) << v;
    }
}
