/*
 * Runs the photo store on data files created in a scratch folder, with JPEG files made from
 * generated ramps. The fixture tests attach pictures through AttachPhoto and then look at the
 * outcome from several sides: the record, the decoded copies, the record counts and the number of
 * parts. They share one CollectionFiles per test, so a lookup must come right before the checks
 * that read its buffer.
 */
#include "data/photos/photo_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/picture/picture_codec.h"
#include "runtime/picture/picture_scale.h"
#include "runtime/picture/test_pictures.h"
#include "runtime/testing/scratch_dir.h"
#include "runtime/testing/status_check.h"

namespace dk {
namespace {

using picture::testing::MostDifference;
using picture::testing::Ramps;
using testing::HasCode;
using testing::IsOk;

constexpr PhotoOwner kCard{.player = 7, .card = 3};
// Differs from kCard only in `copy`, so a test that uses both shows that this number alone
// separates their pictures.
constexpr PhotoOwner kCopy{.player = 7, .card = 3, .copy = 12};
constexpr int32_t kToday = 82000;

class PhotoStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(IsOk(files.PHO.create()));
    ASSERT_TRUE(IsOk(files.PHJ.create()));
  }

  // A JPEG file of ramps of that size in the folder; its path.
  std::string JpegFile(const std::string& name, int width, int height) {
    const picture::EncodeResult jpeg = picture::EncodeJpeg(Ramps(width, height), 92);
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // its path is returned.
    std::ofstream(dir.file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.bytes.data()),
               static_cast<std::streamsize>(jpeg.bytes.size()));
    return dir.file(name);
  }

  // Walks the whole PHJ file instead of seeking to the picture, so the count does not depend on
  // the positioning that the store itself uses. It moves the PHJ position and overwrites its
  // buffer.
  int Parts(int32_t photonum) {
    int parts = 0;
    Status st = files.PHJ.set(PHJ::PHJ_KEY);
    while (st.ok() && (st = files.PHJ.next()).ok())
      parts += files.PHJ->PHOTONUM.get() == photonum;
    return parts;
  }

  // Declared before `files`, so the folder exists when the collection is opened on it and outlives
  // it at the end.
  dk::testing::ScratchDir dir;
  CollectionFiles files{dir.path()};
};

