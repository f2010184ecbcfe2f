// The port settings: where each printer port's output goes.
//
// A port's setting is one value, given in the environment as
// DK_PORT_<PORT>=<value> or as a line "<PORT> = <value>" of a settings file:
//
//   default              the print spooler's default destination
//   office               the spooler's queue of that name (lp -d office)
//   /dev/usb/lp0         a value with a "/": append to this file or device
//                        (in a settings file, a relative path is one of
//                        the data folder: "./LPT1.OUT")
//   |lp -d office -o raw a command run without a shell (split at blanks),
//                        the output on its standard input
//
// A command is taken from the environment and from the settings file of
// the config folder; one in PORTS.CFG of the data folder is refused unless
// DK_RUN_BATCH_FILES=1 allows it (the setting that lets veld run the data
// folder's batch files), as anyone who can write a shared data folder could
// otherwise make everyone who prints from it run a program of theirs.
//
// In a settings file, "#" begins a comment at the start of a line or after
// a blank; blank lines are skipped. The environment comes first, then
// PORTS.CFG of the data folder, then the settings file of the config
// folder. The files are read at each call, so an edit takes effect at the
// next print without a restart. A port without a setting prints on the
// spooler's default destination, or, when no spooler is installed, is
// written as the file <PORT>.PRN of the spool folder.
// Port names that are not 1 to 4 letters and digits select nothing.
#pragma once

#include <string>
#include <string_view>

#include "rveld/context.h"

namespace dk::rveld {

// The settings file of the data folder.
inline constexpr std::string_view kPortsFileName = "PORTS.CFG";

// The error of a port whose line in the data folder's settings file names
// a command that is not allowed there.
inline constexpr std::string_view kDataFolderCommandRefused = "NO COMMAND FROM THE DATA FOLDER";

// The device of a port. An empty device (no path, no command) when the
// port name is not 1 to 4 letters and digits; a device with `error` set
// when the setting that applies cannot be used (a bad line of a settings
// file, a queue without a spooler).
PortDevice DeviceOfPort(const PortSettings& settings, std::string_view data_dir,
                        std::string_view port);

// The program file that running `name` would start: `name` itself when it
// holds a "/", else the first executable of that name on PATH; "" when
// there is none.
std::string FindProgram(const std::string& name);

// The port settings of this run: DK_PORT_<NAME> values of the environment,
// DK_SPOOL_DIR for the folder of port files, "lp" as the spooler,
// DK_RUN_BATCH_FILES=1 for commands in the data folder's PORTS.CFG, and the
// config folder's settings file ($XDG_CONFIG_HOME, else $HOME/.config,
// then dugout-keeper/ports.cfg).
PortSettings PortSettingsFromEnvironment();

}  // namespace dk::rveld
