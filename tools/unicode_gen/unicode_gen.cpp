// Turns the Unicode Character Database into the compact tables of core/text/unicode_tables.hpp.
// Runs on the build machine at build time:
//   unicode_gen <ucd-directory> <output.cpp>
// Reads UnicodeData.txt, SpecialCasing.txt, CaseFolding.txt and DerivedCoreProperties.txt.
// Exits non-zero, writing nothing, when an input is missing or breaks an assumption of the
// table layout.
#include "core/text/unicode_tables.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace ut = relaydesk::text::unicode_tables;
using CodePoints = std::vector<char32_t>;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(part);
    if (!s.empty() && s.back() == sep) parts.emplace_back();
    return parts;
}

char32_t parse_cp(const std::string& text) {
    const std::string t = trim(text);
    std::size_t used = 0;
    const unsigned long v = std::stoul(t, &used, 16);
    if (used != t.size() || v >= ut::CODE_POINT_COUNT) throw Failure("bad code point: " + text);
    return static_cast<char32_t>(v);
}

CodePoints parse_cps(const std::string& text) {
    CodePoints cps;
    std::istringstream in(text);
    std::string word;
    while (in >> word) cps.push_back(parse_cp(word));
    return cps;
}

// Data lines of a UCD file: comments stripped, blank lines skipped.
std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw Failure("cannot read " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        if (!trim(line).empty()) lines.push_back(line);
    }
    return lines;
}

struct Database {
    std::vector<std::uint8_t> category = std::vector<std::uint8_t>(ut::CODE_POINT_COUNT, 0);
    std::vector<int> digit = std::vector<int>(ut::CODE_POINT_COUNT, -1);
    std::vector<bool> cased = std::vector<bool>(ut::CODE_POINT_COUNT, false);
    std::vector<bool> case_ignorable = std::vector<bool>(ut::CODE_POINT_COUNT, false);
    std::map<char32_t, CodePoints> upper, lower, fold;  // full mappings that differ from identity
    std::string version = "unknown";
};

std::uint8_t category_index(const std::string& name) {
    for (std::size_t i = 0; i < std::size(ut::CATEGORY_NAMES); ++i)
        if (ut::CATEGORY_NAMES[i] == name) return static_cast<std::uint8_t>(i);
    throw Failure("unknown general category " + name);
}

void read_unicode_data(const std::string& dir, Database& db) {
    char32_t range_first = 0;
    bool in_range = false;
    for (const std::string& line : read_lines(dir + "/UnicodeData.txt")) {
        const auto f = split(line, ';');
        if (f.size() < 15) throw Failure("short UnicodeData line: " + line);
        const char32_t cp = parse_cp(f[0]);
        const std::uint8_t cat = category_index(f[2]);
        // Large blocks are given as a pair of lines, "<Name, First>" and "<Name, Last>".
        const std::string_view name = f[1];
        if (name.ends_with(", First>")) {
            if (in_range) throw Failure("nested range at " + f[0]);
            range_first = cp;
            in_range = true;
            continue;
        }
        if (in_range != name.ends_with(", Last>")) throw Failure("unpaired range at " + f[0]);
        const char32_t first = in_range ? range_first : cp;
        in_range = false;
        for (char32_t c = first; c <= cp; ++c) {
            db.category[c] = cat;
            if (!f[6].empty()) db.digit[c] = std::stoi(f[6]);
            if (!f[12].empty()) db.upper[c] = {parse_cp(f[12])};
            if (!f[13].empty()) db.lower[c] = {parse_cp(f[13])};
        }
    }
}

void read_special_casing(const std::string& dir, Database& db) {
    for (const std::string& line : read_lines(dir + "/SpecialCasing.txt")) {
        auto f = split(line, ';');
        // code; lower; title; upper; [conditions;] — only the unconditional ones apply.
        if (f.size() < 4) throw Failure("short SpecialCasing line: " + line);
        if (f.size() > 4 && !trim(f[4]).empty()) continue;
        const char32_t cp = parse_cp(f[0]);
        const CodePoints lower = parse_cps(f[1]);
        const CodePoints upper = parse_cps(f[3]);
        const auto set = [cp](std::map<char32_t, CodePoints>& table, const CodePoints& to) {
            if (to.size() == 1 && to[0] == cp) table.erase(cp);
            else table[cp] = to;
        };
        set(db.lower, lower);
        set(db.upper, upper);
    }
}

