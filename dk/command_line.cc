/*
 * Turns the words of a dk command line into one call of a housekeeping function, and its outcome
 * into an exit status. RunDk reads the options in front of the command, finds the command in
 * kCommands and hands it the words behind its name; a command with subcommands picks one by its
 * first word and passes on the rest. The handlers check their words, mostly through Split, before
 * any work starts. Except in Check, the function then called returns an error text that is empty
 * on success. Context carries the data folder and both output streams through all these calls.
 */
#include "dk/command_line.h"

#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <span>

#include "dk/backup.h"
#include "dk/checklist.h"
#include "dk/collection_check.h"
#include "dk/collection_decls.h"
#include "dk/field_text.h"
#include "dk/photo_command.h"
#include "data/search/search_index.h"
#include "dk/migrate.h"
#include "dk/search_command.h"
#include "dk/sheet.h"
#include "dk/transfer.h"
#include "dk/values_command.h"
#include "dk/want_list.h"
#include "runtime/text/shown_text.h"

namespace dk::housekeeping {

namespace {

// DK_VERSION must be a string literal, since it is joined to its neighbours when compiled.
constexpr const char kVersion[] = "dk (Dugout Keeper) " DK_VERSION "\n";

// Written by hand: nothing ties this text to kCommands or to the option lists given to Split, so a
// change there needs one here too.
constexpr const char kUsage[] =
    "Usage: dk [--data DIR] COMMAND [OPTION...] [ARG...]\n"
    "\n"
    "Housekeeping of a collection: run in its data folder, or point at it with\n"
    "--data DIR.\n"
    "\n"
    "Commands:\n"
    "  export [--to DIR] [--format csv|json] [FILE.DAT...]\n"
    "      write each collection file (or the ones named) as FILE.csv or FILE.json\n"
    "      into DIR (default: the current folder)\n"
    "  export --photos DIR\n"
    "      write the display copy of every card photo into DIR as a JPEG file\n"
    "      named YEAR-COMPANY-NUMBER[-LABEL]-front|back.jpg\n"
    "  import --from DIR\n"
    "      read the FILE.csv files of DIR into an empty collection; nothing is\n"
    "      written when any value is bad\n"
    "  backup FILE\n"
    "      write a consistent copy of every data file into the archive FILE (a\n"
    "      gzip-compressed tar), also while veld or rveld are working\n"
    "  restore FILE [--to DIR] [--force]\n"
    "      put a backup back into DIR (default: the data folder); --force\n"
    "      replaces a collection that is there\n"
    "  check\n"
    "      read every file and report damage, stale keys and records whose\n"
    "      numbers refer to nothing; changes nothing\n"
    "  checklist import FILE.json [--set NAME] [--code CODE]\n"
    "      enter the cards of a release's checklist (default: its base set or\n"
    "      sets) with the players and the set code they need\n"
    "  checklist status [CODE] [--csv]\n"
    "      per set code the cards, how many are held and the share; with a\n"
    "      code the numbers of the missing cards\n"
    "  search [--limit N] [--csv] WORDS...\n"
    "      the records of every file that hold all the words (or words that\n"
    "      start with them), best first: kind, file, record number and\n"
    "      description; --csv writes kind,file,pointer,description\n"
    "  photo add --card YEAR COMPANY NUMBER [--copy LABEL] [--back] FILE\n"
    "      attach the picture FILE (JPEG or PNG) to the front (or back) of a card,\n"
    "      or of its copy labelled LABEL, in place of the picture there; the\n"
    "      file itself is never changed\n"
    "  photo add --folder DIR\n"
    "      attach every picture of DIR whose name says its card,\n"
    "      YEAR-COMPANY-NUMBER[-LABEL]-front|back.jpg|jpeg|png (1993-T-179-front.jpg),\n"
    "      and list the files that could not be attached\n"
    "  photo missing [--csv]\n"
    "      the cards without photos (none of their own, none of a copy), by\n"
    "      year, company and number, with their players: what is left to scan\n"
    "  want list [--by priority|player|set] [--open] [--csv]\n"
    "      the wants (default: by priority) with their minimum, most price and\n"
    "      whether the collection holds them (met) or how many of their cards;\n"
    "      --open leaves out the wants that are met; --csv writes one row per\n"
    "      want with the cards still open and the cost to finish them, the\n"
    "      list to send to a dealer\n"
    "  migrate --to CONNINFO\n"
    "      copy the collection of the data folder's files onto the empty database\n"
    "      that CONNINFO names (\"host=shop dbname=cards user=station1\"), all in\n"
    "      one transaction; the folder's files stay as they are\n"
    "  migrate --from CONNINFO --to DIR\n"
    "      copy the collection of that database into files of the folder DIR,\n"
    "      which must hold none\n"
    "\n"
    "Where DK_DATABASE or the data folder's DATABASE.CFG names a database server,\n"
    "every command but migrate works on the collection there.\n"
    "  values on DATE [--by player|set|year] [--csv]\n"
    "      what the collection was worth on DATE (YYYY-MM-DD): every copy held\n"
    "      that day at its last value point, times its condition's share and its\n"
    "      copies; --by gives a line per player, set or year and the total\n"
    "  values import FILE.csv\n"
    "      dated prices from outside (columns year,company,number,date,amount,\n"
    "      source or set,number,date,amount,source) as value points of the\n"
    "      cards they name; lines for cards not in the collection are listed and\n"
    "      skipped; nothing is written when a line is bad\n"
    "\n"
    "Options:\n"
    "  --data DIR   the collection's folder (default: the current folder)\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "\n"
    "Exit status: 0 done, 1 bad input or a problem found (search: nothing found),\n"
    "2 wrong usage.\n";

// The words of a command line: options with their values, and the rest.
struct Words {
  // Keyed by name, so an option given twice keeps its last value, and size() counts different
  // options, not words.
  std::map<std::string, std::string> options;  // "--to" -> "DIR"; a flag -> ""
  std::vector<std::string> plain;
};

// Splits `args` by the options a command takes: `with_value` take the next
// word, `flags` none. Anything else that starts with "--" is an error.
std::string Split(std::span<const std::string> args, std::initializer_list<std::string> with_value,
                  std::initializer_list<std::string> flags, Words& words) {
  auto in = [](const std::string& a, std::initializer_list<std::string> list) {
    for (const auto& l : list)
      if (a == l) return true;
    return false;
  };
  // Options and plain words may be mixed in any order: "--to out CARD.DAT --format json" gives the
  // options --to = out and --format = json, and the plain word CARD.DAT.
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (in(a, with_value)) {
      if (k + 1 >= args.size()) return a + " needs a value";
      // The next word is taken whatever it looks like, so "--to --force" makes "--force" the
      // folder. Stepping k here keeps the value from being read again as a word of its own.
      words.options[a] = args[++k];
    } else if (in(a, flags)) {
      words.options[a] = "";
    } else if (a.size() > 1 && a[0] == '-') {
      // One dash is enough to be refused, so a mistyped "-csv" is not taken for a file name; a
      // lone "-" counts as a plain word.
      return "unknown option " + a;
    } else {
      words.plain.push_back(a);
    }
  }
  return "";
}

// The fallback stands in only for an option that is absent; one given with an empty value returns
// "". Where the two must be told apart, callers ask options.count.
std::string Option(const Words& w, const std::string& name, std::string fallback = "") {
  auto it = w.options.find(name);
  return it == w.options.end() ? fallback : it->second;
}

// Holds references to the streams, so it must not outlive the ones that RunDk makes.
struct Context {
  std::string data_dir = ".";
  std::ostream& out;
  std::ostream& err;
};

int Fail(Context& ctx, const std::string& error) {
  ctx.err << "dk: " << error << "\n";
  return kExitBadInput;
}

// For a command line that is wrong in itself, as against input that fails while it is worked on
// (Fail). Handlers return this before they call into the collection, so a usage error leaves the
// data untouched.
int UsageError(Context& ctx, const std::string& error) {
  ctx.err << "dk: " << error << "\nTry 'dk --help'.\n";
  return kExitUsage;
}

// Does one of three exports: the photos, a single sheet, or one file per declaration. The first
// two stand alone and refuse a second option or a plain word.
int Export(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {"--to", "--format", "--sheet", "--photos"}, {}, w); !e.empty())
    return UsageError(ctx, e);
  if (w.options.count("--photos")) {
    // The option itself counts as 1, so a larger size means that another was given with it.
    if (w.options.size() > 1 || !w.plain.empty())
      return UsageError(ctx, "export --photos DIR takes no other option or file");
    if (auto e = ExportPhotos(ctx.data_dir, w.options["--photos"], ctx.out); !e.empty())
      return Fail(ctx, e);
    return kExitOk;
  }
  if (w.options.count("--sheet")) {
    if (w.options.size() > 1 || !w.plain.empty())
      return UsageError(ctx, "export --sheet FILE.csv takes no other option or file");
    if (auto e = ExportSheet(ctx.data_dir, w.options["--sheet"], ctx.out); !e.empty())
      return Fail(ctx, e);
    return kExitOk;
  }
  const std::string format = Option(w, "--format", "csv");
  // Must be checked here, because the call below takes anything but "csv" as JSON.
  if (format != "csv" && format != "json")
    return UsageError(ctx, "--format " + format + ": csv or json");
  std::vector<const FileDecl*> files;
  for (const std::string& name : w.plain) {
    const FileDecl* decl = FindCollectionDecl(name);
    // One unknown name stops the command before anything is written, even when the names before it
    // were good.
    if (decl == nullptr) return UsageError(ctx, name + " is not a file of the collection");
    files.push_back(decl);
  }
  // With no names given this is the whole collection. Otherwise it only views `files`, which must
  // stay alive and unchanged until ExportFiles returns.
  std::span<const FileDecl* const> chosen =
      files.empty() ? CollectionDecls() : std::span<const FileDecl* const>(files);
  if (auto e = ExportFiles(ctx.data_dir, Option(w, "--to", "."), chosen,
                           format == "csv" ? ExportFormat::kCsv : ExportFormat::kJson, ctx.out);
      !e.empty())
    return Fail(ctx, e);
  return kExitOk;
}

