// SPDX-License-Identifier: MIT
// The help file reader: lookups by number and name, pages and their links, and
// damaged files that must never be read outside their bytes.
#include "forms/help_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "forms/help.h"

namespace {

// Most lookup tests depend on what this file holds: seven index entries, among them categories 1,
// 300, 500, 906 and 2000.
const std::string fixture = std::string(VANTOLY_FIXTURES) + "/help/OVKHELP.HLP";

// One category to be written by build_help(). The number is stored in two bytes, so only 0 to
// 65535 survive, and the text carries no end marker because build_help() adds it.
struct Topic {
    int number;
    std::string name;
    std::string text;  // lines ending in "\n"
};

// A help file laid out as the program reads it: first line, index, texts.
std::string build_help(const std::vector<Topic>& topics, std::string first_line = "*I test\n",
                       bool end_record = true) {
    // Index and texts grow side by side, because each index record needs the offset at which its
    // own text will lie once the two are joined.
    std::string index;
    std::string texts;
    const std::size_t records = topics.size() + (end_record ? 1 : 0);
    const std::size_t text_start = first_line.size() + records * help_record_size;
    auto put32 = [](std::string& s, std::uint32_t v) {
        // Low byte first: 80 becomes 50 00 00 00 in hexadecimal.
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (const Topic& t : topics) {
        index += static_cast<char>(t.number & 0xFF);
        index += static_cast<char>((t.number >> 8) & 0xFF);
        std::string name = t.name;
        // Pads a short name with zeros and cuts a long one. A name that fills the field is left
        // with no terminating zero, which NameWithoutTerminatorIsReadWithinItsField relies on.
        name.resize(help_name_field, '\0');
        index += name;
        // Must come before this topic's text is appended, while texts.size() is still the place
        // where that text begins.
        put32(index, static_cast<std::uint32_t>(text_start + texts.size()));
        // The marker has to begin a line of its own, which is why a topic's text must end in a
        // line feed.
        texts += t.text + "*E\n";
    }
    if (end_record) {
        // The 32 zeros fill the number and the name field; what marks the record as the last is
        // help_index_end in the place of an offset.
        index += std::string(32, '\0');
        put32(index, help_index_end);
    }
    return first_line + index + texts;
}

// Writes help files into the temporary folder and removes them after each test.
class HelpFileTest : public ::testing::Test {
  protected:
    // The process id and the address of the test object keep tests running at the same time apart.
    // Within one test the path stays the same, so each call overwrites the file of the call
    // before.
    std::string write(const std::string& bytes) {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("vantoly_help_" + std::to_string(::getpid()) + "_" +
                                   std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".hlp"))
                                     .string();
        // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed
        // and the file closed before anybody opens the path.
        std::ofstream(path, std::ios::binary) << bytes;
        paths.push_back(path);
        return path;
    }
    HelpFile open_bytes(const std::string& bytes) {
        HelpFile f;
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one. Opening is expected to succeed even where the content is no
        // valid help file; such a file just has an empty index.
        EXPECT_TRUE(f.open(write(bytes)));
        return f;
    }
    void TearDown() override {
        // A path written several times is listed several times; the later removals fail and their
        // result is ignored.
        for (const auto& p : paths) std::remove(p.c_str());
    }
    std::vector<std::string> paths;
};

// Reads page k, counted from 0, of the category whose text begins at start. The caret state begins
// afresh on each call, so a link left open on an earlier page is not carried over.
HelpPage page_of(const HelpFile& f, std::size_t start, int k, int rows = 9, int cols = 49) {
    bool in_link = false;
    const auto at = f.page_start(start, k);
    EXPECT_TRUE(at.has_value());
    // When the page is missing the test has already failed; falling back to start avoids the
    // exception value() would throw.
    return f.read_page(at.value_or(start), in_link, rows, cols);
}

TEST_F(HelpFileTest, FindsCategoriesByNumberAndByNameIgnoringCase) {
    HelpFile f;
    ASSERT_TRUE(f.open(fixture));
    ASSERT_EQ(f.index().size(), 7u);
    const auto campus = f.find(HelpCategory{1});
    ASSERT_TRUE(campus);
    EXPECT_EQ(page_of(f, *campus, 0).lines.front(), "The campus you apply to.");
    const auto by_name = f.find(std::string_view("pick LISTS"));
    ASSERT_TRUE(by_name);
    EXPECT_EQ(by_name, f.find(HelpCategory{2000}));
    // Neither a number missing from the index nor the mere beginning of a name may match: "PICK"
    // is only part of "Pick lists".
    EXPECT_FALSE(f.find(HelpCategory{2}));
    EXPECT_FALSE(f.find(std::string_view("PICK")));
}

TEST_F(HelpFileTest, GridRowsAreLookedUpAsTheirColumn) {
    HelpFile f;
    ASSERT_TRUE(f.open(fixture));
    // The cases sit on both sides of the borders: 9005 still goes to 900 while 9006 goes to 906,
    // and 10000 and 19999 both go to 500. 8006 and 300 have no column to stand for them and come
    // back unchanged.
    struct Case {
        HelpCategory field, shown;
    } cases[] = {{10017, 500}, {10000, 500}, {19999, 500}, {9011, 906}, {9006, 906},
                 {9005, 900},  {8003, 800},  {8006, 8006}, {300, 300}};
    for (const Case& c : cases) EXPECT_EQ(remap_help_category(c.field), c.shown) << c.field;
    EXPECT_EQ(page_of(f, *f.find(remap_help_category(10017)), 0).lines.front(),
              "Every row of the course grid.");
    EXPECT_EQ(page_of(f, *f.find(remap_help_category(9011)), 0).lines.front(),
              "Courses you plan to take.");
}

TEST_F(HelpFileTest, PagesAreFoundPastTheirMarkersAndNotPastTheEnd) {
    HelpFile f;
    ASSERT_TRUE(f.open(fixture));
    const std::size_t start = *f.find(HelpCategory{300});
    EXPECT_EQ(page_of(f, start, 0).lines,
              (std::vector<std::string>{"First page of three.", "PgDn: more"}));
    // The end value tells a reader whether to go on: page_marker means a further page follows,
    // category_end that this was the last.
    EXPECT_EQ(page_of(f, start, 0).end, HelpPageEnd::page_marker);
    EXPECT_EQ(page_of(f, start, 1).lines.front(), "Second page.");
    EXPECT_EQ(page_of(f, start, 2).lines.front(), "Third page, see Pick lists.");
    EXPECT_EQ(page_of(f, start, 2).end, HelpPageEnd::category_end);
    // Three pages are numbered 0 to 2, so 3 is the first that does not exist.
    EXPECT_FALSE(f.page_start(start, 3));
    // The next category's text is never taken for a further page.
    EXPECT_FALSE(f.page_start(*f.find(HelpCategory{1}), 1));
}

TEST_F(HelpFileTest, CaretsMakeLinksAndTwoCaretsWriteOne) {
    HelpFile f;
    ASSERT_TRUE(f.open(fixture));
    const HelpPage p = page_of(f, *f.find(HelpCategory{1}), 0);
    EXPECT_EQ(p.lines[1], "Costs ^55 per campus.");
    EXPECT_EQ(p.lines[2], "See Pick lists or Dates.");
    ASSERT_EQ(p.links.size(), 2u);
    EXPECT_EQ(p.links[0].text, "Pick lists");
    EXPECT_EQ(p.links[0].row, 2);
    // Columns count from 0 in the text as shown, without the carets: "See " takes 4, and "See Pick
    // lists or " takes 4 + 10 + 4 = 18.
    EXPECT_EQ(p.links[0].col, 4);
    EXPECT_EQ(p.links[1].text, "Dates");
    EXPECT_EQ(p.links[1].col, 18);
}

TEST_F(HelpFileTest, MarkersAreRecognisedInEitherCaseAndCarriageReturnsDropped) {
    // The lower-case "*e" inside the text must end the category by itself; build_help() still
    // appends its own "*E" after "never".
    const HelpFile f =
        open_bytes(build_help({{7, "X", "one\r\n*p\ntwo\n*e\nnever\n"}}, "*i lower\n"));
    const std::size_t start = *f.find(HelpCategory{7});
    EXPECT_EQ(page_of(f, start, 0).lines, std::vector<std::string>{"one"});
    EXPECT_EQ(page_of(f, start, 1).lines, std::vector<std::string>{"two"});
    EXPECT_FALSE(f.page_start(start, 2));
}

TEST_F(HelpFileTest, FileWithoutTheFirstMarkerHasNoCategories) {
    // The first line lacks the star and the second has another letter. The third does begin with
    // "*I" but holds 82 characters, more than the 79 that one read takes, and is turned down too.
    for (const std::string& first : std::vector<std::string>{"I no star\n", "*X other\n",
                                                             "*I" + std::string(80, 'x') + "\n"}) {
        const HelpFile f = open_bytes(build_help({{1, "A", "text\n"}}, first));
        EXPECT_TRUE(f.index().empty()) << first;
        EXPECT_FALSE(f.find(HelpCategory{1}));
    }
    HelpFile missing;
    EXPECT_FALSE(missing.open("/nonexistent/OVKHELP.HLP"));
    // Nor is the terminal, a device or a folder read as the help file.
    EXPECT_FALSE(missing.open("/dev/tty"));
    // The null device can be opened and reads as empty, so a check for a failed open alone would
    // not turn it away.
    EXPECT_FALSE(missing.open("/dev/null"));
    EXPECT_FALSE(missing.open("/tmp"));
}

TEST_F(HelpFileTest, OffsetsPastTheEndAreNotFound) {
    std::string bytes = build_help({{1, "A", "text\n"}, {2, "B", "more\n"}});
    // Point record 2 far past the end of the file.
    const std::size_t offset_at = std::string("*I test\n").size() + help_record_size + 32;
    // The offset is stored low byte first, so its fourth byte is the highest: 0x7F there moves it
    // to about two thousand million. Record 1 must stay usable beside the broken one.
    bytes[offset_at + 3] = 0x7F;
    const HelpFile f = open_bytes(bytes);
    EXPECT_TRUE(f.find(HelpCategory{1}));
    EXPECT_FALSE(f.find(HelpCategory{2}));
    EXPECT_FALSE(f.find(std::string_view("B")));
}

TEST_F(HelpFileTest, IndexWithoutEndRecordStopsAtACutRecord) {
    std::string bytes = "*I test\n";
    std::string record(help_record_size, '\0');
    record[0] = 5;
    record[2] = 'N';
    // The offset is 8 + 36 + 10 = 54, which fits in one byte. The cut record covers bytes 44 to
    // 63, so the text is its last ten bytes.
    record[32] = static_cast<char>(bytes.size() + help_record_size + 10);  // inside the cut one
    bytes += record + std::string(20, 'x');
    const HelpFile f = open_bytes(bytes);
    // The 20 bytes left over are too few for a record and must not become a second entry.
    ASSERT_EQ(f.index().size(), 1u);
    const std::size_t start = *f.find(HelpCategory{5});
    bool in_link = false;
    const HelpPage p = f.read_page(start, in_link, 9, 49);
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0], std::string(10, 'x'));
    // No "*E" follows here; the end of the file closes the category just as the marker would.
    EXPECT_EQ(p.end, HelpPageEnd::category_end);
}