void read_case_folding(const std::string& dir, Database& db) {
    std::map<char32_t, CodePoints> common, full;
    for (const std::string& line : read_lines(dir + "/CaseFolding.txt")) {
        const auto f = split(line, ';');
        if (f.size() < 3) throw Failure("short CaseFolding line: " + line);
        const std::string status = trim(f[1]);
        if (status == "C") common[parse_cp(f[0])] = parse_cps(f[2]);
        else if (status == "F") full[parse_cp(f[0])] = parse_cps(f[2]);
    }
    db.fold = common;
    for (const auto& [cp, to] : full) db.fold[cp] = to;
}

void read_derived_core_properties(const std::string& dir, Database& db) {
    const std::string path = dir + "/DerivedCoreProperties.txt";
    {
        std::ifstream in(path);
        std::string first;
        if (in && std::getline(in, first)) {
            const auto dash = first.find('-');
            const auto dot_txt = first.find(".txt");
            if (dash != std::string::npos && dot_txt != std::string::npos && dot_txt > dash)
                db.version = first.substr(dash + 1, dot_txt - dash - 1);
        }
    }
    for (const std::string& line : read_lines(path)) {
        const auto f = split(line, ';');
        if (f.size() < 2) continue;
        const std::string property = trim(f[1]);
        std::vector<bool>* target = property == "Cased"            ? &db.cased
                                    : property == "Case_Ignorable" ? &db.case_ignorable
                                                                   : nullptr;
        if (!target) continue;
        const std::string range = trim(f[0]);
        const auto dots = range.find("..");
        const char32_t first = parse_cp(range.substr(0, dots));
        const char32_t last = dots == std::string::npos ? first : parse_cp(range.substr(dots + 2));
        for (char32_t c = first; c <= last; ++c) (*target)[c] = true;
    }
}

// Nd characters come in runs of ten, zero to nine; the lookup depends on it.
std::vector<char32_t> digit_zeros(const Database& db) {
    const std::uint8_t nd = category_index("Nd");
    std::vector<char32_t> zeros;
    for (char32_t c = 0; c < ut::CODE_POINT_COUNT; ++c) {
        if (db.category[c] != nd) continue;
        if (db.digit[c] == 0) zeros.push_back(c);
        if (zeros.empty() || db.digit[c] != static_cast<int>(c - zeros.back()))
            throw Failure("Nd character outside a zero-to-nine run");
    }
    return zeros;
}

template <typename T>
struct TwoStage {
    std::vector<std::uint16_t> stage1;
    std::vector<T> stage2;
};

template <typename T>
TwoStage<T> build_two_stage(const std::vector<T>& values) {
    TwoStage<T> out;
    std::map<std::vector<T>, std::uint16_t> blocks;
    for (std::size_t start = 0; start < ut::CODE_POINT_COUNT; start += ut::BLOCK_SIZE) {
        std::vector<T> block(values.begin() + static_cast<std::ptrdiff_t>(start),
                             values.begin() + static_cast<std::ptrdiff_t>(start + ut::BLOCK_SIZE));
        auto [it, inserted] =
            blocks.emplace(block, static_cast<std::uint16_t>(out.stage2.size() / ut::BLOCK_SIZE));
        if (inserted) {
            if (out.stage2.size() / ut::BLOCK_SIZE >= 0xFFFF) throw Failure("too many blocks");
            out.stage2.insert(out.stage2.end(), block.begin(), block.end());
        }
        out.stage1.push_back(it->second);
    }
    return out;
}

struct CaseTables {
    std::vector<ut::CaseMapping> mappings{{0, 0, 0}};
    std::vector<char32_t> expansions;
    std::vector<ut::CaseRecord> records{{0, 0, 0}};
    std::vector<std::uint16_t> record_of = std::vector<std::uint16_t>(ut::CODE_POINT_COUNT, 0);
};