int Import(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {"--from"}, {}, w); !e.empty()) return UsageError(ctx, e);
  if (!w.plain.empty()) return UsageError(ctx, "import takes no file names: --from DIR");
  const std::string from = Option(w, "--from");
  // A missing --from and an empty one are refused alike, since the fallback is "" as well.
  if (from.empty()) return UsageError(ctx, "import needs --from DIR");
  if (auto e = ImportFiles(ctx.data_dir, from, ctx.out); !e.empty()) return Fail(ctx, e);
  return kExitOk;
}

int Backup(Context& ctx, std::span<const std::string> args) {
  Words w;
  // Takes no options, but Split still serves to refuse words such as "--to" that would otherwise
  // pass for the archive's name.
  if (auto e = Split(args, {}, {}, w); !e.empty()) return UsageError(ctx, e);
  if (w.plain.size() != 1) return UsageError(ctx, "backup needs one archive FILE");
  if (auto e = BackupCollection(ctx.data_dir, w.plain[0], ctx.out); !e.empty())
    return Fail(ctx, e);
  return kExitOk;
}

int Restore(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {"--to"}, {"--force"}, w); !e.empty()) return UsageError(ctx, e);
  if (w.plain.size() != 1) return UsageError(ctx, "restore needs one archive FILE");
  RestoreOptions options{.force = w.options.count("--force") > 0};
  // Without --to the backup goes into the data folder, so "dk --data cards restore b.tgz" fills
  // cards.
  const std::string to = Option(w, "--to", ctx.data_dir);
  if (auto e = RestoreCollection(w.plain[0], to, options, ctx.out); !e.empty())
    return Fail(ctx, e);
  // The search index showed the files that were replaced; the next search
  // makes it from the restored ones.
  if (Status st = SearchIndex::Discard(to); !st.ok()) return Fail(ctx, st.text());
  return kExitOk;
}

