// The table of the program tests: what became of every program in every
// configuration, from the results prog_runner writes (--results).
//
// usage: prog_table RESULTS_DIR TABLE_FILE SUMMARY_FILE [CONFIG]...
//          writes the whole table (a row per program) to TABLE_FILE and a
//          summary (the rows of the programs that failed or are excluded somewhere,
//          every exclusion with its reason, the totals) to SUMMARY_FILE and
//          standard output; the configurations come in the order given.
//          Exits with 1 when an exclusion is no longer needed: the program
//          passes at every level it ran at in a configuration that its
//          .configs file excludes it from (prog_runner --check-excluded).
//        prog_table --print SUMMARY_FILE
//          prints the summary and removes it (ctest runs this after the
//          tests; nothing is printed when no program test ran).
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/proc.hpp"

namespace fs = std::filesystem;

namespace {

struct RESULT {
    std::string level, status, reason;
};

// The results of one program in one configuration, a cell of the table.
struct CELL {
    std::vector<RESULT> runs;
};

// What a cell shows: FAIL with its levels, STALE (excluded, yet passes at
// every level), excluded, skipped or pass.
std::string cellText(const CELL& c) {
    if (c.runs.empty()) return "-";
    std::string failed;
    bool excluded = false, allExcludedPass = true, skipped = false;
    for (const RESULT& r : c.runs) {
        if (r.status == "fail") failed += (failed.empty() ? "O" : ",O") + r.level;
        if (r.status == "excluded" || r.status == "excluded-passes") excluded = true;
        if (r.status != "excluded-passes") allExcludedPass = false;
        if (r.status == "skipped") skipped = true;
    }
    if (!failed.empty()) return "FAIL " + failed;
    if (allExcludedPass) return "STALE";
    if (excluded) return "excluded";
    if (skipped) return "skipped";
    return "pass";
}

std::string pad(const std::string& s, size_t w) { return s + std::string(w > s.size() ? w - s.size() : 1, ' '); }

int printSummary(const std::string& path) {
    bool ok = false;
    const std::string text = harness::readFile(path, &ok);
    if (!ok) return 0;
    std::cout << text;
    fs::remove(path);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--print") return printSummary(argv[2]);
    if (argc < 4) {
        std::cerr << "usage: prog_table RESULTS_DIR TABLE_FILE SUMMARY_FILE [CONFIG]...\n"
                     "       prog_table --print SUMMARY_FILE\n";
        return 2;
    }
    const std::string dir = argv[1], tableFile = argv[2], summaryFile = argv[3];
    std::vector<std::string> configs(argv + 4, argv + argc);
    std::map<std::string, std::map<std::string, CELL>> cells;  // program -> configuration -> cell
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        for (const std::string& line : harness::splitLines(harness::readFile(entry.path().string()))) {
            std::vector<std::string> f;
            std::istringstream in(line);
            for (std::string x; std::getline(in, x, '\t');) f.push_back(x);
            if (f.size() < 4) continue;
            f.resize(5);
            if (std::find(configs.begin(), configs.end(), f[0]) == configs.end()) configs.push_back(f[0]);
            cells[f[2]][f[0]].runs.push_back(RESULT{f[1], f[3], f[4]});
        }
    }
    if (cells.empty()) {
        fs::remove(tableFile, ec);
        fs::remove(summaryFile, ec);
        return 0;
    }
    size_t nameWidth = 8;
    for (const auto& [prog, row] : cells) nameWidth = std::max(nameWidth, prog.size() + 2);
    std::vector<size_t> widths;
    for (const std::string& c : configs) widths.push_back(std::max<size_t>(c.size() + 2, 12));
    std::ostringstream head;
    head << pad("program", nameWidth);
    for (size_t i = 0; i < configs.size(); ++i) head << pad(configs[i], widths[i]);
    std::string header = head.str();
    header.erase(header.find_last_not_of(' ') + 1);

