// SPDX-License-Identifier: MIT
// datagen: builds the large invented lists of the program diskette (counties, cities, the
// high-school directory and codes, colleges, campuses, majors) and the hint file from the
// hand-written sources in tools/data-src. The output is the same on every run and every
// library: the generator is a raw mt19937 with a fixed seed and its own range mapping.
//
//   datagen SOURCE_DIR OUTPUT_DIR CAMPUS_TABLE_INC
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../common/text_file.hpp"

namespace {

using datatools::Line;

// ---------------------------------------------------------------------------------------
// Random choices

class Rng {
  public:
    explicit Rng(std::uint32_t seed) : gen_(seed) {}

    // A value in 0..n-1, without the bias of a plain modulo.
    std::uint32_t below(std::uint32_t n) {
        // 2^32 doesn't fit in 32 bits, hence the wider type. The limit is the largest multiple of
        // n within the range, and draws at or above it are thrown away. For n = 100 the remainder
        // is 96, so the limit is 4294967200 and the top 96 values are drawn again. n must not be
        // 0.
        const std::uint64_t range = std::uint64_t{1} << 32;
        const std::uint64_t limit = range - range % n;
        for (;;) {
            const std::uint64_t x = gen_();
            if (x < limit) return static_cast<std::uint32_t>(x % n);
        }
    }
    int between(int low, int high) {
        // Both ends are included: between(4, 8) is 4 plus a value in 0..4. High must not be less
        // than low.
        return low + static_cast<int>(below(static_cast<std::uint32_t>(high - low + 1)));
    }
    // True for p of the 100 values drawn, so percent(25) holds for 0 to 24. It takes a draw
    // whatever p is.
    bool percent(int p) { return below(100) < static_cast<std::uint32_t>(p); }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        // The list must not be empty. The result refers into the list, so it is valid only as long
        // as the list lives and isn't changed.
        return items[below(static_cast<std::uint32_t>(items.size()))];
    }
    template <typename T>
    void shuffle(std::vector<T>& items) {
        // Swaps each place, from the last down, with a random one at or before it. It is written
        // out here because std::shuffle may use the generator differently in each library, which
        // would change the major lists.
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[below(static_cast<std::uint32_t>(i))]);
        }
    }

  private:
    std::mt19937 gen_;
};

// ---------------------------------------------------------------------------------------
// Invented words

const std::vector<std::string> first_onsets = {
    "B", "BR", "C",  "D", "DR", "F", "G", "GR", "H",  "K",  "KR", "L", "M", "N", "P",
    "R", "S",  "ST", "T", "TR", "V", "W", "Z",  "TH", "SH", "QU", "",  "V", "M", "K"};
const std::vector<std::string> middle_consonants = {
    "B",  "D",  "G",  "L",  "M",  "N", "R", "S", "T", "V", "LD", "ND", "RN",
    "ST", "RV", "LV", "NT", "TH", "K", "P", "L", "R", "N", "M",  "D",  "V"};
// Entries given more than once are drawn more often: A and E each stand here three times in
// eleven, Y once. Adding, removing or moving an entry in any of these word lists changes the
// generated files.
const std::vector<std::string> vowels = {"A", "E", "I", "O", "U", "A", "E", "O", "A", "E", "Y"};
const std::vector<std::string> endings = {
    "ARA", "ESSA",  "ORA",  "ANE",   "ENE",  "ORN",  "ELD",  "AMOOR", "AVALE", "AWYN", "ISTA",
    "OVA", "ETH",   "ANDO", "IRA",   "ARO",  "EMBE", "OLT",  "AVEN",  "EVAR",  "ITH",  "OSK",
    "UNA", "ERRIN", "AST",  "ORREL", "ENNA", "IVAR", "OMBE", "ARRO",  "ELLE",  "ASTRE"};

