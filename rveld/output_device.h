// Outputs of the routing: printer ports and disk files.
//
// A printer port is a name ("LPT1") that selects a device from the port
// settings: a file or device opened for appending, or a spool command run
// without a shell that reads the output on its standard input. A port
// without a setting writes to the file <PORT>.PRN of the spool folder.
// Port names that are not 1 to 4 letters and digits select nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rveld/context.h"
#include "rveld/report_copy.h"

namespace dk::rveld {

// An open output. close() finishes it: for a spool command it closes the
// command's input and waits for it. Destroying an output closes it.
class Output : public ByteSink {
 public:
  virtual ~Output() = default;
  // True when everything written reached the output (a command ended with
  // status 0).
  virtual bool close() = 0;
};

// The device of a port; an empty device (no path, no command) when the
// port name is not 1 to 4 letters and digits.
PortDevice DeviceOfPort(const PortSettings& settings, std::string_view data_dir,
                        std::string_view port);

// True when output to the device could start now: the file can be opened
// for appending (or created in an existing folder), or the command's
// program is found and executable.
bool DeviceReady(const PortDevice& device);

// Opens a device for output at its end. nullptr, with `error` set, when it
// cannot be opened.
std::unique_ptr<Output> OpenDevice(const PortDevice& device, std::string* error);

// Opens the disk file `path` for writing from its start: created when it
// does not exist, emptied when it does. A symbolic link or anything other
// than a plain file is refused. nullptr, with `error` set, on failure.
std::unique_ptr<Output> OpenDiskFile(const std::string& path, std::string* error);

// The port settings from the environment: DK_PORT_<NAME>=<path> for a file
// or device, DK_PORT_<NAME>=|<program> <arguments...> for a spool command
// (split at blanks; no shell), DK_SPOOL_DIR for the folder of ports
// without a setting.
PortSettings PortSettingsFromEnvironment();

}  // namespace dk::rveld
