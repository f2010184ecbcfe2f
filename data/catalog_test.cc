// Walks every file declaration and checks it against the layout rules and
// against the shape each file is documented with.
#include "data/catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/record/record_file.h"

namespace dk {
namespace {

// Gives the bytes a field must occupy from its type alone, so the declared size can be checked
// against it. Strings and groups have no fixed size: their declared size is handed back, or -1
// when it is not positive, which makes the caller's comparison fail.
int TypeSize(const FieldDecl& f) {
  switch (f.type) {
    case FieldType::kLong:
      return 4;
    case FieldType::kShort:
      return 2;
    case FieldType::kByte:
      return 1;
    case FieldType::kReal:
      return 8;
    case FieldType::kDecimal:
      // Two digits share a byte and one more half byte is added before rounding up: D3.0 takes
      // (3+0+2)/2 = 2 bytes, D3.2 takes 7/2 = 3, D0.3 takes 5/2 = 2 and D11.0 takes 13/2 = 6.
      return (f.digits + f.decimals + 2) / 2;
    case FieldType::kString:
      return f.size > 0 ? f.size : -1;
    case FieldType::kGroup:
      return f.size > 0 ? f.size : -1;
  }
  // Reached only by a type value outside the enumerators above; -1 equals no valid size, so such a
  // field fails the size check.
  return -1;
}

// Fields lie one after the other from offset 0 to the end of the record; a
// group starts where the next field would and is covered exactly by the
// fields that follow it.
TEST(Catalog, FieldsFillEachRecordWithoutGapsOrOverlaps) {
  for (const FileDecl* decl : kAllFiles) {
    SCOPED_TRACE(std::string(decl->file_name));
    // Offset at which the next field has to begin.
    int end = 0;
    // End offset of the group being filled, or -1 while no group is open.
    int group_end = -1;
    for (const FieldDecl& f : decl->fields) {
      SCOPED_TRACE(std::string(f.name));
      // A larger offset means a gap before the field, a smaller one an overlap with the field
      // before it.
      EXPECT_EQ(f.offset, end);
      EXPECT_EQ(f.size, TypeSize(f));
      // Digits and decimals belong to decimals only; on other types they have to stay zero.
      if (f.type != FieldType::kDecimal) {
        EXPECT_EQ(f.digits, 0);
        EXPECT_EQ(f.decimals, 0);
      }
      if (f.type == FieldType::kGroup) {
        EXPECT_EQ(group_end, -1) << "groups do not nest here";
        group_end = f.offset + f.size;
        // `end` stays where it is, so the first field inside the group must start at the group's
        // own offset. HEX_GRP starts at 1540 with 445 bytes: `end` remains 1540 and the group is
        // due to finish at 1985.
        continue;
      }
      end = f.offset + f.size;
      if (group_end >= 0) {
        EXPECT_LE(end, group_end) << "field runs past the end of its group";
        // Closes the group when a field reaches its end. A field that runs past it closes it too,
        // so one bad field is reported once and not again for each field that follows.
        if (end >= group_end) group_end = -1;
      }
    }
    EXPECT_EQ(group_end, -1) << "group not covered by its fields";
    // Catches bytes at the tail that belong to no field. In CARD.DAT the last field, JERSEY,
    // starts at 112 and takes 2 bytes, which gives the record size 114.
    EXPECT_EQ(end, decl->record_size);
  }
}

// Checks the rules that hold for names and keys in each declaration. Only file names must differ
// across the whole catalog; field and key names must differ within their own file.
TEST(Catalog, NamesAreUniqueAndKeysAreMadeOfFields) {
  std::set<std::string_view> file_names;
  for (const FileDecl* decl : kAllFiles) {
    SCOPED_TRACE(std::string(decl->file_name));
    // `insert` reports false in `second` when the name is already in the set; the other uniqueness
    // checks of this test work the same way.
    EXPECT_TRUE(file_names.insert(decl->file_name).second);
    EXPECT_FALSE(decl->prefix.empty());
    // The part before the dot, "CARD" for "CARD.DAT", from which the label "CARD: " must be
    // formed.
    const std::string stem(decl->file_name.substr(0, decl->file_name.find('.')));
    EXPECT_EQ(decl->label, stem + ": ");
    EXPECT_EQ(decl->file_name.substr(decl->file_name.size() - 4), ".DAT");
    // At most 8 characters before the three-letter extension, the 8.3 form of a file name.
    EXPECT_LE(stem.size(), 8u);

    std::set<std::string_view> names;
    for (const FieldDecl& f : decl->fields) EXPECT_TRUE(names.insert(f.name).second) << f.name;
    // The memo shares one set of names with the fields, so it must not be called like one of them.
    if (!decl->memo.name.empty()) {
      EXPECT_TRUE(names.insert(decl->memo.name).second);
    }
    // A memo has both a name and a size or neither; one without the other fails.
    EXPECT_EQ(decl->memo.name.empty(), decl->memo.size == 0);

    // Started afresh for each file, because different files may use the same key name: both
    // CARD.DAT and STATS.DAT have a NAME_KEY.
    std::set<std::string_view> key_names;
    for (const KeyDecl& k : decl->keys) {
      SCOPED_TRACE(std::string(k.name));
      EXPECT_TRUE(key_names.insert(k.name).second);
      EXPECT_GE(k.component_count(), 1);
      for (int c = k.component_count(); c < kMaxKeyComponents; ++c)
        EXPECT_TRUE(k.components[c].empty()) << "components after the first empty one";
      if (k.kind == KeyKind::kIndex) {
        EXPECT_FALSE(k.unique) << "an index admits equal values";
      }
      int length = 0;
      for (int c = 0; c < k.component_count(); ++c) {
        const FieldDecl* f = decl->field(k.components[c]);
        // An ASSERT, since the next lines read through `f`. It leaves the whole test, so one
        // misspelt component also stops the checks of the files that come later.
        ASSERT_NE(f, nullptr) << k.components[c];
        EXPECT_NE(f->type, FieldType::kGroup);
        length += f->size;
      }
      // The length is written by hand in each key and must equal the sum of its components. PRTIND
      // has NAMENUM 4, YEAR 2, MANUFACTURER 1 and CARDNUMB 4, together 11.
      EXPECT_EQ(k.length, length);
    }
  }
}

// The expected figures of one file, written out a second time apart from its declaration, so that
// an unintended change of the declaration shows up. An intended change has to be made in both
// places.
struct Shape {
  uint16_t record_size;
  int fields;
  int keys;     // maintained keys
  int indexes;  // keys of kind INDEX
  std::string_view memo;
  uint16_t memo_size;
  // In the order in which the declaration lists them, because the vectors are compared element by
  // element.
  std::vector<std::string_view> unique_keys;
};

// The documented shape of every file.
const std::map<std::string_view, Shape>& Shapes() {
  // Built on the first call and never deleted, so no destructor runs at program exit and the
  // returned reference stays valid throughout.
  static const auto* shapes = new std::map<std::string_view, Shape>{
      {"PLAYER.DAT", {139, 17, 2, 0, "", 0, {"PLA_KEY", "PLA_NAME"}}},
      {"POSITION.DAT", {16, 2, 1, 0, "", 0, {"POS_KEY"}}},
      {"TEAMS.DAT", {41, 3, 1, 0, "", 0, {"TEAM_KEY"}}},
      {"CARD.DAT", {114, 16, 5, 8, "HIGHLTS", 60, {"CARD_UNIQUE"}}},
      {"STATS.DAT", {57, 20, 2, 16, "", 0, {"STA_UNIQUE"}}},
      {"INVENTR.DAT", {41, 8, 4, 5, "", 0, {"INV_KEY", "INV_KEY2"}}},
      {"AUTOGRPS.DAT", {294, 24, 4, 2, "STORY", 80, {}}},
      {"MEMORBIL.DAT", {344, 31, 1, 1, "STORY", 80, {}}},
      {"PRGUIDES.DAT", {249, 26, 2, 0, "COMMENTS", 90, {}}},
      {"STINF.DAT", {167, 20, 1, 0, "", 0, {"SET_KEY"}}},
      // Of its 11 keys MVAL_KEY2 to MVAL_KEY6 and INV_KEY are kept current, the five
      // *_IDX are indexes.
      {"MVALUE.DAT", {174, 19, 6, 5, "", 0, {}}},
      {"PERVAL.DAT", {131, 9, 4, 0, "WORTHTOME", 90, {}}},
      {"CARDSOLD.DAT", {223, 32, 2, 7, "", 0, {}}},
      {"VALHIST.DAT", {56, 8, 4, 0, "", 0, {}}},
      {"WANT.DAT", {83, 12, 5, 0, "", 0, {"WANT_NUM"}}},
      {"ABREV.DAT", {26, 2, 1, 0, "", 0, {"ABR_KEY"}}},
      {"CONDIT.DAT", {27, 3, 1, 0, "", 0, {"CON_KEY"}}},
      {"DEFECTS.DAT", {31, 2, 1, 0, "", 0, {"DEF_KEY"}}},
      {"ROOKIE.DAT", {29, 2, 1, 0, "", 0, {"RO_KEY"}}},
      {"STATES.DAT", {27, 2, 1, 0, "", 0, {"ST_KEY"}}},
      {"STRLOC.DAT", {40, 2, 1, 0, "", 0, {"STR_KEY"}}},
      {"SUBSET.DAT", {31, 2, 1, 0, "", 0, {"SUB_KEY"}}},
      {"COMPSET.DAT", {31, 2, 1, 0, "", 0, {"COM_KEY"}}},
      {"VU3CNFG.DAT", {97, 9, 0, 0, "", 0, {}}},
      {"VU3PORT.DAT", {4, 1, 1, 0, "", 0, {"PORT_KEY"}}},
      // ID, 35 code texts, 4 labels, the group and its 35 length and byte fields.
      {"VU3PNTR.DAT", {1985, 111, 1, 0, "", 0, {"PNTR_KEY"}}},
      {"VU3TOKN.DAT", {70, 35, 0, 0, "", 0, {}}},
      {"YRSTATS.DAT", {109, 23, 2, 0, "", 0, {"YRS_KEY"}}},
      {"UPTEAMS.DAT", {41, 3, 1, 0, "", 0, {"TEAM_KEY"}}},
      {"GRADERS.DAT", {387, 8, 1, 0, "", 0, {"GRS_KEY"}}},
      {"GRADED.DAT", {66, 16, 3, 0, "", 0, {"GRD_KEY", "GRD_CERT"}}},
      {"PHOTOS.DAT", {173, 17, 5, 0, "", 0, {"PHO_NUM", "PHO_SIDE"}}},
      {"PHOTOJPG.DAT", {48019, 7, 4, 0, "", 0, {"PHJ_KEY"}}},
      {"SALEKIND.DAT", {48, 5, 1, 0, "", 0, {}}},
  };
  return *shapes;
}

TEST(Catalog, EveryFileHasItsDocumentedShape) {
  // Equal counts, together with each declared file being found below, leave no room for a table
  // entry that names an undeclared file.
  ASSERT_EQ(Shapes().size(), kAllFiles.size());
  for (const FileDecl* decl : kAllFiles) {
    SCOPED_TRACE(std::string(decl->file_name));
    auto it = Shapes().find(decl->file_name);
    // Has to stop here when the file is missing, because `it` is dereferenced next.
    ASSERT_NE(it, Shapes().end());
    const Shape& shape = it->second;
    EXPECT_EQ(decl->record_size, shape.record_size);
    EXPECT_EQ(static_cast<int>(decl->fields.size()), shape.fields);
    // The two kinds are counted apart, so turning a key into an index fails even though the total
    // stays the same. CARD.DAT has 5 keys and 8 indexes among its 13.
    int keys = 0, indexes = 0;
    std::vector<std::string_view> unique;
    for (const KeyDecl& k : decl->keys) {
      (k.kind == KeyKind::kKey ? keys : indexes)++;
      if (k.unique) unique.push_back(k.name);
    }
    EXPECT_EQ(keys, shape.keys);
    EXPECT_EQ(indexes, shape.indexes);
    // Fails on a different order as well as on a missing or additional unique key.
    EXPECT_EQ(unique, shape.unique_keys);
    EXPECT_EQ(decl->memo.name, shape.memo);
    EXPECT_EQ(decl->memo.size, shape.memo_size);
  }
}

// The short form of a field's type: L LONG, H SHORT, B BYTE, R REAL, Sn
// STRING(n), Di.d DECIMAL(i,d), Gn a group of n bytes.
std::string TypeCode(const FieldDecl& f) {
  switch (f.type) {
    case FieldType::kLong:
      return "L";
    case FieldType::kShort:
      return "H";
    case FieldType::kByte:
      return "B";
    case FieldType::kReal:
      return "R";
    case FieldType::kDecimal:
      // Both counts are written even when one is zero, as in "D3.0" and "D0.3"; the expected lists
      // have to spell them the same way.
      return "D" + std::to_string(f.digits) + "." + std::to_string(f.decimals);
    case FieldType::kString:
      return "S" + std::to_string(f.size);
    case FieldType::kGroup:
      return "G" + std::to_string(f.size);
  }
  // The code "?" occurs in no expected list, so an unknown type shows up as a mismatch.
  return "?";
}

// Expands "L*2 S15 B,S10*2" to "L L S15 B S10 B S10": a blank-separated
// list of type codes, where "x,y*n" stands for the run x y repeated n times.
std::string ExpandTypes(std::string_view compact) {
  std::string out;
  size_t pos = 0;
  while (pos < compact.size()) {
    size_t end = compact.find(' ', pos);
    // The last token has no blank after it and runs to the end of the text; `pos` then lands one
    // past the end and finishes the loop.
    if (end == std::string_view::npos) end = compact.size();
    std::string_view token = compact.substr(pos, end - pos);
    pos = end + 1;
    // Without a star the token stands for a single run.
    int times = 1;
    if (size_t star = token.find('*'); star != std::string_view::npos) {
      // Takes the count after the star and then cuts it off: "B,S10*2" gives 2 and leaves "B,S10",
      // which is written out twice as "B S10 B S10". `stoi` throws when no number follows the
      // star.
      times = std::stoi(std::string(token.substr(star + 1)));
      token = token.substr(0, star);
    }
    for (int n = 0; n < times; ++n) {
      size_t from = 0;
      // The last part sets `from` to one past the token's size, which ends the loop. Because of
      // `<=`, a doubled blank or a trailing comma in mid-list yields an empty code and so a double
      // blank in the result, which then fails to match.
      while (from <= token.size()) {
        size_t comma = token.find(',', from);
        if (comma == std::string_view::npos) comma = token.size();
        // One blank between codes and none at either end, the same form in which the declared list
        // is joined.
        if (!out.empty()) out += ' ';
        out += token.substr(from, comma - from);
        from = comma + 1;
      }
    }
  }
  return out;
}

// The type of every field in order. Offsets and sizes alone would let a
// SHORT pass for a DECIMAL(3,0), a DECIMAL(0,3) for a SHORT or a LONG for a
// STRING(4): all of the same size, each read and written differently.
TEST(Catalog, EveryFieldHasItsDocumentedType) {
  const std::map<std::string_view, std::string_view> types = {
      {"PLAYER.DAT", "L S20*2 S15*2 S1 S15 H D3.0 S1*2 L S15 S2 S15 S2 S5"},
      {"POSITION.DAT", "S15 S1"},
      {"TEAMS.DAT", "S15 S25 S1"},
      {"CARD.DAT", "L*2 H S1 L S15 S6*3 S4 S30 S1 L S15 S10 D3.0"},
      {"STATS.DAT", "L*2 S15 H*11 D3.2 H*2 B D0.3*2"},
      {"INVENTR.DAT", "L*3 S5 S4 S6 S10 L"},
      {"AUTOGRPS.DAT", "L*4 S10 S30 S40 S1 L S20 S30*2 S15 S2 L D5.2*2 S1 L S40 S10 S20 L S5"},
      {"MEMORBIL.DAT",
       "S10 L S30 S1 S40 S10 S1 L S20 S30*2 S15 S2 L D7.2*2 S1*3 D7.2*2 L S20 L S30*2 S15 S2 L "
       "D11.0 D7.2"},
      {"PRGUIDES.DAT",
       "S15 D3.0 L S1 D5.2*2 S20 L S30 S20 S15 S2 L D11.0 S10 S4 L*2 D7.2 S30*2 S15 S2 L D11.0 L"},
      {"STINF.DAT", "S6 D3.0 S1 D3.0 D7.2*2 S1 S10 S1 L S30 S4 L D7.2 S30*2 S15 S2 L D11.0"},
      {"MVALUE.DAT", "L*6 D7.2*2 S30 L S30*2 D7.2 S20 L S5 D5.2*3"},
      {"PERVAL.DAT", "L*3 S30*3 S20 L S5"},
      {"CARDSOLD.DAT", "S15*3 S1 L*2 S5 S4 S6 L*5 D7.2*4 L*2 S30 S25 S15 S2 L D11.0 D5.2*6"},
      {"VALHIST.DAT", "L*4 D7.2 S1 S30 L"},
      {"WANT.DAT", "L S1 L*2 S6 H D7.2 S4 S6 D3.1 S40 L"},
      {"ABREV.DAT", "S6 S20"},
      {"CONDIT.DAT", "S4 S20 D3.2"},
      {"DEFECTS.DAT", "S6 S25"},
      {"ROOKIE.DAT", "S4 S25"},
      {"STATES.DAT", "S2 S25"},
      {"STRLOC.DAT", "S10 S30"},
      {"SUBSET.DAT", "S6 S25"},
      {"COMPSET.DAT", "S6 S25"},
      {"VU3CNFG.DAT", "S1 S20,S4*4"},
      {"VU3PORT.DAT", "S4"},
      // ID, the code texts (a label before each user pair), the group, then
      // a length byte and the control bytes of each of the 35 features.
      {"VU3PNTR.DAT", "S20 S80*2 S40*25 S10,S40,S40*4 G445 B,S40*2 B,S10*33"},
      {"VU3TOKN.DAT", "S2*35"},
      {"YRSTATS.DAT", "S20*2 S15 S1 L S15 H*11 D3.2 H*2 B D0.3*2"},
      {"UPTEAMS.DAT", "S15 S25 S1"},
      {"GRADERS.DAT", "S4 S30 S120 S1 S40 S30 D2.0 S160"},
      {"GRADED.DAT", "L S4 D2.1 S10 S4 D2.1*4 D2.0 S12 L D5.2 L*3"},
      {"PHOTOS.DAT", "L*4 S1 S60 L*3 S64 H*2 L H*2 L*2"},
      {"PHOTOJPG.DAT", "L*4 S1 H S48000"},
      {"SALEKIND.DAT", "L*3 S30 S6"},
  };
  ASSERT_EQ(types.size(), kAllFiles.size());
  for (const FileDecl* decl : kAllFiles) {
    SCOPED_TRACE(std::string(decl->file_name));
    auto it = types.find(decl->file_name);
    ASSERT_NE(it, types.end());
    std::string declared;
    // Joins the codes in declaration order, so two fields that changed places fail here if their
    // types differ.
    for (const FieldDecl& f : decl->fields) declared += (declared.empty() ? "" : " ") + TypeCode(f);
    EXPECT_EQ(declared, ExpandTypes(it->second));
  }
}

// Pins the order of the start-up check through the labels, then checks that the list covers the
// whole collection.
TEST(Catalog, StartupCheckOrderAndLabels) {
  const char* expected[] = {
      "CARD: ",    "STATS: ",   "TEAMS: ",    "CONDIT: ", "ABREV: ",    "STATES: ",   "ROOKIE: ",
      "DEFECTS: ", "COMPSET: ", "POSITION: ", "PLAYER: ", "PRGUIDES: ", "MEMORBIL: ", "STRLOC: ",
      "STINF: ",   "INVENTR: ", "SUBSET: ",   "MVALUE: ", "PERVAL: ",   "AUTOGRPS: ", "CARDSOLD: ",
      "VALHIST: ", "WANT: ", "GRADERS: ", "GRADED: ", "PHOTOS: ", "PHOTOJPG: ", "SALEKIND: "};
  // The loop reads both arrays with one index, so unequal lengths must stop the test before it
  // runs.
  ASSERT_EQ(std::size(expected), kStartupFiles.size());
  for (size_t n = 0; n < kStartupFiles.size(); ++n)
    EXPECT_EQ(kStartupFiles[n]->label, expected[n]) << n;
  // These are the collection files: every declared file but the printer
  // and diskette files, so a file declared and left out of the check fails.
  const std::set<std::string_view> others = {"VU3CNFG.DAT", "VU3PORT.DAT", "VU3PNTR.DAT",
                                             "VU3TOKN.DAT", "YRSTATS.DAT", "UPTEAMS.DAT"};
  for (const FileDecl* decl : kAllFiles) {
    // Compares addresses, which works at run time because each inline declaration is a single
    // object in the whole program.
    const bool checked =
        std::find(kStartupFiles.begin(), kStartupFiles.end(), decl) != kStartupFiles.end();
    // Exactly one of the two must hold: a file is either checked at start or listed in `others`.
    // Being in both fails just as being in neither does.
    EXPECT_NE(checked, others.contains(decl->file_name)) << decl->file_name;
  }
}

// The lookup is an exact comparison: the extension is required and case matters, and a name that
// does not match gives nullptr.
TEST(Catalog, FindsDeclarationsByFileName) {
  EXPECT_EQ(FindFileDecl("PLAYER.DAT"), &kPlayerDecl);
  EXPECT_EQ(FindFileDecl("VU3TOKN.DAT"), &kVu3toknDecl);
  EXPECT_EQ(FindFileDecl("PLAYER"), nullptr);
  EXPECT_EQ(FindFileDecl("player.dat"), nullptr);
}

// The key constants name the right key of the right file (each is built from
// a declaration and a key table given separately).
TEST(Catalog, KeyRefsNameTheirKeys) {
  struct {
    KeyRef ref;
    const FileDecl* file;
    std::string_view name;
  } cases[] = {
      {PLA::PLA_KEY, &kPlayerDecl, "PLA_KEY"},      {PLA::PLA_NAME, &kPlayerDecl, "PLA_NAME"},
      {POS::POS_KEY, &kPositionDecl, "POS_KEY"},    {TEA::TEAM_KEY, &kTeamsDecl, "TEAM_KEY"},
      {CAR::PRTIND, &kCardDecl, "PRTIND"},          {CAR::YRNAME, &kCardDecl, "YRNAME"},
      {STA::STA_UNIQUE, &kStatsDecl, "STA_UNIQUE"}, {STA::N2, &kStatsDecl, "N2"},
      {INV::INV_KEY2, &kInventrDecl, "INV_KEY2"},   {AUT::AUTO_CV, &kAutogrpsDecl, "AUTO_CV"},
      {MRB::MRB_KEY, &kMemorbilDecl, "MRB_KEY"},    {PRG::CON_KEY, &kPrguidesDecl, "CON_KEY"},
      {STI::SET_KEY, &kStinfDecl, "SET_KEY"},       {MVA::MVAL_KEY6, &kMvalueDecl, "MVAL_KEY6"},
      {PER::PER_KEY5, &kPervalDecl, "PER_KEY5"},    {CDS::SALE_IDX, &kCardsoldDecl, "SALE_IDX"},
      {ABR::ABR_KEY, &kAbrevDecl, "ABR_KEY"},       {CON::CON_KEY, &kConditDecl, "CON_KEY"},
      {DEF::DEF_KEY, &kDefectsDecl, "DEF_KEY"},     {ROO::RO_KEY, &kRookieDecl, "RO_KEY"},
      {ST::ST_KEY, &kStatesDecl, "ST_KEY"},         {STR::STR_KEY, &kStrlocDecl, "STR_KEY"},
      {SUB::SUB_KEY, &kSubsetDecl, "SUB_KEY"},      {COM::COM_KEY, &kCompsetDecl, "COM_KEY"},
      {POR::PORT_KEY, &kVu3portDecl, "PORT_KEY"},   {PRN::PNTR_KEY, &kVu3pntrDecl, "PNTR_KEY"},
      {YST::PITCH_KEY, &kYrstatsDecl, "PITCH_KEY"}, {UPT::TEAM_KEY, &kUpteamsDecl, "TEAM_KEY"},
      {VAL::VAL_COPY, &kValhistDecl, "VAL_COPY"},   {VAL::VAL_NAME, &kValhistDecl, "VAL_NAME"},
      {WAN::WANT_NAME, &kWantDecl, "WANT_NAME"},   {WAN::WANT_CARD, &kWantDecl, "WANT_CARD"},
      {GRS::GRS_KEY, &kGradersDecl, "GRS_KEY"},     {GRD::GRD_CERT, &kGradedDecl, "GRD_CERT"},
      {PHO::PHO_SIDE, &kPhotosDecl, "PHO_SIDE"},    {PHJ::PHJ_COPY, &kPhotojpgDecl, "PHJ_COPY"},
      {SKD::SKD_SALE, &kSalekindDecl, "SKD_SALE"},
  };
  for (const auto& c : cases) {
    // File and name are both needed, because a key name alone can be ambiguous: CON_KEY exists in
    // PRGUIDES.DAT and CONDIT.DAT, and TEAM_KEY in TEAMS.DAT and UPTEAMS.DAT.
    EXPECT_EQ(c.ref.file, c.file) << c.name;
    EXPECT_EQ(c.ref.decl().name, c.name);
  }
}

// Runs the lambda once for each record type, from left to right by the comma fold, and gathers the
// addresses of their declarations. A second struct on the same declaration fails at the insertion,
// a declaration without a struct at the final comparison.
template <class... Rec>
void ExpectBound() {
  std::set<const FileDecl*> bound;
  (
      [&] {
        const FileDecl& decl = Rec::decl();
        EXPECT_EQ(sizeof(Rec), decl.record_size) << decl.file_name;
        EXPECT_TRUE(bound.insert(&decl).second) << decl.file_name << " bound twice";
      }(),
      ...);
  // Both sets hold addresses, so a record type whose declaration is absent from kAllFiles fails
  // here too.
  EXPECT_EQ(bound, std::set<const FileDecl*>(kAllFiles.begin(), kAllFiles.end()));
}

// Every declaration has exactly one record struct, of its record size.
TEST(Catalog, EveryRecordTypeIsBoundToItsDeclaration) {
  // A newly declared file needs its record type added to this list, or the final comparison fails.
  ExpectBound<PlayerRecord, PositionRecord, TeamsRecord, CardRecord, StatsRecord, InventrRecord,
              AutogrpsRecord, MemorbilRecord, PrguidesRecord, StinfRecord, MvalueRecord,
              PervalRecord, CardsoldRecord, AbrevRecord, ConditRecord, DefectsRecord, RookieRecord,
              StatesRecord, StrlocRecord, SubsetRecord, CompsetRecord, Vu3cnfgRecord, Vu3portRecord,
              Vu3pntrRecord, Vu3toknRecord, YrstatsRecord, UpteamsRecord, ValhistRecord,
              WantRecord, GradersRecord, GradedRecord, PhotosRecord, PhotojpgRecord, SalekindRecord>();
}

TEST(Catalog, FileOfARecordTypeTakesItsDeclaration) {
  // The directory is not expected to exist: only the declaration and the size of the record buffer
  // are looked at.
  DataDir dir("/nonexistent");
  File<PlayerRecord> pla(dir);
  File<Vu3pntrRecord> prn(dir);
  EXPECT_EQ(&pla.decl(), &kPlayerDecl);
  EXPECT_EQ(&prn.decl(), &kVu3pntrDecl);
  EXPECT_EQ(pla.record().size(), sizeof(PlayerRecord));
}

// PlayerRecord has 139 bytes and CARD.DAT records have 114, so the constructor must end the
// program with this message. The statement runs in a child process, and googletest runs suites
// whose names end in DeathTest before the others.
TEST(CatalogDeathTest, RecordTypeOfAnotherSizeIsRefused) {
  DataDir dir("/nonexistent");
  EXPECT_DEATH({ File<PlayerRecord> wrong(kCardDecl, dir); }, "CARD.DAT: record type of 139 bytes");
}

// A record written through its struct has its bytes where the declaration
// says the fields are.
TEST(Catalog, StructMembersSitWhereTheDeclarationSays) {
  StatsRecord sta{};
  sta.SP4 = 2;
  sta.SN2.bytes = {0x04, 0x56};
  // Any object may be inspected through unsigned char, so this reads the raw bytes as they lie in
  // the record.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&sta);
  EXPECT_EQ(bytes[kStatsDecl.field("SP4")->offset], 2);
  // SN2 starts at 55, so its second byte is byte 56, the last of the 57-byte record.
  EXPECT_EQ(bytes[kStatsDecl.field("SN2")->offset + 1], 0x56);

  Vu3pntrRecord prn{};
  prn.HEX_GRP.USR4_ENDL = 3;
  const auto* p = reinterpret_cast<const unsigned char*>(&prn);
  const FieldDecl* last_length = kVu3pntrDecl.field("USR4_ENDL");
  ASSERT_NE(last_length, nullptr);
  // The last feature ends the record with a length byte and 10 control bytes: 1985 - 11 = 1974.
  EXPECT_EQ(last_length->offset, 1974);
  EXPECT_EQ(p[1974], 3);
  const FieldDecl* group = kVu3pntrDecl.field("HEX_GRP");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->type, FieldType::kGroup);
  EXPECT_EQ(group->offset, 1540);
  // Two features with 1 + 40 bytes and 33 with 1 + 10 give 82 + 363 = 445, and 1540 + 445 is the
  // record size 1985.
  EXPECT_EQ(group->size, 445);
}

// The feature names lead to the three fields of each feature, with the
// documented sizes.
TEST(Catalog, PrinterFeaturesHaveTextLengthAndBytes) {
  for (size_t n = 0; n < std::size(kPrinterFeatures); ++n) {
    const std::string name(kPrinterFeatures[n]);
    SCOPED_TRACE(name);
    const FieldDecl* text = kVu3pntrDecl.field(name);
    const FieldDecl* length = kVu3pntrDecl.field(name + "L");
    const FieldDecl* control = kVu3pntrDecl.field(name + "X");
    // A feature name without its "L" or "X" field stops the test here, before the pointers are
    // used.
    ASSERT_TRUE(text && length && control);
    // The first two features are the large ones, with 80 characters of text and 40 control bytes
    // against 40 and 10 for the rest, so the order of kPrinterFeatures matters here.
    EXPECT_EQ(text->size, n < 2 ? 80 : 40);
    EXPECT_EQ(length->type, FieldType::kByte);
    // The control bytes follow their length byte directly.
    EXPECT_EQ(control->offset, length->offset + 1);
    EXPECT_EQ(control->size, n < 2 ? 40 : 10);
  }
  // The first label follows the ID and the 27 plain code texts: 20 + 2*80 + 25*40 = 1180. Each
  // label and its pair of texts take 10 + 40 + 40 = 90 bytes, so the fourth label is at 1180 +
  // 3*90 = 1450.
  EXPECT_EQ(kVu3pntrDecl.field("USR1_LBL")->offset, 1180);
  EXPECT_EQ(kVu3pntrDecl.field("USR4_LBL")->offset, 1450);
  EXPECT_EQ(kVu3pntrDecl.field("USR1_BEG")->offset, 1190);
}

}  // namespace
}  // namespace dk
