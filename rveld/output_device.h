// Outputs of the routing: printer devices and disk files.
//
// A device (port_settings.h) is a file or device opened for appending, or a
// spool command run without a shell that reads the output on its standard
// input. Output files are never opened through a symbolic link, and only
// plain files (and, for printers, character devices) are written.
#pragma once

#include <functional>
#include <memory>
#include <string>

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
  // After a close() that returned false: why, in the output's own words
  // (for a command, what it wrote on its error output, else its exit
  // status).
  virtual std::string failure() const = 0;
  // While a command's output waits (for the command to take more of the
  // report, or to end), `stop_asked` is called every few milliseconds; when
  // it answers true the command is ended: its process group is asked to
  // stop, and killed when it has not ended after a short grace. Writing
  // then fails, and stopped() is true.
  virtual void set_stop_check(std::function<bool()> stop_asked) { (void)stop_asked; }
  // True when the command was ended by the stop check.
  virtual bool stopped() const { return false; }
};

// Why output to the device cannot start now; "" when it can: the file can
// be opened for appending (or created in an existing folder) and is no
// symbolic link, or the command's program is found and executable.
std::string DeviceProblem(const PortDevice& device);

// Opens a device for output at its end. nullptr, with `error` set, when it
// cannot be opened (a symbolic link, a folder or a FIFO is refused).
std::unique_ptr<Output> OpenDevice(const PortDevice& device, std::string* error);

// Opens the disk file `path` for writing from its start: created when it
// does not exist, emptied when it does. A symbolic link or anything other
// than a plain file is refused. nullptr, with `error` set, on failure.
std::unique_ptr<Output> OpenDiskFile(const std::string& path, std::string* error);

}  // namespace dk::rveld
