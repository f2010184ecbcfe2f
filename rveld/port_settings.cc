/*
 * Turns a port name into a device: a file path, a command's words, or an error text for the user.
 * PortSettingsFromEnvironment parses the environment once into PortSettings; DeviceOfPort then
 * looks there first and reads the settings files anew at each call. Values from either source go
 * through DeviceOfValue, so both follow the same syntax. An error counts as an answer and ends the
 * search, so a broken setting is reported and does not send the output to another printer. Nothing
 * is opened or started here.
 */
#include "rveld/port_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "runtime/text/regular_file.h"

extern char** environ;

namespace dk::rveld {
namespace {

constexpr std::string_view kDefaultDestination = "default";
// Characters a print queue name cannot hold.
constexpr std::string_view kNotInQueueNames = " \t/\\?'\"#";
constexpr std::string_view kJobTitle = "Dugout Keeper";
// Far beyond any settings file; what is larger is not one.
constexpr uint64_t kMaxSettingsBytes = uint64_t{1} << 20;

// DeviceOfPort puts the name into a file name, so a slash, dot or blank must not get through. The
// cast is needed because isalnum is undefined for negative char values.
bool ValidPortName(std::string_view port) {
  if (port.empty() || port.size() > 4) return false;
  for (char c : port)
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Returns a view into s, so the caller's text must outlive it. Stripping \r lets settings files
// with CRLF line ends read the same as others.
std::string_view Trim(std::string_view s) {
  size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

std::string Joined(const std::vector<std::string>& words) {
  std::string all;
  for (const std::string& w : words) all += (all.empty() ? "" : " ") + w;
  return all;
}

// A spooler job on the default destination (no queue) or on `queue`.
PortDevice SpoolerDevice(const PortSettings& settings, std::string_view queue) {
  // The command keeps the full path found here. An empty spooler name finds nothing, and the error
  // then names lp.
  std::string program = FindProgram(settings.spooler);
  if (program.empty()) {
    return PortDevice{.error = "NO PRINT SPOOLER (" +
                               (settings.spooler.empty() ? std::string("lp") : settings.spooler) +
                               ") FOR THIS PORT: INSTALL CUPS OR SET THE PORT TO A FILE"};
  }
  PortDevice device{.command = {program, "-t",
                                settings.job_title.empty() ? std::string(kJobTitle)
                                                           : settings.job_title}};
  if (queue.empty()) {
    device.description = "system default printer";
  } else {
    // The queue goes in right after the program: {"/usr/bin/lp", "-t", "Dugout Keeper"} becomes
    // {"/usr/bin/lp", "-d", "office", "-t", "Dugout Keeper"}.
    device.command.insert(device.command.begin() + 1, {"-d", std::string(queue)});
    device.description = "printer queue " + std::string(queue);
  }
  return device;
}

// The device a setting's value names; `error` set when it names none.
PortDevice DeviceOfValue(const PortSettings& settings, std::string_view value) {
  // The order of the tests matters: "|" is looked for before "/", because a command such as
  // "|/usr/bin/lpr -P x" may hold slashes and would otherwise be taken for a file.
  value = Trim(value);
  if (value.empty()) return PortDevice{.error = "NO VALUE"};
  if (value.front() == '|') {
    PortDevice device;
    value.remove_prefix(1);
    // Splits at runs of spaces, with no quoting: " lpr  -P x" gives "lpr", "-P", "x". A tab stays
    // inside its word. For the last word, end is npos and the rest of the value is used up.
    while (!value.empty()) {
      size_t start = value.find_first_not_of(' ');
      if (start == std::string_view::npos) break;
      value.remove_prefix(start);
      size_t end = value.find(' ');
      device.command.emplace_back(value.substr(0, end));
      value.remove_prefix(end == std::string_view::npos ? value.size() : end);
    }
    if (device.command.empty()) return PortDevice{.error = "NO COMMAND AFTER |"};
    device.description = "command " + Joined(device.command);
    return device;
  }
  if (value.find('/') != std::string_view::npos)
    return PortDevice{.path = std::string(value), .description = "file " + std::string(value)};
  if (value == kDefaultDestination) return SpoolerDevice(settings, "");
  // Compares as unsigned char; where char is signed, the bytes of a UTF-8 queue name would be
  // negative and count as control characters.
  const bool control = std::any_of(value.begin(), value.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  // A leading "-" is refused since the name becomes an argument of the spooler, where it would
  // look like an option.
  if (value.front() == '-' || control ||
      value.find_first_of(kNotInQueueNames) != std::string_view::npos)
    return PortDevice{.error = "\"" + std::string(value) + "\" IS NOT A QUEUE NAME"};
  return SpoolerDevice(settings, value);
}

// Whether the settings file may name commands.
enum class Commands { kRun, kRefuse };

// The setting of `port` in the settings file `path`: nothing when the file
// does not exist or does not name the port; a device with `error` set when
// a line cannot be read (every port then: the line may be meant for it),
// or when the port's line names a command and `commands` refuses them.
std::optional<PortDevice> DeviceFromFile(const PortSettings& settings, const std::string& path,
                                         std::string_view label, const std::string& port,
                                         Commands commands) {
  std::string bytes, why;
  if (!ReadRegularFile(path, &bytes, &why, kMaxSettingsBytes)) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is reported.
    // Only a missing file lets the search go on to the next source.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return std::nullopt;
    // A FIFO or folder in its place is reported, not waited on.
    return PortDevice{.error = std::string(label) + ": " + Upper(why)};
  }
  std::istringstream in(bytes);
  std::string line;
  std::optional<PortDevice> found;
  // Counts blank and comment lines too, so the number in a message is the one an editor shows.
  for (int number = 1; std::getline(in, line); ++number) {
    std::string_view text = line;
    // Looks at each "#" in turn until one begins a comment: "/dev/lp#1 # desk" keeps its first "#"
    // and is cut at the second.
    for (size_t hash = text.find('#'); hash != std::string_view::npos;
         hash = text.find('#', hash + 1)) {
      if (hash == 0 || text[hash - 1] == ' ' || text[hash - 1] == '\t') {
        text = text.substr(0, hash);
        break;
      }
    }
    text = Trim(text);
    if (text.empty()) continue;
    auto bad = [&](const std::string& reason) {
      return PortDevice{.error = std::string(label) + " LINE " + std::to_string(number) + ": " + reason};
    };
    size_t eq = text.find('=');
    if (eq == std::string_view::npos) return bad("WRITE PORT = WHERE IT PRINTS");
    std::string name = Upper(Trim(text.substr(0, eq)));
    if (!ValidPortName(name)) return bad("\"" + name + "\" IS NOT A PORT NAME");
    // The first line for a port wins. The scan still goes on to the end, so a later line without
    // "=" or with a bad port name is reported even when the port was already found. Values of
    // other ports are not checked.
    if (name != port || found) continue;
    const std::string_view value = Trim(text.substr(eq + 1));
    // Refused before the value is parsed. As this is a device and not nullopt, the config folder's
    // line for the same port is not tried either.
    if (value.starts_with('|') && commands == Commands::kRefuse)
      return PortDevice{.error = std::string(kDataFolderCommandRefused)};
    PortDevice device = DeviceOfValue(settings, value);
    if (!device.error.empty()) return bad(device.error);
    found = std::move(device);
  }
  return found;
}

}  // namespace

std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
  // An empty entry in PATH means the current folder, so "/usr/bin::/bin" tries /usr/bin, then ".",
  // then /bin. The entry without a colon after it is the last.
  while (true) {
    size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return "";
    dirs.remove_prefix(colon + 1);
  }
}

PortDevice DeviceOfPort(const PortSettings& settings, std::string_view data_dir,
                        std::string_view port) {
  std::string name = Upper(port);
  if (!ValidPortName(name)) return {};
  // Returned as stored, error included. A relative path from the environment is not moved to the
  // data folder, unlike one from a settings file.
  if (auto it = settings.ports.find(name); it != settings.ports.end()) return it->second;
  const std::string data_file = std::string(data_dir) + "/" + std::string(kPortsFileName);
  // Whoever can write the data folder must not choose what runs for
  // everyone who prints from it.
  std::optional<PortDevice> device =
      DeviceFromFile(settings, data_file, kPortsFileName, name,
                     settings.data_folder_commands ? Commands::kRun : Commands::kRefuse);
  if (!device && !settings.config_file.empty())
    device = DeviceFromFile(settings, settings.config_file, settings.config_file, name,
                            Commands::kRun);
  if (device) {
    // A file of a settings file's line is one of the data folder unless its
    // path says otherwise.
    if (!device->path.empty() && device->path.front() != '/') {
      // With the data folder /cards, "./LPT1.OUT" becomes /cards/LPT1.OUT. The description is
      // rebuilt so that it names the file really written.
      std::string_view relative = device->path;
      if (relative.substr(0, 2) == "./") relative.remove_prefix(2);
      device->path = std::string(data_dir) + "/" + std::string(relative);
      device->description = "file " + device->path;
    }
    return *device;
  }
  // Checked first so that a port nobody has set falls back to a file. A port set to a queue gets
  // the spooler error instead.
  if (!FindProgram(settings.spooler).empty()) return SpoolerDevice(settings, "");
  std::string dir = settings.spool_dir.empty() ? std::string(data_dir) : settings.spool_dir;
  std::string path = dir + "/" + name + ".PRN";
  return PortDevice{.path = path, .description = "file " + path};
}

PortSettings PortSettingsFromEnvironment() {
  // The spooler has to be set before the loop below, as DeviceOfValue looks it up for "default"
  // and queue names.
  PortSettings settings{.spooler = "lp"};
  const char* batch_files = std::getenv("DK_RUN_BATCH_FILES");
  settings.data_folder_commands = batch_files != nullptr && std::string_view(batch_files) == "1";
  if (const char* spool = std::getenv("DK_SPOOL_DIR")) settings.spool_dir = spool;
  // A variable that is set but empty counts as unset. With neither usable, config_file stays empty
  // and DeviceOfPort skips that file.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0)
    settings.config_file = std::string(config) + "/dugout-keeper/ports.cfg";
  else if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0)
    settings.config_file = std::string(home) + "/.config/dugout-keeper/ports.cfg";
  constexpr std::string_view kPrefix = "DK_PORT_";
  for (char** env = environ; env != nullptr && *env != nullptr; ++env) {
    std::string_view entry(*env);
    if (entry.substr(0, kPrefix.size()) != kPrefix) continue;
    size_t eq = entry.find('=');
    if (eq == std::string_view::npos) continue;
    std::string port = Upper(entry.substr(kPrefix.size(), eq - kPrefix.size()));
    // An empty value is passed over, so the settings files decide for that port; in a file, an
    // empty value is an error.
    if (!ValidPortName(port) || Trim(entry.substr(eq + 1)).empty()) continue;
    PortDevice device = DeviceOfValue(settings, entry.substr(eq + 1));
    if (!device.error.empty()) device.error = "DK_PORT_" + port + ": " + device.error;
    // A bad value is stored with its error, so printing on that port reports it. DK_PORT_lpt1 and
    // DK_PORT_LPT1 share one key, and the later in the environment wins.
    settings.ports[port] = std::move(device);
  }
  return settings;
}

}  // namespace dk::rveld