TEST(Sha256Hex, KnownDigests) {
  // The empty span has a null pointer and size 0; it must still give the digest of empty input,
  // not the "" of a failure.
  EXPECT_EQ(Sha256Hex({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  const std::string abc = "abc";
  EXPECT_EQ(Sha256Hex({reinterpret_cast<const uint8_t*>(abc.data()), abc.size()}),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(PhotoStoreTest, AttachKeepsTheOriginalsFactsAndTwoCopiesThatDecode) {
  const std::string path = JpegFile("1993-T-179-front.jpg", 3000, 2000);
  std::string original;
  {
    std::ifstream in(path, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
  }
  int32_t photonum = 0;
  ASSERT_EQ(AttachPhoto(files, kCard, kPhotoFront, path, kToday, &photonum), "");
  ASSERT_TRUE(IsOk(FindPhoto(files, kCard, kPhotoFront)));
  const PhotosRecord& r = files.PHO.rec();
  EXPECT_EQ(r.PHOTONUM.get(), photonum);
  EXPECT_EQ(r.NAMENUM.get(), 7);
  EXPECT_EQ(r.INVUNIQUE.get(), 0);
  EXPECT_EQ(r.ORGNAME, "1993-T-179-front.jpg");
  EXPECT_EQ(r.ORGBYTES.get(), static_cast<int32_t>(original.size()));
  EXPECT_EQ(r.ORGWIDTH.get(), 3000);
  EXPECT_EQ(r.ORGHEIGHT.get(), 2000);
  EXPECT_EQ(r.SHA256, Sha256Hex({reinterpret_cast<const uint8_t*>(original.data()),
                                 original.size()}));
  EXPECT_EQ(r.ADDED.get(), kToday);
  EXPECT_EQ(r.WIDTH.get(), 1600);
  // 2000 * 1600 / 3000 is 1066.67, rounded to 1067; for the thumbnail, 1067 * 320 / 1600 is 213.4,
  // rounded to 213.
  EXPECT_EQ(r.HEIGHT.get(), 1067);
  EXPECT_EQ(r.THUMBWIDTH.get(), 320);
  EXPECT_EQ(r.THUMBHEIGHT.get(), 213);

  for (auto [copy, width, height] : {std::tuple{kDisplayCopy, 1600, 1067},
                                     std::tuple{kThumbnailCopy, 320, 213}}) {
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(IsOk(ReadPhotoCopy(files, photonum, copy, &jpeg))) << copy;
    // The limit equals the display copy's long side, so decoding shrinks nothing and the stored
    // size is what gets checked.
    const picture::DecodeResult shown = picture::DecodePicture(jpeg, 1600);
    ASSERT_TRUE(shown.ok()) << shown.error;
    EXPECT_EQ(shown.picture->width, width);
    EXPECT_EQ(shown.picture->height, height);
    // The copy is compared with the ramps scaled directly to its size. The tolerance leaves room
    // for two lossy JPEG encodings, the source file's and the copy's, and for the different ways
    // of scaling.
    EXPECT_LE(MostDifference(*shown.picture, picture::Resample(Ramps(3000, 2000), width, height)),
              16);
  }
  // The display copy is more than one part long.
  EXPECT_GT(Parts(photonum), 2);
}

TEST_F(PhotoStoreTest, AttachingToATakenSideReplacesThePictureThere) {
  int32_t first = 0, second = 0, back = 0, copy = 0;
  ASSERT_EQ(AttachPhoto(files, kCard, kPhotoFront, JpegFile("a.jpg", 2400, 1600), kToday, &first),
            "");
  const int parts_before = Parts(first);
  ASSERT_EQ(AttachPhoto(files, kCard, kPhotoFront, JpegFile("b.jpg", 60, 40), kToday + 1, &second),
            "");
  // The side keeps its picture number, so a number held elsewhere now leads to the new picture.
  EXPECT_EQ(second, first);
  EXPECT_EQ(files.PHO.records(), 1);
  EXPECT_EQ(Parts(first), 2);  // one of each copy, none of the larger picture's
  EXPECT_LT(Parts(first), parts_before);
  // Parts() read only PHJ; this lookup reads the record afresh, to show that the new facts were
  // written to the file and not just left in the buffer.
  ASSERT_TRUE(IsOk(FindPhoto(files, kCard, kPhotoFront)));
  EXPECT_EQ(files.PHO->ORGNAME, "b.jpg");
  EXPECT_EQ(files.PHO->WIDTH.get(), 60);

  // The back, and the copy's own sides, are pictures of their own.
  ASSERT_EQ(AttachPhoto(files, kCard, kPhotoBack, JpegFile("c.jpg", 60, 40), kToday, &back), "");
  ASSERT_EQ(AttachPhoto(files, kCopy, kPhotoFront, JpegFile("d.jpg", 60, 40), kToday, &copy), "");
  EXPECT_EQ(files.PHO.records(), 3);
  EXPECT_NE(back, first);
  EXPECT_NE(copy, back);
}

TEST_F(PhotoStoreTest, AFileThatDoesNotDecodeIsRefusedAndNothingIsWritten) {
  // Starts with the bytes of a JPEG marker, so it is taken for a JPEG and fails while decoding,
  // with another message than the plain text file.
  dir.write("scan.jpg", "\xFF\xD8\xFF not really");
  dir.write("notes.txt", "1993 TOPPS");
  int32_t photonum = 0;
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      {dir.file("scan.jpg"), dir.file("scan.jpg") + ": damaged JPEG"},
      {dir.file("notes.txt"), dir.file("notes.txt") + ": not a JPEG or PNG picture"},
      {dir.file("gone.jpg"), dir.file("gone.jpg") + ": "},
  };
  for (const Case& c : cases) {
    const std::string error = AttachPhoto(files, kCard, kPhotoFront, c.path, kToday, &photonum);
    // rfind from position 0 tests for a prefix: for the file that does not exist, the text after
    // the path is left open.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  EXPECT_EQ(files.PHO.records(), 0);
  EXPECT_EQ(files.PHJ.records(), 0);
}

TEST_F(PhotoStoreTest, RemoveTakesThePictureWithItsPartsOnly) {
  int32_t front = 0, back = 0;
  ASSERT_EQ(AttachPhoto(files, kCard, kPhotoFront, JpegFile("a.jpg", 80, 60), kToday, &front), "");
  ASSERT_EQ(AttachPhoto(files, kCard, kPhotoBack, JpegFile("b.jpg", 80, 60), kToday, &back), "");
  ASSERT_TRUE(IsOk(RemovePhoto(files, front)));
  EXPECT_TRUE(HasCode(FindPhoto(files, kCard, kPhotoFront), ErrorCode::kNotFound));
  EXPECT_EQ(Parts(front), 0);
  EXPECT_TRUE(IsOk(FindPhoto(files, kCard, kPhotoBack)));
  // At 80 by 60 each copy fits in one part, so the untouched back still has two.
  EXPECT_EQ(Parts(back), 2);
  // A second removal stops at the record lookup, before any batch begins; the read below ends at
  // the same lookup.
  EXPECT_TRUE(HasCode(RemovePhoto(files, front), ErrorCode::kNotFound));
  std::vector<uint8_t> jpeg;
  EXPECT_TRUE(HasCode(ReadPhotoCopy(files, front, kDisplayCopy, &jpeg), ErrorCode::kNotFound));
}

}  // namespace
}  // namespace dk