TEST_F(HelpFileTest, NameWithoutTerminatorIsReadWithinItsField) {
    std::string bytes = build_help({{1, std::string(help_name_field, 'Q'), "text\n"}});
    const HelpFile f = open_bytes(bytes);
    ASSERT_EQ(f.index().size(), 1u);
    // The byte after the field belongs to the offset, so reading on in search of a zero would add
    // foreign bytes to the name.
    EXPECT_EQ(f.index()[0].name, std::string(help_name_field, 'Q'));
}

TEST_F(HelpFileTest, LongLinesAreReadInPiecesOf79AndCutToTheWindow) {
    const std::string long_line(100, 'a');
    const HelpFile f = open_bytes(build_help({{1, "A", long_line + "\nnext\n"}}));
    std::size_t pos = *f.find(HelpCategory{1});
    std::string piece;
    // read_line() moves pos past what it took, so the second call goes on inside the same line:
    // 100 characters come as 79 and 21.
    ASSERT_TRUE(f.read_line(pos, piece));
    EXPECT_EQ(piece.size(), help_line_read);
    ASSERT_TRUE(f.read_line(pos, piece));
    EXPECT_EQ(piece, std::string(21, 'a'));
    bool in_link = false;
    const HelpPage p = f.read_page(*f.find(HelpCategory{1}), in_link, 9, 49);
    // Each piece becomes a row of its own. The first is cut from 79 to 49 columns and the 30
    // characters lost are not wrapped; the row after it holds the remaining 21.
    EXPECT_EQ(p.lines,
              (std::vector<std::string>{std::string(49, 'a'), std::string(21, 'a'), "next"}));
}

