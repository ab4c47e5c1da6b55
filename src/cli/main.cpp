// quadrill-cli: puzzle information, automatic solving and format conversion from the shell.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/cli_output.h"
#include "cli/import_command.h"
#include "cli/render_command.h"
#include "common/format_text.h"
#include "common/printable_text.h"
#include "common/strings.h"
#include "formats/puzzle_file.h"
#include "model/line_solver.h"
#include "model/solver_engine.h"
#include "platform/login_name.h"

using namespace quadrill;

namespace {


const char kUsage[] =
    "Usage:\n"
    "  quadrill-cli info FILE [--json]\n"
    "  quadrill-cli solve FILE [--all] [--limit N] [--cols-first] [--threads N] [--json]\n"
    "  quadrill-cli convert IN OUT\n"
    "  quadrill-cli render FILE OUT.(png|svg|pdf|bmp|emf|wmf) [--zoom PCT] [--solution]\n"
    "  quadrill-cli import IMAGE OUT [--width W] [--height H] [--colour] [--brightness B]\n"
    "\n"
    "info     what the puzzle file holds: format, size, clues, state, best times, summary\n"
    "solve    runs the automatic solver: line logic, and with --all the full analysis that\n"
    "         lists every solution up to --limit (default 1000); --cols-first starts the\n"
    "         logic with the columns; --threads N searches on N threads (default: one per\n"
    "         hardware thread), with the same outcome on any number\n"
    "convert  rewrites a puzzle in the format its new extension names\n"
    "render   draws the puzzle as it is printed (with --solution its picture or first variant)\n"
    "         in the format the extension names\n"
    "import   makes a puzzle of a picture: at most 80 x 80 cells, black where the luminance is\n"
    "         at most 255 - B (default 192), or with --colour the nearest palette colour\n"
    "\n"
    "Grids print one line per row: '.' empty, '#' filled (black and white), 0-e the colour\n"
    "index (colour puzzles), '?' undecided, 'x' crossed.\n"
    "Exit codes: 0 success, 1 refused or unsolvable, 2 unreadable input or bad arguments.\n";

// --- JSON output ------------------------------------------------------------------

// A JSON string. Control characters, also the C1 ones of UTF-8 (a terminal takes U+009B
// as the start of a control sequence), are written as \u escapes.
std::string Json(const std::string &s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(s[++i]));
      out += buf;
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

template <typename T, typename F>
std::string JsonArray(const T &items, F &&each) {
  std::string out = "[";
  bool first = true;
  for (const auto &item : items) {
    if (!first) out += ",";
    first = false;
    out += each(item);
  }
  return out + "]";
}

// --- Grid notation ----------------------------------------------------------------

char CellChar(uint8_t v, bool mono, bool solving) {
  v &= 0x1F;
  if (v == cell::Cross) return 'x';
  if (v == 15) return solving ? '?' : '.';
  if (v > 14) return '?';
  if (mono) return '#';
  return "0123456789abcde"[v];
}

// A grid of working values 0..15 (15 empty) or model values (15 unknown in solving mode).
std::vector<std::string> GridRows(const Grid &g, int width, int height, bool mono, bool solving) {
  std::vector<std::string> rows;
  for (int r = 0; r < height; ++r) {
    std::string line;
    for (int c = 0; c < width; ++c) line += CellChar(g[static_cast<size_t>(r) * width + c], mono, solving);
    rows.push_back(line);
  }
  return rows;
}

std::string Date(int64_t t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

bool Load(const std::string &path, PuzzleFileData &data, FileKind &kind, int &code) {
  std::string error;
  if (!LoadPuzzleFile(path, data, kind, error)) {
    code = Fail(kExitBadInput, path, error);
    return false;
  }
  return true;
}

// Whether the puzzle is black and white: every clue has one colour.
bool IsMono(const PuzzleModel &m) { return !m.IsMultiColour(); }

int ProgressOf(const PuzzleModel &m) {
  if (!m.HasGrid()) return 0;
  if (!m.solvingMode) return 100;
  int known = 0;
  for (uint8_t v : m.grid) known += v != cell::Unknown;
  return known * 100 / (m.width * m.height);
}

// --- info -----------------------------------------------------------------------------

int Info(const std::vector<std::string> &args) {
  std::string path;
  bool json = false;
  for (const auto &a : args) {
    if (a == "--json")
      json = true;
    else if (path.empty() && (a.empty() || a[0] != '-'))
      path = a;
    else
      return Fail(kExitBadInput, "", FormatStr(StrId::CliUnexpectedArgument, {"info", a}));
  }
  if (path.empty()) return Fail(kExitBadInput, "", FormatStr(StrId::CliNeedsPuzzleFile, {"info"}));
  PuzzleFileData d;
  FileKind kind;
  int code = 0;
  if (!Load(path, d, kind, code)) return code;
  const PuzzleModel &m = d.model;
  const bool mono = IsMono(m);
  const bool hasPicture = m.solvingMode ? !m.snapshot.empty() : m.HasGrid();
  const auto lineJson = [](const ClueLine &l) {
    return JsonArray(l.clues, [](const Clue &c) {
      return "[" + std::to_string(c.number) + "," + std::to_string(static_cast<int>(c.colour)) + "]";
    });
  };
  if (json) {
    std::string out = "{";
    out += "\"format\":" + Json(ExtensionOf(kind));
    out += ",\"width\":" + std::to_string(m.width) + ",\"height\":" + std::to_string(m.height);
    out += ",\"rowClueSlots\":" + std::to_string(m.rowClueSlots) + ",\"colClueSlots\":" + std::to_string(m.colClueSlots);
    out += ",\"colours\":" + std::to_string(m.ColourCount());
    out += std::string(",\"hasPicture\":") + (hasPicture ? "true" : "false");
    out += std::string(",\"solvingMode\":") + (m.solvingMode ? "true" : "false");
    out += ",\"progress\":" + std::to_string(ProgressOf(m));
    out += ",\"variants\":" + std::to_string(m.variants.size());
    out += ",\"elapsedSeconds\":" + std::to_string(d.elapsedSeconds);
    out += ",\"achievements\":" + JsonArray(d.achievements, [](const AchievementRecord &a) {
      return "{\"name\":" + Json(a.name) + ",\"date\":" + std::to_string(a.date) +
             ",\"seconds\":" + std::to_string(a.seconds) + "}";
    });
    out += ",\"title\":" + Json(d.summary.title) + ",\"author\":" + Json(d.summary.author);
    out += ",\"subject\":" + Json(d.summary.subject) + ",\"comments\":" + Json(d.summary.comments);
    out += ",\"rows\":" + JsonArray(m.rowLines, lineJson);
    out += ",\"columns\":" + JsonArray(m.colLines, lineJson);
    out += ",\"grid\":";
    if (m.HasGrid())
      out += JsonArray(GridRows(m.grid, m.width, m.height, mono, m.solvingMode), Json);
    else
      out += "null";
    std::cout << out << "}\n";
    return kExitOk;
  }
  std::ostringstream o;
  o << "Format:       " << ExtensionOf(kind) << "\n";
  o << "Size:         " << m.width << " x " << m.height << "\n";
  o << "Clue areas:   " << m.rowClueSlots << " left, " << m.colClueSlots << " top\n";
  o << "Colours:      " << m.ColourCount() << (mono ? " (black and white)" : "") << "\n";
  o << "Picture:      " << (hasPicture ? "yes" : "no") << "\n";
  o << "State:        " << (m.solvingMode ? "solving, " + std::to_string(ProgressOf(m)) + "% known" : "picture")
    << "\n";
  o << "Variants:     " << m.variants.size() << "\n";
  o << "Elapsed:      " << DurationText(d.elapsedSeconds) << "\n";
  if (!d.summary.title.empty()) o << "Title:        " << PrintableText(d.summary.title) << "\n";
  if (!d.summary.author.empty()) o << "Author:       " << PrintableText(d.summary.author) << "\n";
  if (!d.summary.subject.empty()) o << "Subject:      " << PrintableText(d.summary.subject) << "\n";
  if (!d.summary.comments.empty()) o << "Comments:     " << PrintableText(d.summary.comments) << "\n";
  if (d.achievements.empty()) {
    o << "Best times:   none\n";
  } else {
    o << "Best times:\n";
    int place = 1;
    for (const auto &a : d.achievements)
      o << "  " << place++ << ". " << DurationText(a.seconds) << "  " << PrintableText(a.name) << "  (" << Date(a.date)
        << ")\n";
  }
  if (m.HasGrid()) {
    o << "Grid:\n";
    for (const auto &row : GridRows(m.grid, m.width, m.height, mono, m.solvingMode)) o << "  " << row << "\n";
  }
  std::cout << o.str();
  return kExitOk;
}

// --- solve ------------------------------------------------------------------------------

int SolveCommand(const std::vector<std::string> &args) {
  std::string path;
  bool json = false, all = false, colsFirst = false;
  long limit = 1000;
  long threads = DefaultSearchThreads();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &a = args[i];
    if (a == "--json") {
      json = true;
    } else if (a == "--all") {
      all = true;
    } else if (a == "--cols-first") {
      colsFirst = true;
    } else if (a == "--limit") {
      if (i + 1 >= args.size()) return Fail(kExitBadInput, "", std::string(Str(StrId::CliLimitNeedsNumber)));
      char *end = nullptr;
      limit = std::strtol(args[++i].c_str(), &end, 10);
      if (*end != '\0' || limit < 1 || limit > 32767)
        return Fail(kExitBadInput, "", std::string(Str(StrId::CliLimitRange)));
    } else if (a == "--threads") {
      if (i + 1 >= args.size()) return Fail(kExitBadInput, "", std::string(Str(StrId::CliThreadsNeedsNumber)));
      char *end = nullptr;
      threads = std::strtol(args[++i].c_str(), &end, 10);
      if (*end != '\0' || threads < 1 || threads > kMaxSearchThreads)
        return Fail(kExitBadInput, "", FormatStr(StrId::CliThreadsRange, {std::to_string(kMaxSearchThreads)}));
    } else if (path.empty() && (a.empty() || a[0] != '-')) {
      path = a;
    } else {
      return Fail(kExitBadInput, "", FormatStr(StrId::CliUnexpectedArgument, {"solve", a}));
    }
  }
  if (path.empty()) return Fail(kExitBadInput, "", FormatStr(StrId::CliNeedsPuzzleFile, {"solve"}));
  PuzzleFileData d;
  FileKind kind;
  int code = 0;
  if (!Load(path, d, kind, code)) return code;
  PuzzleModel &m = d.model;
  m.solvingMode = false;
  m.ClearSnapshot();
  m.searchEnabled = all;
  SolverOptions options;
  options.variantLimit = static_cast<int>(limit);
  options.rowsFirst = !colsFirst;
  options.threads = static_cast<int>(threads);
  const bool mono = IsMono(m);
  const auto started = std::chrono::steady_clock::now();
  const SolveResult result = SolverEngine(m, options).Run(false, false);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::vector<std::vector<std::string>> solutions;
  for (const auto &v : m.variants) solutions.push_back(GridRows(v, m.width, m.height, mono, false));
  const bool solved = result != SolveResult::NoSolution && !m.solvingMode;
  if (solutions.empty() && solved) solutions.push_back(GridRows(m.grid, m.width, m.height, mono, false));
  const char *status = result == SolveResult::NoSolution     ? "no solution"
                       : result == SolveResult::LimitReached ? "limit reached"
                       : solved                        ? "solved"
                                                       : "unsolved";
  if (json) {
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.6f", seconds);
    std::cout << "{\"status\":" << Json(status) << ",\"width\":" << m.width << ",\"height\":" << m.height
              << ",\"colours\":" << m.ColourCount() << ",\"variants\":"
              << JsonArray(solutions, [](const std::vector<std::string> &g) { return JsonArray(g, Json); })
              << ",\"seconds\":" << secs << "}\n";
  } else {
    std::cout << status << "\n";
    int n = 1;
    for (const auto &g : solutions) {
      if (solutions.size() > 1) std::cout << "\nvariant " << n++ << "\n";
      else std::cout << "\n";
      for (const auto &row : g) std::cout << row << "\n";
    }
    if (solutions.empty() && m.HasGrid()) {
      std::cout << "\n";
      for (const auto &row : GridRows(m.grid, m.width, m.height, mono, true)) std::cout << row << "\n";
    }
  }
  return result == SolveResult::NoSolution ? kExitRefused : kExitOk;
}

// --- convert ----------------------------------------------------------------------------

int Convert(const std::vector<std::string> &args) {
  if (args.size() != 2) return Fail(kExitBadInput, "", std::string(Str(StrId::CliConvertNeedsTwoFiles)));
  const std::string &in = args[0], &out = args[1];
  FileKind target;
  if (!KindFromExtension(out, target)) return Fail(kExitBadInput, out, std::string(Str(StrId::CliUnknownExtension)));
  PuzzleFileData d;
  FileKind kind;
  int code = 0;
  if (!Load(in, d, kind, code)) return code;
  if (target == FileKind::Native) {
    // As the program's own save does: the save time and the last author; a puzzle that
    // comes without a summary of its own is a new one, made now by whoever runs us.
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    if (kind != FileKind::Native || !d.hasSummary) StampSummaryCreated(d.summary, now, LoginName());
    StampSummarySaved(d.summary, now);
    d.hasSummary = true;
  }
  std::string error;
  if (!CanSaveAs(d, target, error)) return Fail(kExitRefused, out, error);
  if (!SavePuzzleFile(out, d, target, error)) return Fail(kExitRefused, out, error);
  return kExitOk;
}

#ifndef QUADRILL_CLI_QT
// The commands that decode or encode pictures through Qt run in quadrill-cli-qt beside this
// program, so that solving and converting start without loading Qt. Returns only when that
// program cannot be run; the command then reports what this build lacks.
void RunQtSide(char **argv) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return;
  std::string path(self, static_cast<size_t>(n));
  path = path.substr(0, path.rfind('/') + 1) + "quadrill-cli-qt";
  execv(path.c_str(), argv);
}
#endif

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::cout << kUsage;
    return args.empty() ? kExitBadInput : kExitOk;
  }
  const std::string command = args[0];
  args.erase(args.begin());
#ifndef QUADRILL_CLI_QT
  if ((command == "render" && RenderNeedsQt(args)) || command == "import") RunQtSide(argv);
#endif
  if (command == "info") return Info(args);
  if (command == "solve") return SolveCommand(args);
  if (command == "convert") return Convert(args);
  if (command == "render") return RenderCommand(args);
  if (command == "import") return ImportCommand(args);
  std::cerr << "quadrill-cli: " << PrintableText(FormatStr(StrId::CliUnknownCommand, {command})) << "\n" << kUsage;
  return kExitBadInput;
}