    std::ostringstream table, summary;
    table << header << "\n";
    summary << "Program tests by configuration (the programs that failed or are excluded somewhere):\n" << header << "\n";
    std::map<std::string, std::map<std::string, int>> totals;  // configuration -> cell text -> programs
    std::ostringstream exclusions, stale;
    std::map<std::pair<std::string, std::string>, int> skips;  // (configuration, reason) -> programs
    int passed = 0, failed = 0, skipped = 0;
    for (const auto& [prog, row] : cells) {
        std::ostringstream line;
        line << pad(prog, nameWidth);
        bool notable = false;  // failed, excluded: a row of the summary
        for (size_t i = 0; i < configs.size(); ++i) {
            const auto it = row.find(configs[i]);
            const CELL empty;
            const CELL& cell = it == row.end() ? empty : it->second;
            const std::string text = cellText(cell);
            line << pad(text, widths[i]);
            if (text != "pass" && text != "-" && text != "skipped") notable = true;
            const std::string kind = text.rfind("FAIL", 0) == 0 ? "failed" : text;
            if (text != "-") ++totals[configs[i]][kind];
            for (const RESULT& r : cell.runs) {
                if (r.status == "pass") ++passed;
                else if (r.status == "fail") ++failed;
                else ++skipped;
            }
            if (cell.runs.empty()) continue;
            // an exclusion can name one level: its run gives the reason
            const RESULT* pick = &cell.runs.front();
            for (const RESULT& r : cell.runs)
                if (r.status.rfind("excluded", 0) == 0) {
                    pick = &r;
                    break;
                }
            const RESULT& first = *pick;
            if (text == "excluded" || text == "STALE" ||
                (text.rfind("FAIL", 0) == 0 && first.status.rfind("excluded", 0) == 0))
                exclusions << "  " << prog << " from " << configs[i] << ": " << first.reason << "\n";
            if (text == "skipped") ++skips[{configs[i], first.reason}];
            if (text == "STALE") {
                std::string levels;
                for (const RESULT& r : cell.runs) levels += (levels.empty() ? "-O " : " and -O ") + r.level;
                stale << "  " << prog << " passes in the configuration " << configs[i] << " at " << levels
                      << ", which " << prog << ".configs excludes it from (\"" << first.reason
                      << "\"): the exclusion is no longer needed\n";
            }
        }
        std::string text = line.str();
        text.erase(text.find_last_not_of(' ') + 1);
        table << text << "\n";
        if (notable) summary << text << "\n";
    }
    std::ostringstream tail;
    if (!exclusions.str().empty()) tail << "Exclusions (program from configuration: reason):\n" << exclusions.str();
    if (!skips.empty()) {
        tail << "Skipped (configuration: reason, programs):\n";
        for (const auto& [key, n] : skips) tail << "  " << key.first << ": " << key.second << ", " << n << "\n";
    }
    tail << "Programs by configuration:\n";
    for (const std::string& c : configs) {
        tail << "  " << pad(c + ":", nameWidth);
        bool firstKind = true;
        for (const auto& [kind, n] : totals[c]) {
            tail << (firstKind ? "" : ", ") << n << " " << (kind == "pass" ? "passed" : kind == "STALE" ? "stale" : kind);
            firstKind = false;
        }
        tail << "\n";
    }
    if (!stale.str().empty()) tail << "Exclusions no longer needed:\n" << stale.str();
    tail << "programs: " << passed << " passed, " << failed << " failed, " << skipped << " skipped\n";
    table << tail.str();
    summary << tail.str() << "(the whole table: " << tableFile << ")\n";
    if (!harness::writeFile(tableFile, table.str()) || !harness::writeFile(summaryFile, summary.str())) {
        std::cerr << "prog_table: cannot write " << tableFile << " or " << summaryFile << "\n";
        return 1;
    }
    std::cout << summary.str();
    return stale.str().empty() ? 0 : 1;
}