int Check(Context& ctx, std::span<const std::string> args) {
  if (!args.empty()) return UsageError(ctx, "check takes no arguments");
  const int problems = CheckCollection(ctx.data_dir, ctx.out);
  // The index is made from the files: being behind them is no problem.
  if (std::string state = SearchIndexState(ctx.data_dir); !state.empty())
    ctx.out << state << "\n";
  if (problems == 0) return kExitOk;
  ctx.out << problems << (problems == 1 ? " problem" : " problems") << " found\n";
  // Problems give status 1, so a script can test the result without reading the text.
  return kExitBadInput;
}

int ChecklistImport(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {"--set", "--code"}, {}, w); !e.empty()) return UsageError(ctx, e);
  if (w.plain.size() != 1) return UsageError(ctx, "checklist import needs one FILE.json");
  ChecklistOptions options{.set_name = Option(w, "--set"), .code = Option(w, "--code")};
  if (auto e = ImportChecklist(ctx.data_dir, w.plain[0], options, ctx.out); !e.empty())
    return Fail(ctx, e);
  return kExitOk;
}

int ChecklistStatusCommand(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {}, {"--csv"}, w); !e.empty()) return UsageError(ctx, e);
  if (w.plain.size() > 1) return UsageError(ctx, "checklist status takes one set CODE at most");
  StatusOptions options{.code = w.plain.empty() ? "" : w.plain[0],
                        .csv = w.options.count("--csv") > 0};
  if (auto e = ChecklistStatus(ctx.data_dir, options, ctx.out); !e.empty()) return Fail(ctx, e);
  return kExitOk;
}