TEST_F(HelpFileTest, PageKeepsOnlyWhatFitsTheWindow) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "line ^L" + std::to_string(i) + "^\n";
    const HelpFile f = open_bytes(build_help({{1, "A", text}}));
    bool in_link = false;
    const HelpPage p = f.read_page(*f.find(HelpCategory{1}), in_link, 9, 49);
    EXPECT_EQ(p.lines.size(), 9u);
    ASSERT_EQ(p.links.size(), 9u);
    // Links on rows that were dropped are dropped with them: rows 0 to 8 are kept, so L8 is the
    // last.
    EXPECT_EQ(p.links.back().text, "L8");
    // A link reaching past the last column is not offered.
    in_link = false;
    // The link would cover columns 45 to 50, but the last column of the window is 48.
    const HelpFile g = open_bytes(build_help({{1, "A", std::string(45, '.') + "^abcdef^\n"}}));
    EXPECT_TRUE(g.read_page(*g.find(HelpCategory{1}), in_link, 9, 49).links.empty());
}

TEST_F(HelpFileTest, AtMostThirtyLinksOnAPage) {
    std::string text;
    // Eight rows of five make 40 links, more than a page may hold. Each row is only 10 columns
    // wide, so rows and columns stay within the window and the link limit alone takes effect.
    for (int row = 0; row < 8; ++row) {
        for (int i = 0; i < 5; ++i) text += "^" + std::string(1, static_cast<char>('a' + i)) + "^ ";
        text += "\n";
    }
    const HelpFile f = open_bytes(build_help({{1, "A", text}}));
    bool in_link = false;
    const HelpPage p = f.read_page(*f.find(HelpCategory{1}), in_link, 9, 49);
    EXPECT_EQ(p.links.size(), help_page_links);
    EXPECT_EQ(p.lines.size(), 8u);
}

