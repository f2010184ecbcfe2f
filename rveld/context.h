// The state of one run of the reports program: the engines' program context
// (families/program_context.h) with the reports program's extras: the
// printer files and the values that its selection screens, reports, routing
// and printer procedures share.
//
// Procedures take the context (and, for the routing, a file name) and
// nothing else. Files are reached through their prefix: ctx.PLA->LAST,
// ctx.CFG.get(Pointer{1}).
#pragma once

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/printer_files.h"
#include "families/program_context.h"
#include "runtime/record/record_file.h"
#include "runtime/screen/terminal.h"
#include "rveld/family_names.h"
#include "rveld/report_details.h"

namespace dk::rveld {

class RveldContext;

// Runs the report procedure `name` ("PRT_STAT"), which writes its report
// file (ctx.report_file) and hands it to RouteFile (routing.h) as its last
// step; returns false, running nothing, when no report has that name.
using ReportCaller = bool (*)(RveldContext&, std::string_view name);

// Where the output for a printer port goes. A port name ("LPT1") is never
// used as a path or a command itself: it only selects one of these, from
// the port settings (port_settings.h), never built from anything typed in
// the program.
struct PortDevice {
  // A file (or device) opened for appending: "/dev/usb/lp0",
  // "/var/spool/dk/LPT1.OUT". Used when `command` is empty.
  std::string path;
  // A spool command run without a shell, the output on its standard
  // input: {"lp", "-d", "office"}.
  std::vector<std::string> command;
  // What the printer windows say the port is: "system default printer",
  // "CUPS queue office", "file /data/LPT1.PRN".
  std::string description;
  // Why the port's setting cannot be used ("" when it can): a bad line of a
  // settings file, a queue named without a print spooler.
  std::string error;
};

struct PortSettings {
  // Port name in capitals -> its device, from the environment; these come
  // before the settings files.
  std::map<std::string, PortDevice, std::less<>> ports;
  // The folder in which a port without a setting is written as the file
  // <PORT>.PRN when there is no print spooler ("" = the data folder).
  std::string spool_dir;
  // The print spooler's command ("lp"; a name is looked up on PATH): a
  // port without a setting prints on its default destination, a port set
  // to a queue name on that queue. "" = none: such ports write files.
  std::string spooler;
  // The settings file of the config folder, read at each print after the
  // data folder's PORTS.CFG ("" = none).
  std::string config_file;
  // Whether a command named in the data folder's PORTS.CFG may run; off,
  // such a port is refused.
  bool data_folder_commands = false;
  // The title of a spooler job: the name of the report being printed ("" =
  // "Dugout Keeper").
  std::string job_title;
};

class RveldContext : public ProgramContext {
 public:
  RveldContext(std::string data_dir, Terminal& terminal, PortSettings ports = {});

  // ---- The printer files -----------------------------------------------------------
  File<Vu3cnfgRecord> CFG{kVu3cnfgDecl, dir};
  File<Vu3portRecord> POR{kVu3portDecl, dir};
  File<Vu3pntrRecord> PRN{kVu3pntrDecl, dir};
  File<Vu3toknRecord> TOK{kVu3toknDecl, dir};

  // ---- Values shared by the procedures ----------------------------------------------
  // The file every report writes: "device.prn" at start, a temporary name
  // once the printer setup ran. A report puts "+" before it while it
  // appends and removes it again.
  String<30> report_file;
  Decimal<5, 0> year;          // selected year; 0 every year
  Decimal<3, 0> top;           // lines of a ranked report; 0 no limit
  String<15> name;             // price-guide company or player position
  String<15> team;             // a TEA:LOCATION value
  String<6> code;              // STI:CODE, DEF:CODE, SUB:CODE or ABR:CODE
  String<4> short_code;        // CON:CODE or ROO:CODE
  String<10> location;         // STR:CODE
  String<30> dealer;           // an MVA:PLACE value
  // The code each selection screen's code field held when the screen was
  // left last, by "SCREEN:field"; a screen opens with its own, not with a
  // code another screen left in the shared variable above.
  std::map<std::string, std::string, std::less<>> screen_codes;
  String<1> bats_throws;       // "R", "L", "S" or "A"
  String<1> company;           // "B", "D", "F", "S", "T", "U" or "O"
  String<1> order;             // "H" highest first, "L" lowest first
  String<1> guarantee;         // "Y" all, "N" not guaranteed, "O" guaranteed only
  String<1> include_missing;   // "Y" or "N"
  String<45> title;            // the report's title line
  int line_counter = 0;        // line variable of the report layouts
  int page_counter = 0;        // page variable of the report layouts
  String<4> port;              // port of the printer in use
  String<20> printer;          // name of the printer in use
  String<20> printer_to_test;  // asked by the printer test, kept for the run
  String<30> disk_file;        // the disk file name typed last, kept for the run
  ReportDetails details;       // the detail lines of the report being routed

  PortSettings port_settings;
  // The reports, called by name from the menus: main.cc sets the report
  // table's CallReport (rveld/reports/reports.h); null: no report runs.
  ReportCaller call_report = nullptr;
  // A number from 1000 to 9999 for the printer setup's temporary file name;
  // tests may replace it to make the names predictable.
  std::function<int()> random_number;

  // A list (rveld/lists.h), a form (rveld/forms.h), a menu, a report,
  // PR_SETUP or a procedure of the printer setup.
  bool call(std::string_view procedure) override;

  // Every file of the program, collection files first.
  std::span<RecordFile* const> files() const { return program_files(); }
  // A path of the data folder ("dir/device.prn").
  std::string path(std::string_view file_name) const { return dir.file_path(file_name); }
};

// The reports program's context behind the engines' one. REQUIRES: `ctx` is
// an RveldContext, as it is for every member of the reports program's tables.
inline RveldContext& Rveld(ProgramContext& ctx) {
  return static_cast<RveldContext&>(ctx);
}

}  // namespace dk::rveld