// The first word picks the subcommand. When it is the only word, subspan(1) is a valid empty span,
// and the subcommand decides what it lacks.
int Checklist(Context& ctx, std::span<const std::string> args) {
  if (args.empty()) return UsageError(ctx, "checklist needs import or status");
  if (args[0] == "import") return ChecklistImport(ctx, args.subspan(1));
  if (args[0] == "status") return ChecklistStatusCommand(ctx, args.subspan(1));
  return UsageError(ctx, "unknown checklist command " + args[0]);
}

int Search(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {"--limit"}, {"--csv"}, w); !e.empty()) return UsageError(ctx, e);
  if (w.plain.empty()) return UsageError(ctx, "search needs the WORDS to look for");
  SearchOptions options{.csv = w.options.count("--csv") > 0};
  if (w.options.count("--limit")) {
    const std::string& n = w.options["--limit"];
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), options.limit);
    // from_chars stops at the first character that is no digit without reporting an error, so the
    // end must be compared too: "20x" would otherwise pass as 20. A number too large for the field
    // shows in ec, and 0 is caught by the last test.
    if (ec != std::errc() || end != n.data() + n.size() || options.limit < 1)
      return UsageError(ctx, "--limit " + n + ": a number of hits from 1 on");
  }
  std::string query;
  for (const std::string& word : w.plain) query += (query.empty() ? "" : " ") + word;
  int64_t hits = 0;
  if (auto e = SearchCollection(ctx.data_dir, query, options, ctx.out, ctx.err, &hits); !e.empty())
    return Fail(ctx, e);
  // Finding nothing is not an error and goes without a "dk:" message from here, but the status is
  // 1, as with grep.
  return hits > 0 ? kExitOk : kExitBadInput;
}

int WantList(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {"--by"}, {"--open", "--csv"}, w); !e.empty()) return UsageError(ctx, e);
  if (!w.plain.empty()) return UsageError(ctx, "want list takes no arguments");
  WantListOptions options{.open_only = w.options.count("--open") > 0,
                          .csv = w.options.count("--csv") > 0};
  const std::string by = Option(w, "--by", "priority");
  // "priority" sets nothing and relies on the order that WantListOptions starts with, so that
  // default must stay the order by priority.
  if (by == "player") options.order = WantOrder::kPlayer;
  else if (by == "set") options.order = WantOrder::kSet;
  else if (by != "priority") return UsageError(ctx, "--by " + by + ": priority, player or set");
  if (auto e = ListWants(ctx.data_dir, options, ctx.out); !e.empty()) return Fail(ctx, e);
  return kExitOk;
}