std::string invented_word(Rng& rng, int max_length) {
    // A word is onset, vowel, in a quarter of the cases a further consonant and vowel, then
    // consonant and ending. That gives 5 to 13 letters, so max_length must be at least 5 or the
    // loop never ends. A word that is too long is dropped whole and its draws stay used up.
    for (;;) {
        // One draw per statement: the order of the operands of + is the compiler's
        // choice, and the files must come out the same from every compiler.
        const std::string& vowel = rng.pick(vowels);
        std::string w = rng.pick(first_onsets) + vowel;
        if (rng.percent(25)) {
            const std::string& middle_vowel = rng.pick(vowels);
            w += rng.pick(middle_consonants) + middle_vowel;
        }
        const std::string& ending = rng.pick(endings);
        w += rng.pick(middle_consonants) + ending;
        if (static_cast<int>(w.size()) >= 4 && static_cast<int>(w.size()) <= max_length) return w;
    }
}

// A set of names of which none is the beginning of another, so that every lookup that
// takes the first row beginning with a text finds the one meant.
class PrefixFreeSet {
  public:
    bool add(const std::string& name) {
        // Looking at the two neighbours is enough. Names that begin with the new one sort directly
        // from lower_bound onwards, and an equal name is found there too. A stored name that
        // begins the new one can only be the entry just before, since anything between them would
        // begin with it as well. With "ALBA" stored, "ALBANORA" is refused, and the reverse.
        auto next = names_.lower_bound(name);
        if (next != names_.end() && datatools::starts_with(*next, name)) return false;
        if (next != names_.begin()) {
            auto before = std::prev(next);
            if (datatools::starts_with(name, *before)) return false;
        }
        names_.insert(name);
        return true;
    }
    bool contains(const std::string& name) const { return names_.count(name) != 0; }
    const std::set<std::string>& names() const { return names_; }

  private:
    std::set<std::string> names_;
};