TEST_F(HelpFileTest, ControlBytesShowAsBlanksAndTheCaretSwitchCarriesOver) {
    // The literal is split after \x1b because "Ab" would otherwise be read as further hexadecimal
    // digits. The length 8 is given because the zero byte would end the string early.
    const HelpFile f = open_bytes(build_help({{1, "A",
                                               std::string("a\x07\x1b"
                                                           "Ab\0c\n",
                                                           8) +
                                                   "^open\nclose^ x\n"}}));
    // read_page() takes the state by reference and leaves it as it stands at the end of the page,
    // so a caller can pass it on to the next one.
    bool in_link = false;
    const HelpPage p = f.read_page(*f.find(HelpCategory{1}), in_link, 9, 49);
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[0], "a  Ab c");
    EXPECT_EQ(p.lines[1], "open");
    EXPECT_EQ(p.lines[2], "close x");
    // The link that runs over a line end is offered from where its last line begins.
    ASSERT_EQ(p.links.size(), 1u);
    EXPECT_EQ(p.links[0].text, "close");
    EXPECT_EQ(p.links[0].row, 2);
    EXPECT_EQ(p.links[0].col, 0);
    EXPECT_FALSE(in_link);
}

// The help file of the program diskette as the viewer reads it: every topic has
// pages that fit the window whole, and every link leads somewhere.
TEST_F(HelpFileTest, ShippedHelpFileFitsTheWindowAndEveryLinkLeadsSomewhere) {
    HelpFile f;
    ASSERT_TRUE(f.open(std::string(VANTOLY_DISKETTE) + "/OVKHELP.HLP"));
    ASSERT_FALSE(f.index().empty());
    for (const HelpIndexEntry& e : f.index()) {
        const auto start = f.find(e.number);
        ASSERT_TRUE(start) << e.number;
        // Set once per category and not per page, so that a link may run over a page marker when
        // the pages are read in order.
        bool in_link = false;
        for (int k = 0;; ++k) {
            const auto at = f.page_start(*start, k);
            // Also keeps the loop finite: it goes on until category_end, and a page marker with no
            // page behind it stops the test here.
            ASSERT_TRUE(at) << e.number << " page " << k;
            // Read with room to spare, so that nothing the window would lose is cut here.
            const HelpPage p = f.read_page(*at, in_link, 50, 80);
            // One row and one column less than the 9 by 49 that the other tests read with.
            EXPECT_LE(p.lines.size(), 8u) << e.number << " page " << k;
            for (const std::string& line : p.lines)
                EXPECT_LE(line.size(), 48u) << e.number << ": " << line;
            for (const HelpLink& l : p.links)
                EXPECT_TRUE(f.find(std::string_view(l.text))) << l.text;
            if (p.end == HelpPageEnd::category_end) break;
        }
        // A caret without its partner anywhere in the category would leave the switch on.
        EXPECT_FALSE(in_link) << e.number;
    }
}