int PhotoAdd(Context& ctx, std::span<const std::string> args) {
  Words w;
  // --card is a flag here, although three values follow it in the usage text: they and FILE are
  // simply the four plain words. "--card 1993 T 179 a.jpg" leaves 1993, T, 179 and a.jpg in that
  // order, and so does "1993 T 179 a.jpg --card".
  if (auto e = Split(args, {"--copy", "--folder"}, {"--card", "--back"}, w); !e.empty())
    return UsageError(ctx, e);
  if (w.options.count("--folder")) {
    if (w.options.size() > 1 || !w.plain.empty())
      return UsageError(ctx, "photo add --folder DIR takes no other option or file");
    int left = 0;
    if (auto e = AddFolderPhotos(ctx.data_dir, w.options["--folder"], ctx.out, &left); !e.empty())
      return Fail(ctx, e);
    // The folder as a whole can succeed and still leave files over; then the status is 1 although
    // no error message was written.
    return left == 0 ? kExitOk : kExitBadInput;
  }
  if (!w.options.count("--card") || w.plain.size() != 4)
    return UsageError(ctx, "photo add needs --card YEAR COMPANY NUMBER FILE, or --folder DIR");
  PhotoName which{.label = Option(w, "--copy"), .back = w.options.count("--back") > 0};
  const std::string& year = w.plain[0];
  const std::string& number = w.plain[2];
  // Both numbers are parsed straight into `which`, which must not be used before the two tests
  // below: a failed parse leaves the field as it was, and a partial one leaves a wrong number
  // there.
  auto [year_end, year_ec] = std::from_chars(year.data(), year.data() + year.size(), which.year);
  auto [number_end, number_ec] =
      std::from_chars(number.data(), number.data() + number.size(), which.number);
  // The length test refuses "93" and "01993", which both parse as whole numbers.
  if (year_ec != std::errc() || year_end != year.data() + year.size() || year.size() != 4)
    return UsageError(ctx, "--card " + year + ": a year of four digits");
  if (number_ec != std::errc() || number_end != number.data() + number.size())
    return UsageError(ctx, "--card ... " + number + ": the number printed on the card");
  which.company = w.plain[1];
  // Upper case makes "t" and "T" the same company. The cast to unsigned char is needed because
  // toupper is undefined for most negative values, which characters above 127 become where char is
  // signed.
  for (char& c : which.company) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (char& c : which.label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (auto e = AddPhoto(ctx.data_dir, which, w.plain[3], ctx.out); !e.empty()) return Fail(ctx, e);
  return kExitOk;
}

int PhotoMissing(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {}, {"--csv"}, w); !e.empty()) return UsageError(ctx, e);
  if (!w.plain.empty()) return UsageError(ctx, "photo missing takes no arguments");
  if (auto e = ListCardsWithoutPhotos(ctx.data_dir, w.options.count("--csv") > 0, ctx.out);
      !e.empty())
    return Fail(ctx, e);
  return kExitOk;
}

int Photo(Context& ctx, std::span<const std::string> args) {
  if (args.empty()) return UsageError(ctx, "photo needs add or missing");
  if (args[0] == "add") return PhotoAdd(ctx, args.subspan(1));
  if (args[0] == "missing") return PhotoMissing(ctx, args.subspan(1));
  return UsageError(ctx, "unknown photo command " + args[0]);
}

// A bare "want" is a usage error, not a short form of "want list".
int Want(Context& ctx, std::span<const std::string> args) {
  if (args.empty()) return UsageError(ctx, "want needs list");
  if (args[0] == "list") return WantList(ctx, args.subspan(1));
  return UsageError(ctx, "unknown want command " + args[0]);
}

// The meaning of --to turns on --from: with it, --to is the folder to fill; without it, --to is
// the database to copy onto. Only the second case reads the data folder, so --data plays no part
// in a copy from a server.
int Migrate(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {"--to", "--from"}, {}, w); !e.empty()) return UsageError(ctx, e);
  // --to is needed in both directions, so --from alone is refused as well.
  if (!w.plain.empty() || !w.options.count("--to"))
    return UsageError(ctx, "migrate needs --to CONNINFO, or --from CONNINFO --to DIR");
  const std::string to = w.options["--to"];
  std::string e = w.options.count("--from")
                      ? MigrateFromServer(w.options["--from"], to, ctx.out)
                      : MigrateToServer(ctx.data_dir, to, ctx.out);
  if (!e.empty()) return Fail(ctx, e);
  return kExitOk;
}