// A code written as a number of the given width with leading zeros ("%06d").
std::string format_code(int width, int value) {
    char buffer[16];
    // The width is a minimum: 7 at width 4 gives "0007", but a number with more digits is written
    // in full and would shift the fields after it in a fixed-width record.
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

std::string pad(std::string_view text, std::size_t width) {
    std::string out(text);
    // resize also cuts a text longer than the width, so callers keep their names within the field.
    out.resize(width, ' ');
    return out;
}

// ---------------------------------------------------------------------------------------
// Sources

struct Campus {
    std::string code;
    std::string term_table;
    bool runs_eop = false;
    std::string name;
    std::string college_name;  // the name in the college list
};

struct Major {
    std::string code;
    std::string name;
};

bool fail(const std::string& message) {
    std::fprintf(stderr, "datagen: %s\n", message.c_str());
    // The result is always false, so that a reader or writer can report and give up in one return
    // statement.
    return false;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // Empty fields are kept, so the number of parts is always one more than the number of
            // separators: "A::B" gives three parts and an empty text gives one. read_campuses
            // relies on this when it counts fields.
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Lines of a source, without comments and empty lines.
bool source_lines(const std::string& path, std::vector<Line>& out) {
    const auto bytes = datatools::read_file(path);
    if (!bytes) return fail("cannot read " + path);
    for (auto& line : datatools::split_lines(*bytes)) {
        // Only a "#" in the first column makes a comment. The lines kept still carry their numbers
        // from the file, so messages about them point to the right place.
        if (line.text.empty() || line.text[0] == '#') continue;
        out.push_back(std::move(line));
    }
    return true;
}

bool read_campuses(const std::string& path, std::vector<Campus>& campuses) {
    std::vector<Line> lines;
    if (!source_lines(path, lines)) return false;
    for (const auto& line : lines) {
        const auto parts = split(line.text, ':');
        if (parts.size() != 4 && parts.size() != 5) {
            return fail(path + ":" + std::to_string(line.number) + ": expected 4 or 5 fields");
        }
        // The third field must be exactly "Y" to set runs_eop; any other text leaves it false.
        // With four fields the campus name also serves as the name in the college list.
        Campus c{parts[0], parts[1], parts[2] == "Y", parts[3],
                 parts.size() == 5 ? parts[4] : parts[3]};
        campuses.push_back(c);
    }
    return true;
}

bool read_majors(const std::string& path, std::vector<Major>& majors) {
    std::vector<Line> lines;
    if (!source_lines(path, lines)) return false;
    for (const auto& line : lines) {
        const auto colon = line.text.find(':');
        if (colon == std::string::npos) {
            return fail(path + ":" + std::to_string(line.number) + ": no colon");
        }
        // Split at the first colon, so a major's name may itself contain one.
        majors.push_back({line.text.substr(0, colon), line.text.substr(colon + 1)});
    }
    return true;
}

// Hints: "NNN text" per line. Returns the hint file with a line per entry of each group,
// "NULL" between the groups.
bool build_hint_file(const std::string& path, std::string& out) {
    std::vector<Line> lines;
    if (!source_lines(path, lines)) return false;
    std::map<int, std::string> hints;
    for (const auto& line : lines) {
        const auto space = line.text.find(' ');
        // Stays -1 when the line has no blank or its first word isn't all digits, and the range
        // test below then refuses both cases with one message.
        int category = -1;
        if (space != std::string::npos) {
            const auto number = line.text.substr(0, space);
            if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
                category = std::stoi(number);
            }
        }
        // The last two digits are the entry, 0 to 46, and the rest is the group, 0 to 12. That
        // makes 1246 the highest category accepted and matches the 47 lines and 13 groups that
        // check_hints allows.
        if (category < 0 || category % 100 > 46 || category / 100 > 12) {
            return fail(path + ":" + std::to_string(line.number) + ": bad category number");
        }
        if (hints.count(category)) {
            return fail(path + ":" + std::to_string(line.number) + ": category given twice");
        }
        hints[category] = line.text.substr(space + 1);
    }
    if (hints.empty()) return fail(path + ": no hints");
    const int last_group = hints.rbegin()->first / 100;
    for (int group = 0; group <= last_group; ++group) {
        int last_entry = -1;
        // The map runs in ascending order, so the last match is the group's highest entry. It
        // stays -1 for a group without hints, which then gets no lines.
        for (const auto& [category, text] : hints) {
            if (category / 100 == group) last_entry = category % 100;
        }
        // Gaps are written as empty lines, because a reader finds a hint by counting lines. With
        // hints 1 and 200 only, the file is an empty line, hint 1, NULL, NULL, hint 200; the two
        // NULL lines in a row keep the empty group 1 in place.
        for (int entry = 0; entry <= last_entry; ++entry) {
            const auto found = hints.find(group * 100 + entry);
            if (found != hints.end()) out += found->second;
            out += '\n';
        }
        if (group < last_group) out += "NULL\n";
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Generated lists

struct City {
    std::string name;
    std::vector<std::string> schools;  // sorted; "? NOT LISTED" ends the city's range
};

const std::vector<std::string> city_suffixes = {
    "VALLEY", "HEIGHTS", "SPRINGS", "BEACH", "CREEK", "GROVE", "HILLS",    "MESA",   "LAKE",
    "FALLS",  "RIDGE",   "WELLS",   "GLEN",  "FLATS", "POINT", "HARBOR",   "COVE",   "BAY",
    "CITY",   "VILLAGE", "CANYON",  "ACRES", "GAP",   "FORKS", "JUNCTION", "GARDENS"};
const std::vector<std::string> city_prefixes = {"NORTH", "SOUTH", "EAST", "WEST", "PORT",
                                                "MOUNT", "LAKE",  "FORT", "NEW",  "UPPER"};

std::string city_name(Rng& rng) {
    const int pattern = static_cast<int>(rng.below(100));
    // Out of 100 names about 58 are a single word, 26 a word with a suffix and 16 a prefix with a
    // word.
    if (pattern < 58) return invented_word(rng, 12);
    if (pattern < 84) {
        const std::string& suffix = rng.pick(city_suffixes);
        return invented_word(rng, 11) + " " + suffix;
    }
    const std::string word = invented_word(rng, 11);
    return rng.pick(city_prefixes) + " " + word;
}

constexpr int directory_cities = 681;
constexpr int largest_city_records = 169;  // the most the search results can hold

std::vector<City> make_cities(Rng& rng, PrefixFreeSet& names) {
    std::vector<std::string> list;
    // One city whose name fills the whole 20-character field.
    while (list.empty()) {
        // The word has at most 11 letters and the longest suffix, JUNCTION, has 8, so 20
        // characters with the blank come only from an 11-letter word with that suffix. Without it
        // in city_suffixes this loop would not end.
        const std::string& suffix = rng.pick(city_suffixes);
        std::string name = invented_word(rng, 11) + " " + suffix;
        if (name.size() == 20 && names.add(name)) list.push_back(name);
    }
    while (static_cast<int>(list.size()) < directory_cities) {
        std::string name = city_name(rng);
        if (name.size() <= 20 && names.add(name)) list.push_back(name);
    }
    // Directory order: byte order of the blank-padded 20-character key.
    std::sort(list.begin(), list.end(),
              [](const std::string& a, const std::string& b) { return pad(a, 20) < pad(b, 20); });
    std::vector<City> cities;
    for (auto& name : list) cities.push_back({name, {}});
    return cities;
}

const std::vector<std::string> school_endings = {
    " HIGH SCHOOL",        " HIGH",          " HIGH SCHOOL",        " ACADEMY",
    " CONTINUATION HIGH",  " SENIOR HIGH",   " CHRISTIAN SCHOOL",   " PREPARATORY",
    " VALLEY HIGH SCHOOL", " UNION HIGH",    " ADVENTIST ACADEMY",  " HIGH SCHOOL",
    " OPPORTUNITY SCHOOL", " CATHOLIC HIGH", " ALTERNATIVE SCHOOL", " HIGH"};

std::string school_name(Rng& rng, const std::string& city) {
    const int pattern = static_cast<int>(rng.below(100));
    // Keeps a second direction from being put before a city that already starts with one, as in
    // "NORTH EAST ...".
    const bool has_direction =
        datatools::starts_with(city, "NORTH ") || datatools::starts_with(city, "SOUTH ") ||
        datatools::starts_with(city, "EAST ") || datatools::starts_with(city, "WEST ");
    // With a city of 18 characters the longest result is 6 + 18 + 5 = 29. A city that is too long
    // or has a direction falls through to the "ST." form below, which it then gets for all
    // patterns under 20.
    if (pattern < 12 && city.size() <= 18 && !has_direction) {
        // The temporary list lives until the end of the whole expression, so the picked reference
        // is still valid while the name is put together.
        return rng.pick(std::vector<std::string>{"NORTH ", "SOUTH ", "EAST ", "WEST "}) + city +
               " HIGH";
    }
    if (pattern < 20) return "ST. " + invented_word(rng, 10) + " HIGH SCHOOL";
    const std::string& ending = rng.pick(school_endings);
    return invented_word(rng, 12) + ending;
}

void add_schools(Rng& rng, City& city, int count) {
    std::set<std::string> names;
    // The city's own school first, as most towns have.
    if (city.name.size() + 12 <= 30) {
        names.insert(city.name + " HIGH SCHOOL");
    } else {
        names.insert(city.name + " HIGH");
    }
    // The set drops repeated names, so the loop goes on until there are count different ones. The
    // length test is needed: a 12-letter word with a 19-character ending such as " VALLEY HIGH
    // SCHOOL" would be 31.
    while (static_cast<int>(names.size()) < count) {
        const std::string name = school_name(rng, city.name);
        if (name.size() <= 30) names.insert(name);
    }
    city.schools.assign(names.begin(), names.end());
}

int school_count(Rng& rng) {
    // Shares of the cities: 44 in 100 get one school, 30 two, 14 three, 9 between 4 and 8, and 3
    // between 9 and 40.
    const int r = static_cast<int>(rng.below(100));
    if (r < 44) return 1;
    if (r < 74) return 2;
    if (r < 88) return 3;
    if (r < 97) return rng.between(4, 8);
    return rng.between(9, 40);
}

struct College {
    std::string code;
    std::string name;
    bool community = false;
};

std::vector<College> make_colleges(Rng& rng, const std::vector<Campus>& campuses,
                                   const std::vector<City>& cities) {
    // One set for campuses, community colleges and the rest, so that the prefix rule holds across
    // the merged list. The campus names go in first, and generated names have to give way to them.
    PrefixFreeSet names;
    std::vector<College> colleges;
    for (const auto& campus : campuses) {
        names.add(campus.college_name);
        colleges.push_back({"1000" + campus.code, campus.college_name, false});
    }
    // Community colleges, named mostly for the towns they serve.
    std::vector<std::string> community;
    while (community.empty()) {  // one that fills the 25 characters of the course grids
        // The ending takes 18 characters, so only a 7-letter word makes the full 25.
        const std::string name = invented_word(rng, 7) + " COMMUNITY COLLEGE";
        if (name.size() == 25 && names.add(name)) community.push_back(name);
    }
    const std::vector<std::string> forms = {"%s COLLEGE",        "%s CITY COLLEGE",
                                            "%s VALLEY COLLEGE", "COLLEGE OF %s",
                                            "%s JUNIOR COLLEGE", "%s COMMUNITY COLLEGE"};
    while (community.size() < 106) {
        const std::string& form = rng.pick(forms);
        const std::string place = rng.percent(70) ? rng.pick(cities).name : invented_word(rng, 9);
        std::string name = form;
        // Every form must contain "%s"; it is replaced as plain text, not by printf. Names that
        // come out too long or clash with an earlier one are drawn anew, form included.
        name.replace(name.find("%s"), 2, place);
        if (name.size() <= 25 && names.add(name)) community.push_back(name);
    }
    const std::vector<std::string> other_forms = {
        "%s COLLEGE",           "%s COLLEGE",         "%s UNIVERSITY",        "%s UNIVERSITY",
        "UNIVERSITY OF %s",     "%s INSTITUTE",       "%s SCHOOL OF NURSING", "%s BIBLE COLLEGE",
        "%s SEMINARY",          "%s COLLEGE OF LAW",  "%s ART INSTITUTE",     "%s SCHOOL OF DESIGN",
        "%s CHRISTIAN COLLEGE", "%s TECHNICAL INST.", "%s COLLEGE OF MUSIC",  "%s BUSINESS COLLEGE",
        "%s PACIFIC COLLEGE",   "%s COLLEGE",         "%s UNIVERSITY"};
    std::vector<std::string> other;
    while (other.size() < 190) {
        const std::string& form = rng.pick(other_forms);
        std::string name = form;
        name.replace(name.find("%s"), 2, invented_word(rng, 10));
        if (name.size() <= 25 && names.add(name)) other.push_back(name);
    }
    // Sorted before numbering, so codes rise with the names within each kind: community colleges
    // get 200010 to 201060, the others 300010 to 301900. The sort at the end mixes the kinds by
    // name, and codes no longer rise through the list.
    std::sort(community.begin(), community.end());
    std::sort(other.begin(), other.end());
    for (std::size_t i = 0; i < community.size(); ++i) {
        colleges.push_back(
            {format_code(6, 200000 + static_cast<int>(i + 1) * 10), community[i], true});
    }
    for (std::size_t i = 0; i < other.size(); ++i) {
        colleges.push_back(
            {format_code(6, 300000 + static_cast<int>(i + 1) * 10), other[i], false});
    }
    std::sort(colleges.begin(), colleges.end(),
              [](const College& a, const College& b) { return a.name < b.name; });
    return colleges;
}

// ---------------------------------------------------------------------------------------
// Output

class Output {
  public:
    explicit Output(std::string dir) : dir_(std::move(dir)) {}
    bool write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ + "/" + name;
        if (!datatools::write_file(path, bytes)) return fail("cannot write " + path);
        return true;
    }

  private:
    std::string dir_;
};

constexpr std::uint32_t seed = 19950601;
const std::string not_listed = "? NOT LISTED";

bool generate(const std::string& source_dir, const std::string& out_dir,
              const std::string& campus_table_path) {
    std::vector<Campus> campuses;
    std::vector<Major> majors;
    std::string hint_file;
    // All sources are read before the first file is written, so a mistake in one of them leaves
    // the output folder as it was.
    if (!read_campuses(source_dir + "/campuses.txt", campuses)) return false;
    if (!read_majors(source_dir + "/majors.txt", majors)) return false;
    if (!build_hint_file(source_dir + "/hints.txt", hint_file)) return false;

    // Every list draws from this one generator in turn. One draw more or less, or two blocks
    // changing places, alters everything generated after that point.
    Rng rng(seed);
    Output out(out_dir);

    // Counties.
    {
        PrefixFreeSet names;
        while (names.names().size() < 58) names.add(invented_word(rng, 12));
        std::string file;
        int code = 1;
        // The set hands out its names in byte order, so codes 01 to 58 follow the alphabet.
        for (const auto& name : names.names()) file += format_code(2, code++) + ":" + name + "\n";
        if (!out.write("COUNTY.TXT", file)) return false;
    }

    // Cities and the high-school directory.
    PrefixFreeSet city_names;
    std::vector<City> cities = make_cities(rng, city_names);
    // Positions in the sorted city list. The three must differ: the school added to the widest
    // city would otherwise push the largest past its limit or give the single-school town a second
    // one.
    const std::size_t largest = rng.below(directory_cities);
    std::size_t single = rng.below(directory_cities);
    while (single == largest) single = rng.below(directory_cities);
    std::size_t widest = rng.below(directory_cities);
    while (widest == largest || widest == single) widest = rng.below(directory_cities);
    for (std::size_t i = 0; i < cities.size(); ++i) {
        // Drawn for every city, even where one of the next two lines replaces it.
        int count = school_count(rng);
        // One less than the limit, because the "? NOT LISTED" row also takes a record: 168 schools
        // and that row make 169.
        if (i == largest) count = largest_city_records - 1;
        if (i == single) count = 1;
        add_schools(rng, cities[i], count);
    }
    // A town with a single school: its list is that school and the free-entry row, as
    // everywhere else, so that a student whose school is not the listed one can type it.
    // One school name that fills the 30-character field.
    for (;;) {
        // The ending has 22 characters, so the word must have exactly 8 letters. The list is
        // sorted again afterwards because the new name was added at its end.
        const std::string name = invented_word(rng, 8) + " CHRISTIAN HIGH SCHOOL";
        auto& schools = cities[widest].schools;
        if (name.size() == 30 && std::find(schools.begin(), schools.end(), name) == schools.end()) {
            schools.push_back(name);
            std::sort(schools.begin(), schools.end());
            break;
        }
    }
    {
        std::string city_file, index, names, codes;
        int record = 0;
        int school_code = 50000;
        for (std::size_t i = 0; i < cities.size(); ++i) {
            const City& city = cities[i];
            city_file += format_code(4, static_cast<int>(i + 1)) + ":" + city.name + "\n";
            // Records count from 0 through the whole of hsnames.dat, and the index holds the first
            // and last of each city, both included. If the first city has one school, its records
            // are 0 and 1, its index fields 0000 and 0001, and the next city starts at 2.
            const int first = record;
            for (const auto& school : city.schools) {
                names += pad(school, 30) + " \n";
                // Steps of 1 to 3 leave gaps but keep the codes rising and different. The first
                // school gets a code from 050001 to 050003.
                school_code += 1 + static_cast<int>(rng.below(3));
                codes += format_code(6, school_code) + ":" + school + ":" + city.name + "\n";
                ++record;
            }
            // This row takes a record in the names file and so counts in the city's range, but it
            // has no line in HS.TXT.
            names += pad(not_listed, 30) + " \n";
            ++record;
            index +=
                pad(city.name, 20) + format_code(4, first) + format_code(4, record - 1) + " \n";
        }
        city_file += "9999:" + not_listed + "\n";
        if (!out.write("CITY.TXT", city_file) || !out.write("hsnames.inx", index) ||
            !out.write("hsnames.dat", names) || !out.write("HS.TXT", codes)) {
            return false;
        }
    }

    // Colleges.
    {
        const auto colleges = make_colleges(rng, campuses, cities);
        std::string cc, eop_cc;
        for (const auto& college : colleges) {
            cc += college.code + ":" + college.name + "\n";
            if (college.community) eop_cc += college.code + ":" + college.name + "\n";
        }
        // Added after sorting, so the free-entry row is the last of both lists.
        cc += "999999:" + not_listed + "\n";
        eop_cc += "999999:" + not_listed + "\n";
        if (!out.write("CC.TXT", cc) || !out.write("EOP_CC.TXT", eop_cc)) return false;
    }

    // Campuses: the campus list, the EOP campus list and the program's built-in table.
    {
        std::string campus_file, eop_file;
        std::string table;  // one initializer row per campus, nothing else
        for (const auto& c : campuses) {
            campus_file += c.code + ":" + c.name + "\n";
            if (c.runs_eop) eop_file += "0000" + c.code + ":" + c.name + "\n";
            // The fields are set between quotes just as they were read, so they must not contain a
            // quote or a backslash.
            table += "{\"" + c.code + "\", \"" + c.term_table + "\", \"" + c.name + "\"},\n";
        }
        if (!out.write("CAMPUS.TXT", campus_file) || !out.write("EOP_OVK.TXT", eop_file)) {
            return false;
        }
        if (!datatools::write_file(campus_table_path, table)) {
            return fail("cannot write " + campus_table_path);
        }
    }

    // Majors: the first campus offers all it can hold, the others a share of the list.
    {
        constexpr int most_majors = 272;
        for (std::size_t i = 0; i < campuses.size(); ++i) {
            std::vector<std::size_t> chosen, rest;
            for (std::size_t m = 0; m < majors.size(); ++m) {
                const auto& name = majors[m].name;
                // Majors every campus must offer, whatever the draw: those starting with
                // UNDECLARED and, at the first campus, also those whose names are 45 characters
                // long.
                const bool always =
                    datatools::starts_with(name, "UNDECLARED") || (i == 0 && name.size() == 45);
                (always ? chosen : rest).push_back(m);
            }
            rng.shuffle(rest);
            const int wanted = i == 0 ? most_majors : rng.between(48, 230);
            // Taking the front of the shuffled rest gives a random choice without repeats. The
            // fixed majors count towards the number wanted, and a campus gets fewer when the
            // source runs out first.
            for (std::size_t r = 0; static_cast<int>(chosen.size()) < wanted && r < rest.size();
                 ++r) {
                chosen.push_back(rest[r]);
            }
            // The lists hold positions in majors, so sorting them by name keeps each code with its
            // own name.
            std::sort(chosen.begin(), chosen.end(), [&](std::size_t a, std::size_t b) {
                return majors[a].name < majors[b].name;
            });
            std::string file;
            for (const auto m : chosen) file += majors[m].code + ":" + majors[m].name + "\n";
            if (!out.write(campuses[i].code + ".TXT", file)) return false;
        }
    }

    return out.write("helpline.txt", hint_file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: datagen SOURCE_DIR OUTPUT_DIR CAMPUS_TABLE_INC\n");
        return 2;
    }
    // Exit status 1 means a source was refused or a file couldn't be written; files written before
    // that stay in the output folder.
    return generate(argv[1], argv[2], argv[3]) ? 0 : 1;
}