// Damaged copies of the fixture (bytes overwritten at random, the file cut short):
// every lookup, page and link is still read from inside the file. Run under the
// sanitizers this shows any read past the end.
TEST_F(HelpFileTest, DamagedFilesAreReadOnlyWithinTheirBytes) {
    std::ifstream in(fixture, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), {});
    // The fixed seed gives the same damage in every run, so a failing round can be repeated.
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = static_cast<char>(random());
        // Every third round also cuts the file, to anything from 0 bytes to one less than its full
        // size.
        if (round % 3 == 0) bytes.resize(random() % bytes.size());
        const HelpFile f = open_bytes(bytes);
        for (const HelpIndexEntry& e : f.index()) {
            // Damage can leave the name empty or equal to another entry's, so the two lookups may
            // give different places or none; both are followed.
            for (const auto start : {f.find(e.number), f.find(std::string_view(e.name))}) {
                if (!start) continue;
                EXPECT_LT(*start, bytes.size());
                bool in_link = false;
                // The limit bounds the work should damage produce a long row of page markers.
                for (int k = 0; k < 40; ++k) {
                    const auto at = f.page_start(*start, k);
                    if (!at) break;
                    const HelpPage p = f.read_page(*at, in_link, 9, 49);
                    EXPECT_LE(p.lines.size(), 9u);
                    EXPECT_LE(p.links.size(), help_page_links);
                    for (const HelpLink& l : p.links) {
                        EXPECT_LE(l.col + l.text.size(), 49u);
                        // The result does not matter, as a damaged link may lead nowhere; the call
                        // is made for the reads it causes.
                        f.find(std::string_view(l.text));
                    }
                }
            }
        }
    }
}

}  // namespace