int ValuesOn(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {"--by"}, {"--csv"}, w); !e.empty()) return UsageError(ctx, e);
  if (w.plain.size() != 1) return UsageError(ctx, "values on needs one DATE (YYYY-MM-DD)");
  const std::optional<int32_t> day = ParseIsoDate(w.plain[0]);
  // A day of 0 is refused along with text that gives no day at all, so PrintValuesOn is not called
  // with 0.
  if (!day || *day == 0) return UsageError(ctx, w.plain[0] + ": not a date (YYYY-MM-DD)");
  ValuesOnOptions options{.day = *day, .csv = w.options.count("--csv") > 0};
  const std::string by = Option(w, "--by");
  // `by` is "" both when --by is absent and when its value is empty. The count in the last branch
  // separates them: absent keeps the default grouping, empty is a usage error.
  if (by == "player") options.by = ValueGrouping::kPlayer;
  else if (by == "set") options.by = ValueGrouping::kSet;
  else if (by == "year") options.by = ValueGrouping::kYear;
  else if (w.options.count("--by")) return UsageError(ctx, "--by " + by + ": player, set or year");
  if (auto e = PrintValuesOn(ctx.data_dir, options, ctx.out); !e.empty()) return Fail(ctx, e);
  return kExitOk;
}

int ValuesImport(Context& ctx, std::span<const std::string> args) {
  Words w;
  if (auto e = Split(args, {}, {}, w); !e.empty()) return UsageError(ctx, e);
  if (w.plain.size() != 1) return UsageError(ctx, "values import needs one FILE.csv");
  if (auto e = ImportValues(ctx.data_dir, w.plain[0], ctx.out); !e.empty()) return Fail(ctx, e);
  return kExitOk;
}

int Values(Context& ctx, std::span<const std::string> args) {
  if (args.empty()) return UsageError(ctx, "values needs on or import");
  if (args[0] == "on") return ValuesOn(ctx, args.subspan(1));
  if (args[0] == "import") return ValuesImport(ctx, args.subspan(1));
  return UsageError(ctx, "unknown values command " + args[0]);
}

struct Command {
  std::string_view name;
  // Handlers share this one signature so that they fit in the table; what they need to know of the
  // run reaches them through the Context.
  int (*run)(Context&, std::span<const std::string>);
};

// Searched from the top for the whole name, so the order does not matter while the names differ. A
// new command must be entered here to be reachable, and its handler must be declared above.
constexpr Command kCommands[] = {
    {.name = "export", .run = Export},   {.name = "import", .run = Import},
    {.name = "backup", .run = Backup},   {.name = "restore", .run = Restore},
    {.name = "check", .run = Check},     {.name = "checklist", .run = Checklist},
    {.name = "search", .run = Search},   {.name = "want", .run = Want},
    {.name = "photo", .run = Photo},
    {.name = "migrate", .run = Migrate},
    {.name = "values", .run = Values},
};

}  // namespace

int RunDk(const std::vector<std::string>& args, std::ostream& raw_out, std::ostream& raw_err) {
  // Messages and summaries echo what files hold (names of cards, players,
  // archive entries): their control characters are shown, not sent.
  ShownLinesStream out(raw_out);
  ShownLinesStream err(raw_err);
  // Refers to the two wrapping streams, not the raw ones, so whatever a handler writes through it
  // is filtered.
  Context ctx{.out = out, .err = err};
  size_t k = 0;
  // Reads only the words in front of the command. For "--data cards export PLAYER" the value moves
  // k to 1 and the loop to 2, where "export" ends it, and `rest` becomes just PLAYER. Behind the
  // command --data is no longer known and is refused.
  for (; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return kExitOk;
    }
    if (a == "--version") {
      out << kVersion;
      return kExitOk;
    }
    // The first word that is none of these is taken as the command, even "--csv", which then fails
    // as an unknown command.
    if (a != "--data") break;
    if (k + 1 >= args.size()) return UsageError(ctx, "--data needs a value");
    ctx.data_dir = args[++k];
  }
  // Must come before `rest` is made: with k equal to args.size() the unsigned length args.size() -
  // k - 1 would wrap round to a huge number.
  if (k >= args.size()) return UsageError(ctx, "no command given");
  const std::span<const std::string> rest(args.data() + k + 1, args.size() - k - 1);
  // Looked for before the command runs, so asking for help starts no work. It also means that "-h"
  // can be neither a search word nor the value of an option behind the command.
  for (const std::string& a : rest)
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return kExitOk;
    }
  for (const Command& c : kCommands)
    if (c.name == args[k]) return c.run(ctx, rest);
  return UsageError(ctx, "unknown command " + args[k]);
}

}  // namespace dk::housekeeping