CaseTables build_case_tables(const Database& db) {
    CaseTables t;
    std::map<std::pair<std::int64_t, CodePoints>, std::uint16_t> mapping_index;
    const auto index_of = [&](char32_t cp, const std::map<char32_t, CodePoints>& table) {
        const auto it = table.find(cp);
        if (it == table.end() || (it->second.size() == 1 && it->second[0] == cp))
            return std::uint16_t{0};
        const CodePoints& to = it->second;
        if (to.empty() || to.size() > ut::MAX_MAPPING_LENGTH)
            throw Failure("case mapping longer than MAX_MAPPING_LENGTH");
        const std::int64_t delta =
            to.size() == 1 ? static_cast<std::int64_t>(to[0]) - static_cast<std::int64_t>(cp) : 0;
        const auto key = std::make_pair(delta, to.size() == 1 ? CodePoints{} : to);
        const auto found = mapping_index.find(key);
        if (found != mapping_index.end()) return found->second;
        ut::CaseMapping m{static_cast<std::int32_t>(delta), 0, 0};
        if (to.size() > 1) {
            if (t.expansions.size() > 0xFFFF) throw Failure("case expansions overflow");
            m.offset = static_cast<std::uint16_t>(t.expansions.size());
            m.length = static_cast<std::uint8_t>(to.size());
            t.expansions.insert(t.expansions.end(), to.begin(), to.end());
        }
        if (t.mappings.size() >= 0xFFFF) throw Failure("too many case mappings");
        const auto index = static_cast<std::uint16_t>(t.mappings.size());
        t.mappings.push_back(m);
        mapping_index.emplace(key, index);
        return index;
    };
    std::map<std::array<std::uint16_t, 3>, std::uint16_t> record_index{{{0, 0, 0}, 0}};
    for (char32_t c = 0; c < ut::CODE_POINT_COUNT; ++c) {
        const std::array<std::uint16_t, 3> r{index_of(c, db.upper), index_of(c, db.lower),
                                             index_of(c, db.fold)};
        auto [it, inserted] =
            record_index.emplace(r, static_cast<std::uint16_t>(t.records.size()));
        if (inserted) {
            if (t.records.size() >= 0xFFFF) throw Failure("too many case records");
            t.records.push_back({r[0], r[1], r[2]});
        }
        t.record_of[c] = it->second;
    }
    return t;
}

template <typename T>
void write_array(std::ostream& out, const char* type, const char* name, const std::vector<T>& v) {
    out << "const " << type << ' ' << name << "[] = {";
    for (std::size_t i = 0; i < v.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned long>(v[i]) << ',';
    }
    out << "\n};\n\n";
}

void write_output(const std::string& path, const Database& db) {
    std::vector<std::uint8_t> props(ut::CODE_POINT_COUNT);
    for (char32_t c = 0; c < ut::CODE_POINT_COUNT; ++c) {
        props[c] = static_cast<std::uint8_t>(db.category[c] | (db.cased[c] ? ut::CASED_BIT : 0) |
                                             (db.case_ignorable[c] ? ut::CASE_IGNORABLE_BIT : 0));
    }
    const auto property = build_two_stage(props);
    const CaseTables cases = build_case_tables(db);
    const auto case_stage = build_two_stage(cases.record_of);
    const auto zeros = digit_zeros(db);

    std::ostringstream out;
    out << "// Generated by tools/unicode_gen from the Unicode Character Database " << db.version
        << ". Do not edit.\n"
        << "#include \"core/text/unicode_tables.hpp\"\n\n"
        << "namespace relaydesk::text::unicode_tables {\n\n"
        << "const char UNICODE_VERSION[] = \"" << db.version << "\";\n\n";
    write_array(out, "std::uint16_t", "PROPERTY_STAGE1", property.stage1);
    write_array(out, "std::uint8_t", "PROPERTY_STAGE2", property.stage2);
    write_array(out, "std::uint16_t", "CASE_STAGE1", case_stage.stage1);
    write_array(out, "std::uint16_t", "CASE_STAGE2", case_stage.stage2);
    out << "const CaseRecord CASE_RECORDS[] = {";
    for (const auto& r : cases.records)
        out << "\n    {" << r.upper << ", " << r.lower << ", " << r.fold << "},";
    out << "\n};\n\nconst CaseMapping CASE_MAPPINGS[] = {";
    for (const auto& m : cases.mappings)
        out << "\n    {" << m.delta << ", " << m.offset << ", " << unsigned{m.length} << "},";
    out << "\n};\n\n";
    write_array(out, "char32_t", "CASE_EXPANSIONS", cases.expansions);
    write_array(out, "char32_t", "DIGIT_ZEROS", zeros);
    out << "const std::size_t DIGIT_ZERO_COUNT = " << zeros.size() << ";\n\n"
        << "}  // namespace relaydesk::text::unicode_tables\n";

    // Write to a temporary file and rename, so a failed run never leaves half a table behind.
    const std::string tmp = path + ".tmp";
    {
        std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) throw Failure("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) throw Failure("cannot rename to " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: unicode_gen <ucd-directory> <output.cpp>\n";
        return 2;
    }
    try {
        Database db;
        const std::string dir = argv[1];
        read_unicode_data(dir, db);
        read_special_casing(dir, db);
        read_case_folding(dir, db);
        read_derived_core_properties(dir, db);
        write_output(argv[2], db);
    } catch (const std::exception& e) {
        std::cerr << "unicode_gen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
