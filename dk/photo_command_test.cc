/*
 * Checks the picture file names on their own, then the dk photo and export commands from argument
 * list to stored records. Each fixture test starts with a newly filled collection and an empty
 * scans folder. Picture puts files into that folder, Dk runs a command as the program would, and
 * Pictures reads the collection again to see what was really stored. Dk empties both output
 * streams first, so the text examined belongs to the latest command.
 */
#include "dk/photo_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "dk/command_line.h"
#include "dk/test_collection.h"
#include "runtime/picture/picture_codec.h"
#include "runtime/picture/test_pictures.h"
#include "runtime/testing/scratch_dir.h"

namespace dk::housekeeping {
namespace {

using dk::testing::ScratchDir;

TEST(PhotoNames, ReadTheCardFromTheName) {
  struct Case {
    std::string_view name;
    bool matches;
    int year;
    std::string_view company;
    int number;
    std::string_view label;
    bool back;
  };
  // Rows that must not match give just the name and false; their other fields are not compared.
  // Each breaks the pattern in its own way: "12345" has a digit too many, "TOOLONG" passes the
  // five characters of a label, and "A-B" makes six parts where five are the most.
  const Case cases[] = {
      {"1993-T-179-front.jpg", true, 1993, "T", 179, "", false},
      {"1993-t-179-a-BACK.PNG", true, 1993, "T", 179, "A", true},
      {"2001-U-1-12B-front.jpeg", true, 2001, "U", 1, "12B", false},
      {"1993-T-179.jpg", false},
      {"93-T-179-front.jpg", false},
      {"1993-TP-179-front.jpg", false},
      {"1993-T-17x-front.jpg", false},
      {"1993-T-12345-front.jpg", false},
      {"1993-T-179-side.jpg", false},
      {"1993-T-179-front.gif", false},
      {"1993-T-179-TOOLONG-front.jpg", false},
      {"1993-T-179-A-B-front.jpg", false},
      {"front.jpg", false},
  };
  for (const Case& c : cases) {
    const std::optional<PhotoName> name = ParsePhotoName(c.name);
    // A wrong answer has to end the test here, because the lines below read the value.
    ASSERT_EQ(name.has_value(), c.matches) << c.name;
    if (!name) continue;
    EXPECT_EQ(name->year, c.year) << c.name;
    EXPECT_EQ(name->company, c.company) << c.name;
    EXPECT_EQ(name->number, c.number) << c.name;
    EXPECT_EQ(name->label, c.label) << c.name;
    EXPECT_EQ(name->back, c.back) << c.name;
  }
  // The names written read back; a label of other characters is kept in
  // the folder.
  const PhotoName copy{.year = 1993, .company = "T", .number = 179, .label = "A", .back = true};
  EXPECT_EQ(PhotoFileName(copy), "1993-T-179-A-back.jpg");
  EXPECT_EQ(ParsePhotoName(PhotoFileName(copy))->label, "A");
  // The two dots and the slash each become an underscore, so the label cannot lead out of the
  // folder. This name does not read back, since a label with underscores is refused.
  EXPECT_EQ(PhotoFileName({.year = 1993, .company = "T", .number = 7, .label = "../X"}),
            "1993-T-7-___X-front.jpg");
}

// The test collection has cards 1993 T 101 to 103 and copy A of card 103.
class PhotoCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir_.file("data"));
    std::filesystem::create_directory(dir_.file("scans"));
    testing::FillCollection(dir_.file("data"));
  }

  // The ending of the name picks the format: ".png" in lower case gives PNG bytes, anything else a
  // JPEG. The temporary stream closes at the end of its statement, so the file is complete before
  // a command reads it.
  void Picture(const std::string& name, int width, int height) {
    const picture::Picture pic = picture::testing::Ramps(width, height);
    const std::vector<uint8_t> bytes = name.ends_with(".png")
                                           ? picture::testing::PngBytes(pic)
                                           : picture::EncodeJpeg(pic, 90).bytes;
    std::ofstream(dir_.file("scans/" + name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Puts the data folder in front of the arguments, so tests write just the command itself.
  int Dk(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.begin(), {"--data", dir_.file("data")});
    return RunDk(args, out_, err_);
  }

  // Card (UNIQUENUM), copy and side of every picture, in number order.
  std::vector<std::string> Pictures() {
    // Opened anew on each call, so the result shows what the command left on disk. An entry
    // "3/1/B" is the back of copy 1 of card 3; a copy of 0 means the card itself.
    CollectionFiles files(dir_.file("data"));
    std::vector<std::string> out;
    Status st = files.PHO.set(PHO::PHO_NUM);
    while (st.ok() && (st = files.PHO.next()).ok())
      out.push_back(std::to_string(files.PHO->UNIQUENUM.get()) + "/" +
                    std::to_string(files.PHO->INVUNIQUE.get()) + "/" + files.PHO->SIDE.str());
    return out;
  }

  ScratchDir dir_;
  std::ostringstream out_, err_;
};

TEST_F(PhotoCommandTest, FolderAttachesTheNamedPicturesAndListsTheRest) {
  Picture("1993-T-101-front.jpg", 1200, 900);
  Picture("1993-t-103-a-back.png", 300, 400);
  Picture("1993-T-999-front.jpg", 60, 40);
  Picture("holiday.jpg", 60, 40);
  Picture("1993-T-103-Z-front.jpg", 60, 40);
  // Name and card are right here and just the content is wrong, so this file gets past FindOwner
  // and fails when the picture is attached.
  std::ofstream(dir_.file("scans/1993-T-102-front.jpg")) << "not a picture";

  // Two of the six files attach, yet the status is kExitBadInput: one refused file is enough for
  // that.
  EXPECT_EQ(Dk({"photo", "add", "--folder", dir_.file("scans")}), kExitBadInput) << err_.str();
  const std::string out = out_.str();
  // Each text is searched for, not compared as a whole line, because the output has the scratch
  // folder's path in front of the file names.
  for (std::string_view line : {
           "1993-T-101-front.jpg: attached to card 1993 T 101, front",
           "1993-t-103-a-back.png: attached to card 1993 T 103 copy A, back",
           "Not attached (4):",
           "1993-T-102-front.jpg: not a JPEG or PNG picture",
           "1993-T-103-Z-front.jpg: no copy labelled Z of card 1993 T 103",
           "1993-T-999-front.jpg: no card 1993 T 999 in the collection",
           "holiday.jpg: the name is not YEAR-COMPANY-NUMBER[-LABEL]-front|back.jpg|jpeg|png"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  // The collection's own picture of card 3, then the two attached.
  EXPECT_EQ(Pictures(), (std::vector<std::string>{"3/0/F", "1/0/F", "3/1/B"}));
  // A folder of pictures that all match ends well.
  std::filesystem::remove_all(dir_.file("scans"));
  // The folder starts empty again, as the files refused above would be refused once more and spoil
  // the status.
  std::filesystem::create_directory(dir_.file("scans"));
  Picture("1993-T-102-back.jpg", 60, 40);
  EXPECT_EQ(Dk({"photo", "add", "--folder", dir_.file("scans")}), kExitOk) << out_.str();
}

TEST_F(PhotoCommandTest, CardOptionAttachesOneFileAndSaysWhatIsWrong) {
  // The name is off the pattern on purpose: with --card the options say which card it is, and the
  // file name is not parsed.
  Picture("scan.jpg", 200, 300);
  const std::string scan = dir_.file("scans/scan.jpg");
  EXPECT_EQ(Dk({"photo", "add", "--card", "1993", "t", "102", "--back", scan}), kExitOk)
      << err_.str();
  // Without --back the picture goes on the front. The lower case "a" finds copy A, as "t" found
  // company T above.
  EXPECT_EQ(Dk({"photo", "add", "--card", "1993", "T", "103", "--copy", "a", scan}), kExitOk);
  EXPECT_EQ(Pictures(), (std::vector<std::string>{"3/0/F", "2/0/B", "3/1/F"}));

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string_view error;
  };
  // The first three rows are well formed but name a card, copy or file that does not exist, and
  // end with kExitBadInput. The others are refused for their arguments, with kExitUsage.
  const Case cases[] = {
      {{"photo", "add", "--card", "1993", "T", "104", scan}, kExitBadInput,
       "no card 1993 T 104 in the collection"},
      {{"photo", "add", "--card", "1993", "T", "103", "--copy", "Q", scan}, kExitBadInput,
       "no copy labelled Q of card 1993 T 103"},
      {{"photo", "add", "--card", "1993", "T", "101", dir_.file("scans/none.jpg")},
       kExitBadInput, "none.jpg: "},
      {{"photo", "add", "--card", "93", "T", "101", scan}, kExitUsage, "a year of four digits"},
      {{"photo", "add", "--card", "1993", "T", scan}, kExitUsage, "photo add needs --card"},
      {{"photo", "add", "--folder", "x", "--back"}, kExitUsage, "takes no other option"},
      {{"photo", "remove"}, kExitUsage, "unknown photo command remove"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dk(c.args), c.status) << c.args.back();
    EXPECT_NE(err_.str().find(c.error), std::string::npos) << err_.str();
  }
  // Still the three pictures from before the loop: no refused command stored anything.
  EXPECT_EQ(Pictures().size(), 3u);
}

TEST_F(PhotoCommandTest, ExportWritesTheDisplayCopiesNamedByThePattern) {
  // Larger than a display copy, so that the export shows the reduction: 2000 by 1500 comes down to
  // 1600 by 1200, the same 4 to 3 shape.
  Picture("1993-T-101-front.jpg", 2000, 1500);
  Picture("1993-T-103-A-back.jpg", 300, 400);
  ASSERT_EQ(Dk({"photo", "add", "--folder", dir_.file("scans")}), kExitOk) << out_.str();
  ASSERT_EQ(Dk({"export", "--photos", dir_.file("out")}), kExitOk) << err_.str();
  // Two attached here and the one of card 103 that the collection already had, which is why
  // 1993-T-103-front.jpg is among the names below.
  EXPECT_NE(out_.str().find("3 pictures written to"), std::string::npos) << out_.str();
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.file("out")))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"1993-T-101-front.jpg", "1993-T-103-A-back.jpg",
                                          "1993-T-103-front.jpg"}));
  // 4000 is above both sides of the source picture, so the 1600 expected below comes from the
  // exported file and not from this argument.
  const picture::DecodeResult large = picture::ReadPictureFile(dir_.file("out/1993-T-101-front.jpg"),
                                                               4000);
  ASSERT_TRUE(large.ok()) << large.error;
  EXPECT_EQ(large.picture->width, 1600);
  EXPECT_EQ(large.picture->height, 1200);
  // What was exported attaches again to the same cards.
  EXPECT_EQ(Dk({"photo", "add", "--folder", dir_.file("out")}), kExitOk) << out_.str();
  // All three cards and sides had a picture already, so attaching again replaced them; adding
  // would have given six.
  EXPECT_EQ(Pictures().size(), 3u);
}

TEST_F(PhotoCommandTest, MissingListsTheCardsLeftToScan) {
  // Card 103 has a picture in the test collection.
  ASSERT_EQ(Dk({"photo", "missing"}), kExitOk) << err_.str();
  // Compared as a whole, which also fixes the order, the count line and the name with its Ñ in
  // UTF-8.
  EXPECT_EQ(out_.str(),
            "Cards without photos\n"
            "  1993 T 101  RUTH, GEORGE\n"
            "  1993 T 102  PE\u00d1A, TONY\n"
            "2 cards without photos\n");
  // A back alone takes card 101 off the list; the side does not matter.
  Picture("1993-T-101-back.jpg", 60, 40);
  ASSERT_EQ(Dk({"photo", "add", "--folder", dir_.file("scans")}), kExitOk) << out_.str();
  ASSERT_EQ(Dk({"photo", "missing", "--csv"}), kExitOk) << err_.str();
  // Rows end in CR LF, and the player is quoted because the name holds a comma.
  EXPECT_EQ(out_.str(), "year,company,number,player\r\n1993,T,102,\"PE\u00d1A, TONY\"\r\n");
}

}  // namespace
}  // namespace dk::housekeeping
