/*
 * Checks how a port name becomes a device, using settings files written to scratch folders and
 * PortSettings built by hand or read from the environment. Nothing is printed: the tests compare
 * the command words, path, description and error of the returned device. /bin/sh stands in
 * wherever a spooler must be found, and an empty spooler name plays a system without one. Tests
 * that set environment variables change the whole process, so what they leave set is seen by later
 * tests.
 */
#include "rveld/port_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "rveld/testing/rveld_fixture.h"

namespace dk::rveld {
namespace {

using testing::ScratchDir;
using testing::WriteBytes;

// "/bin/sh" stands for the spooler: a program that exists.
constexpr std::string_view kSpooler = "/bin/sh";

TEST(DeviceOfPort, EachKindOfValueInTheSettingsFile) {
  struct Case {
    std::string_view value;
    std::vector<std::string> command;  // empty: a file
    std::string path;                  // relative to the data folder when not absolute
    std::string description;
    std::string_view error;  // part of the error text; "" none
  };
  const std::vector<Case> cases = {
      {"default", {"/bin/sh", "-t", "Dugout Keeper"}, "", "system default printer", ""},
      {"office", {"/bin/sh", "-d", "office", "-t", "Dugout Keeper"}, "", "printer queue office", ""},
      {"/dev/usb/lp0", {}, "/dev/usb/lp0", "file /dev/usb/lp0", ""},
      {"out/LPT1.OUT", {}, "out/LPT1.OUT", "", ""},
      {"| lpr  -P x", {"lpr", "-P", "x"}, "", "command lpr -P x", ""},
      {"-oraw", {}, "", "", "IS NOT A QUEUE NAME"},
      {"two words", {}, "", "", "IS NOT A QUEUE NAME"},
      {"|", {}, "", "", "NO COMMAND"},
      {"", {}, "", "", "NO VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScratchDir folder;
    // The port is written in lower case and asked for in upper case, which also checks that case
    // does not matter.
    WriteBytes(folder.file("PORTS.CFG"), "lpt2 = " + std::string(c.value) + "\n");
    // Commands are allowed here so that the "|" cases reach the parser; otherwise they would end
    // in the refusal, which carries no line number.
    PortDevice d = DeviceOfPort(
        PortSettings{.spooler = std::string(kSpooler), .data_folder_commands = true},
        folder.path(), "LPT2");
    if (!c.error.empty()) {
      EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
      EXPECT_NE(d.error.find("PORTS.CFG LINE 1: "), std::string::npos) << d.error;
      continue;
    }
    EXPECT_EQ(d.error, "");
    EXPECT_EQ(d.command, c.command);
    // "out/LPT1.OUT" is expected inside the scratch folder, while "/dev/usb/lp0" stays as it is.
    std::string path = c.path.empty() || c.path.front() == '/' ? c.path : folder.file(c.path);
    EXPECT_EQ(d.path, path);
    EXPECT_EQ(d.description, c.description.empty() ? "file " + path : c.description);
  }
}

TEST(DeviceOfPort, EnvironmentThenDataFolderThenConfigFolderThenDefault) {
  ScratchDir folder;
  // Each port is left to one source fewer: LPT1 is in all three, LPT2 in both files, LPT3 only in
  // user.cfg and LPT4 in none. The answer thus shows which source won.
  WriteBytes(folder.file("PORTS.CFG"), "\n# comment\nLPT1 = /dev/lp#1\nLPT2 = data2\n");
  WriteBytes(folder.file("user.cfg"), "LPT1 = user1\nLPT2 = user2\nLPT3 = user3\n");
  PortSettings s{.spooler = std::string(kSpooler), .config_file = folder.file("user.cfg")};
  s.ports["LPT1"] = PortDevice{.path = "/dev/env", .description = "file /dev/env"};
  auto where = [&](std::string_view port) {
    return DeviceOfPort(s, folder.path(), port).description;
  };
  EXPECT_EQ(where("lpt1"), "file /dev/env");
  EXPECT_EQ(where("LPT2"), "printer queue data2");
  EXPECT_EQ(where("LPT3"), "printer queue user3");
  EXPECT_EQ(where("LPT4"), "system default printer");
  // Without the environment's entry, the PORTS.CFG line for LPT1 comes into force.
  s.ports.clear();
  EXPECT_EQ(where("LPT1"), "file /dev/lp#1");  // "#" inside a word is no comment

  // Without a spooler a port without a setting is a file of the spool
  // folder, and a queue cannot be reached.
  s.spooler = "";
  EXPECT_EQ(DeviceOfPort(s, folder.path(), "LPT4").path, folder.file("LPT4.PRN"));
  s.spool_dir = "/spool";
  EXPECT_EQ(DeviceOfPort(s, folder.path(), "COM1").path, "/spool/COM1.PRN");
  // LPT2 names the queue data2, so a missing spooler is an error here and not a reason to write
  // LPT2.PRN.
  EXPECT_NE(DeviceOfPort(s, folder.path(), "LPT2").error.find("NO PRINT SPOOLER"),
            std::string::npos);
}

TEST(DeviceOfPort, BadLineIsNamedForEveryPortAndOddPortNamesSelectNothing) {
  ScratchDir folder;
  // The line for LPT1 is good and comes first, yet the unreadable second line must still be
  // reported for it.
  WriteBytes(folder.file("PORTS.CFG"), "LPT1 = office\nLPT2 office\n");
  PortSettings s{.spooler = std::string(kSpooler)};
  EXPECT_EQ(DeviceOfPort(s, folder.path(), "LPT1").error,
            "PORTS.CFG LINE 2: WRITE PORT = WHERE IT PRINTS");
  WriteBytes(folder.file("PORTS.CFG"), "LPT1;rm = office\n");
  EXPECT_NE(DeviceOfPort(s, folder.path(), "LPT1").error.find("IS NOT A PORT NAME"),
            std::string::npos);
  // PORTS.CFG still holds its bad line, but these names are turned away before any file is read.
  // "LPT12" fails by length, at five characters.
  for (std::string_view odd : {"", "../x", "A;rm", "LPT12", "a b"}) {
    PortDevice d = DeviceOfPort(s, folder.path(), odd);
    EXPECT_TRUE(d.path.empty() && d.command.empty()) << odd;
  }
}

TEST(DeviceOfPort, CommandOfTheDataFolderIsRefusedUnlessAllowed) {
  ScratchDir folder;
  WriteBytes(folder.file("PORTS.CFG"), "LPT1 = |touch PWNED\nLPT2 = office\n");
  // user.cfg has a usable command for LPT1, so the refusal below also proves that the search stops
  // at PORTS.CFG.
  WriteBytes(folder.file("user.cfg"), "LPT1 = |lp -d mine\nLPT3 = |lp -d label\n");
  PortSettings s{.spooler = std::string(kSpooler), .config_file = folder.file("user.cfg")};
  PortDevice refused = DeviceOfPort(s, folder.path(), "LPT1");
  EXPECT_EQ(refused.error, kDataFolderCommandRefused);
  EXPECT_TRUE(refused.command.empty());
  // The file's other lines still count, and the user's own file and the
  // environment may name commands.
  EXPECT_EQ(DeviceOfPort(s, folder.path(), "LPT2").description, "printer queue office");
  EXPECT_EQ(DeviceOfPort(s, folder.path(), "LPT3").command,
            (std::vector<std::string>{"lp", "-d", "label"}));
  s.ports["LPT4"] = PortDevice{.command = {"lp", "-d", "env"}};
  EXPECT_EQ(DeviceOfPort(s, folder.path(), "LPT4").command,
            (std::vector<std::string>{"lp", "-d", "env"}));

  s.data_folder_commands = true;
  EXPECT_EQ(DeviceOfPort(s, folder.path(), "LPT1").command,
            (std::vector<std::string>{"touch", "PWNED"}));

  // Only the exact text "1" allows commands. The environment is read afresh at each call, so each
  // value takes effect at once.
  for (auto [value, allowed] : {std::pair{"1", true}, {"0", false}, {"yes", false}}) {
    setenv("DK_RUN_BATCH_FILES", value, 1);
    EXPECT_EQ(PortSettingsFromEnvironment().data_folder_commands, allowed) << value;
  }
  unsetenv("DK_RUN_BATCH_FILES");
  EXPECT_FALSE(PortSettingsFromEnvironment().data_folder_commands);
}

TEST(PortSettingsFromEnvironment, ReadsEachKindOfValue) {
  setenv("DK_PORT_LPT3", "|lp  -d office", 1);
  setenv("DK_PORT_COM9", "/dev/null", 1);
  setenv("DK_PORT_LPT4", "-bad", 1);
  // The ";" makes this no port name, so the entry is dropped; "-bad" above has a good port name
  // and is kept with its error.
  setenv("DK_PORT_BAD;NAME", "/tmp/x", 1);
  setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
  PortSettings s = PortSettingsFromEnvironment();
  // Done before the first ASSERT, which would leave the test on failure with these variables still
  // set.
  for (const char* name : {"DK_PORT_LPT3", "DK_PORT_COM9", "DK_PORT_LPT4", "DK_PORT_BAD;NAME"})
    unsetenv(name);
  ASSERT_TRUE(s.ports.count("LPT3"));
  EXPECT_EQ(s.ports["LPT3"].command, (std::vector<std::string>{"lp", "-d", "office"}));
  EXPECT_EQ(s.ports["COM9"].path, "/dev/null");
  EXPECT_EQ(s.ports["LPT4"].error, "DK_PORT_LPT4: \"-bad\" IS NOT A QUEUE NAME");
  // LPT3, COM9 and LPT4. The count holds only if the test is started without other valid DK_PORT_
  // settings in its environment.
  EXPECT_EQ(s.ports.size(), 3u);
  EXPECT_EQ(s.spooler, "lp");
  EXPECT_EQ(s.config_file, "/home/u/.cfg/dugout-keeper/ports.cfg");
}

}  // namespace
}  // namespace dk::rveld
