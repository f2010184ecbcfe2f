// The printer files of the reports program: VU3CNFG.DAT (the four printer
// slots), VU3PORT.DAT (output ports), VU3PNTR.DAT (printer descriptions with
// their control strings) and VU3TOKN.DAT (the control tokens of the report
// layouts). VU3CNFG.DAT and VU3TOKN.DAT have no key and hold record 1 only.
#pragma once

#include <array>
#include <iterator>
#include <string_view>

#include "data/record_decl.h"

namespace dk {

// ---- VU3CNFG.DAT ---------------------------------------------------------------
// One record, record 1: the four printer slots A to D and the slot used last.

struct Vu3cnfgRecord {
  // The type is a single free character, so the range "A" to "D" is a rule for whoever stores it;
  // the struct does not enforce it. The letter stands for a pair of fields below: "C" means PNTRC
  // with PORTC.
  String<1> LASTPNTR;  // letter of the slot used last, "A" to "D"
  // As wide as Vu3pntrRecord::ID, the field it refers to, so a full printer name fits. Change the
  // two widths together, or long names stop matching.
  String<20> PNTRA;    // slot A: printer name (a PRN:ID)
  // As wide as Vu3portRecord::NAME, for the same reason.
  String<4> PORTA;     // slot A: port (a POR:NAME)
  // From here the slot layout repeats every 24 bytes, 20 for the name and 4 for the port. Slot k,
  // counted from 0, starts at 1 + 24 * k, so slot C (k = 2) starts at 49 and its port at 69.
  String<20> PNTRB;    // slot B: printer name (a PRN:ID)
  String<4> PORTB;     // slot B: port (a POR:NAME)
  String<20> PNTRC;    // slot C: printer name (a PRN:ID)
  String<4> PORTC;     // slot C: port (a POR:NAME)
  String<20> PNTRD;    // slot D: printer name (a PRN:ID)
  String<4> PORTD;     // slot D: port (a POR:NAME)

  // Declared here but defined after the tables: they take offsetof and the member types of this
  // struct, which must be complete by then.
  static constexpr const FileDecl& decl();
};
// One letter and four slots of 24 bytes make 1 + 96 = 97. The size proves that there is no
// padding, which would shift the later fields away from their places in a stored record.
static_assert(sizeof(Vu3cnfgRecord) == 97);
static_assert(offsetof(Vu3cnfgRecord, LASTPNTR) == 0);
// The size alone would not notice two fields of equal width changing places, for example PNTRA and
// PNTRB, so each offset is pinned as well.
static_assert(offsetof(Vu3cnfgRecord, PNTRA) == 1);
static_assert(offsetof(Vu3cnfgRecord, PORTA) == 21);
static_assert(offsetof(Vu3cnfgRecord, PNTRB) == 25);
static_assert(offsetof(Vu3cnfgRecord, PORTB) == 45);
static_assert(offsetof(Vu3cnfgRecord, PNTRC) == 49);
static_assert(offsetof(Vu3cnfgRecord, PORTC) == 69);
static_assert(offsetof(Vu3cnfgRecord, PNTRD) == 73);
static_assert(offsetof(Vu3cnfgRecord, PORTD) == 93);

// Name, offset and size come from the member itself, but the list is kept by hand. A member left
// out here still occupies its bytes, yet FindField and RecordText cannot see it. RecordText prints
// the fields in this order.
inline constexpr FieldDecl kVu3cnfgFields[] = {
    DK_FIELD(Vu3cnfgRecord, LASTPNTR), DK_FIELD(Vu3cnfgRecord, PNTRA),
    DK_FIELD(Vu3cnfgRecord, PORTA),    DK_FIELD(Vu3cnfgRecord, PNTRB),
    DK_FIELD(Vu3cnfgRecord, PORTB),    DK_FIELD(Vu3cnfgRecord, PNTRC),
    DK_FIELD(Vu3cnfgRecord, PORTC),    DK_FIELD(Vu3cnfgRecord, PNTRD),
    DK_FIELD(Vu3cnfgRecord, PORTD),
};

// The record size is typed here a second time, so it must change together with the size assertion
// above. The key table is empty, and KeyText indexes that table without a check, so it must not be
// called with this declaration.
inline constexpr FileDecl kVu3cnfgDecl{
    .file_name = "VU3CNFG.DAT",
    .prefix = "CFG",
    .label = "VU3CNFG: ",
    .record_size = 97,
    .fields = kVu3cnfgFields,
    .keys = {},
    .memo = {},
};
// A constexpr function is implicitly inline, so this definition may be included by several source
// files. It returns a reference to the one constant object, valid for the whole run, and copies
// nothing.
constexpr const FileDecl& Vu3cnfgRecord::decl() { return kVu3cnfgDecl; }

// ---- VU3PORT.DAT ---------------------------------------------------------------
// One record per output port.

struct Vu3portRecord {
  // This field is the whole record and also the whole unique key, so a port has nothing stored
  // beyond its name and no two records may share one.
  String<4> NAME;  // "LPT1" and the like

  static constexpr const FileDecl& decl();
};
static_assert(sizeof(Vu3portRecord) == 4);
static_assert(offsetof(Vu3portRecord, NAME) == 0);

// The key table below refers to this entry by the text "NAME". Unlike a key name given to
// DK_KEY_REF, a component name is not checked by the compiler: FindField looks it up at run time,
// and KeyText leaves out a component that it cannot find.
inline constexpr FieldDecl kVu3portFields[] = {
    DK_FIELD(Vu3portRecord, NAME),
};

// clang-format off
inline constexpr KeyDecl kVu3portKeys[] = {
    {.name = "PORT_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"NAME"}, .length = 4},
};
// clang-format on

inline constexpr FileDecl kVu3portDecl{
    .file_name = "VU3PORT.DAT",
    .prefix = "POR",
    .label = "VU3PORT: ",
    .record_size = 4,
    .fields = kVu3portFields,
    .keys = kVu3portKeys,
    .memo = {},
};
constexpr const FileDecl& Vu3portRecord::decl() { return kVu3portDecl; }

namespace POR {
// Defines POR::PORT_KEY, a KeyRef with the address of the declaration and the position of the key
// in its table, here 0. The position is found by name while compiling, so a misspelled or removed
// key stops the build.
DK_KEY_REF(kVu3portDecl, kVu3portKeys, PORT_KEY);
}  // namespace POR

// ---- VU3PNTR.DAT ---------------------------------------------------------------
// One record per printer: the code text of each feature as the user typed
// it (normalized to three-digit values, one blank apart: "027 069"), then in
// HEX_GRP for each feature in code order its number of control bytes (name
// + L) and the bytes themselves (name + X).

// The control strings of a printer, feature by feature in code order.
struct Vu3pntrHexGroup {
  // The count is needed because a control string may hold any byte value, a blank or a zero
  // included, so its end cannot be told from the padding. The text "027 069" gives the count 2 and
  // the bytes 27 and 69 in SETUPX.
  Byte SETUPL;        // number of control bytes
  // Bytes past the count are not part of the control string. FieldText does not consult the count:
  // it shows the full width less trailing blanks, so the bytes 27 and 69 followed by blanks print
  // as \x1BE.
  String<40> SETUPX;  // the control bytes
  // SETUP and FINISHUP are the two wide pairs, 1 + 40 = 41 bytes each, so the narrow pairs begin
  // 82 bytes into the group.
  Byte FINISHUPL;
  String<40> FINISHUPX;
  // From here each pair takes 1 + 10 = 11 bytes. The pair of code n, for n from 3 to 35, starts at
  // 82 + 11 * (n - 3) within the group: ELITE, code 4, starts at 93, which is 1633 in the record.
  Byte PICAL;
  // Ten bytes match the text field PICA: ten normalized codes take 10 * 3 digits and 9 blanks, 39
  // of its 40 characters. An eleventh code would fit in neither field.
  String<10> PICAX;
  Byte ELITEL;
  String<10> ELITEX;
  // A feature that is switched on and off has two codes in a row, the BEG one first. Here they are
  // 5 and 6, each with its own count, since the two strings may differ in length.
  Byte COND_BEGL;
  String<10> COND_BEGX;
  Byte COND_ENDL;
  String<10> COND_ENDX;
  Byte DBW_BEGL;
  String<10> DBW_BEGX;
  Byte DBW_ENDL;
  String<10> DBW_ENDX;
  Byte SUPER_BEGL;
  String<10> SUPER_BEGX;
  Byte SUPER_ENDL;
  String<10> SUPER_ENDX;
  Byte SUB_BEGL;
  String<10> SUB_BEGX;
  Byte SUB_ENDL;
  String<10> SUB_ENDX;
  Byte ENH_BEGL;
  String<10> ENH_BEGX;
  Byte ENH_ENDL;
  String<10> ENH_ENDX;
  Byte EMP_BEGL;
  String<10> EMP_BEGX;
  Byte EMP_ENDL;
  String<10> EMP_ENDX;
  Byte ITA_BEGL;
  String<10> ITA_BEGX;
  Byte ITA_ENDL;
  String<10> ITA_ENDX;
  // UTL, NLQ and HSD, codes 19 to 21, are single strings with no END partner, so the BEG and END
  // alternation pauses here and the code numbers cannot be worked out from pairs alone.
  Byte UTLL;
  String<10> UTLX;
  Byte NLQL;
  String<10> NLQX;
  Byte HSDL;
  String<10> HSDX;
  Byte UND_BEGL;
  String<10> UND_BEGX;
  Byte UND_ENDL;
  String<10> UND_ENDX;
  // CHR1 to CHR4 are again single strings, codes 24 to 27.
  Byte CHR1L;
  String<10> CHR1X;
  Byte CHR2L;
  String<10> CHR2X;
  Byte CHR3L;
  String<10> CHR3X;
  Byte CHR4L;
  String<10> CHR4X;
  // The user pairs take codes 28 to 35. Their labels are absent from this group because a label is
  // plain text with no control string and no code.
  Byte USR1_BEGL;
  String<10> USR1_BEGX;
  Byte USR1_ENDL;
  String<10> USR1_ENDX;
  Byte USR2_BEGL;
  String<10> USR2_BEGX;
  Byte USR2_ENDL;
  String<10> USR2_ENDX;
  Byte USR3_BEGL;
  String<10> USR3_BEGX;
  Byte USR3_ENDL;
  String<10> USR3_ENDX;
  Byte USR4_BEGL;
  String<10> USR4_BEGX;
  // The last pair, code 35, starts at 82 + 11 * 32 = 434 and ends the group at 445 bytes.
  Byte USR4_ENDL;
  String<10> USR4_ENDX;
};

// Each feature is held twice, as readable text here and as ready bytes in HEX_GRP. Nothing in the
// struct ties the two together, so code that changes a text field must also refresh the matching L
// and X members, or the record contradicts itself.
struct Vu3pntrRecord {
  // The only component of PNTR_KEY, which is unique, so two printers cannot have the same name.
  // The printer slots of Vu3cnfgRecord refer to a printer by this text, so renaming one leaves
  // those slots with the old name.
  String<20> ID;     // the printer's name
  // Normalized text of n codes takes 4 * n - 1 characters, so 80 characters hold at most 20 codes
  // (79 characters). SETUPX is wider than that, with room for 40 bytes.
  String<80> SETUP;  // code text as typed, stored normalized
  String<80> FINISHUP;
  // From PICA to CHR4 the text fields are 40 characters each and follow code order, so code n, for
  // n from 3 to 27, starts at 180 + 40 * (n - 3). CHR4, code 27, starts at 1140.
  String<40> PICA;
  String<40> ELITE;
  String<40> COND_BEG;
  String<40> COND_END;
  String<40> DBW_BEG;
  String<40> DBW_END;
  String<40> SUPER_BEG;
  String<40> SUPER_END;
  String<40> SUB_BEG;
  String<40> SUB_END;
  String<40> ENH_BEG;
  String<40> ENH_END;
  String<40> EMP_BEG;
  String<40> EMP_END;
  String<40> ITA_BEG;
  String<40> ITA_END;
  String<40> UTL;
  String<40> NLQ;
  String<40> HSD;
  String<40> UND_BEG;
  String<40> UND_END;
  String<40> CHR1;
  String<40> CHR2;
  String<40> CHR3;
  String<40> CHR4;
  // The labels break the regular step of the text fields: each user pair is 10 + 40 + 40 = 90
  // bytes. A loop over the features should therefore find text fields by name and not by a fixed
  // stride.
  String<10> USR1_LBL;  // label of user pair 1
  String<40> USR1_BEG;
  String<40> USR1_END;
  String<10> USR2_LBL;  // label of user pair 2
  String<40> USR2_BEG;
  String<40> USR2_END;
  String<10> USR3_LBL;  // label of user pair 3
  String<40> USR3_BEG;
  String<40> USR3_END;
  String<10> USR4_LBL;  // label of user pair 4
  String<40> USR4_BEG;
  String<40> USR4_END;
  // Held as a nested struct, so its members are reached as HEX_GRP.SETUPL and so on, while the
  // field table lists them under their bare names.
  Vu3pntrHexGroup HEX_GRP;

  static constexpr const FileDecl& decl();
};
// The text part is 20 + 2 * 80 + 25 * 40 + 4 * 90 = 1540 bytes, and the group adds 445, which
// gives 1985.
static_assert(sizeof(Vu3pntrRecord) == 1985);
static_assert(offsetof(Vu3pntrRecord, ID) == 0);
static_assert(offsetof(Vu3pntrRecord, SETUP) == 20);
static_assert(offsetof(Vu3pntrRecord, FINISHUP) == 100);
// Start of the run of 40-byte steps that lasts up to USR1_LBL at 1180.
static_assert(offsetof(Vu3pntrRecord, PICA) == 180);
static_assert(offsetof(Vu3pntrRecord, ELITE) == 220);
static_assert(offsetof(Vu3pntrRecord, COND_BEG) == 260);
static_assert(offsetof(Vu3pntrRecord, COND_END) == 300);
static_assert(offsetof(Vu3pntrRecord, DBW_BEG) == 340);
static_assert(offsetof(Vu3pntrRecord, DBW_END) == 380);
static_assert(offsetof(Vu3pntrRecord, SUPER_BEG) == 420);
static_assert(offsetof(Vu3pntrRecord, SUPER_END) == 460);
static_assert(offsetof(Vu3pntrRecord, SUB_BEG) == 500);
static_assert(offsetof(Vu3pntrRecord, SUB_END) == 540);
static_assert(offsetof(Vu3pntrRecord, ENH_BEG) == 580);
static_assert(offsetof(Vu3pntrRecord, ENH_END) == 620);
static_assert(offsetof(Vu3pntrRecord, EMP_BEG) == 660);
static_assert(offsetof(Vu3pntrRecord, EMP_END) == 700);
static_assert(offsetof(Vu3pntrRecord, ITA_BEG) == 740);
static_assert(offsetof(Vu3pntrRecord, ITA_END) == 780);
static_assert(offsetof(Vu3pntrRecord, UTL) == 820);
static_assert(offsetof(Vu3pntrRecord, NLQ) == 860);
static_assert(offsetof(Vu3pntrRecord, HSD) == 900);
static_assert(offsetof(Vu3pntrRecord, UND_BEG) == 940);
static_assert(offsetof(Vu3pntrRecord, UND_END) == 980);
static_assert(offsetof(Vu3pntrRecord, CHR1) == 1020);
static_assert(offsetof(Vu3pntrRecord, CHR2) == 1060);
static_assert(offsetof(Vu3pntrRecord, CHR3) == 1100);
static_assert(offsetof(Vu3pntrRecord, CHR4) == 1140);
// The user pairs start here and repeat every 90 bytes: 1180, 1270, 1360 and 1450.
static_assert(offsetof(Vu3pntrRecord, USR1_LBL) == 1180);
static_assert(offsetof(Vu3pntrRecord, USR1_BEG) == 1190);
static_assert(offsetof(Vu3pntrRecord, USR1_END) == 1230);
static_assert(offsetof(Vu3pntrRecord, USR2_LBL) == 1270);
static_assert(offsetof(Vu3pntrRecord, USR2_BEG) == 1280);
static_assert(offsetof(Vu3pntrRecord, USR2_END) == 1320);
static_assert(offsetof(Vu3pntrRecord, USR3_LBL) == 1360);
static_assert(offsetof(Vu3pntrRecord, USR3_BEG) == 1370);
static_assert(offsetof(Vu3pntrRecord, USR3_END) == 1410);
static_assert(offsetof(Vu3pntrRecord, USR4_LBL) == 1450);
static_assert(offsetof(Vu3pntrRecord, USR4_BEG) == 1460);
static_assert(offsetof(Vu3pntrRecord, USR4_END) == 1500);
// The group begins right after USR4_END, at 1500 + 40.
static_assert(offsetof(Vu3pntrRecord, HEX_GRP) == 1540);
// Two pairs of 41 bytes and 33 pairs of 11 bytes: 82 + 363 = 445.
static_assert(sizeof(Vu3pntrHexGroup) == 445);
// These offsets count from the start of the whole record, not of the group, because DK_GROUP_FIELD
// and DK_GROUP_BYTES record them that way. FieldText can thus read a group member exactly like a
// top-level field.
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SETUPL) == 1540);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SETUPX) == 1541);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.FINISHUPL) == 1581);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.FINISHUPX) == 1582);
// The step drops from 41 to 11 bytes here, and each X member lies one byte after its L member.
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.PICAL) == 1622);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.PICAX) == 1623);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ELITEL) == 1633);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ELITEX) == 1634);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.COND_BEGL) == 1644);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.COND_BEGX) == 1645);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.COND_ENDL) == 1655);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.COND_ENDX) == 1656);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.DBW_BEGL) == 1666);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.DBW_BEGX) == 1667);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.DBW_ENDL) == 1677);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.DBW_ENDX) == 1678);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SUPER_BEGL) == 1688);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SUPER_BEGX) == 1689);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SUPER_ENDL) == 1699);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SUPER_ENDX) == 1700);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SUB_BEGL) == 1710);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SUB_BEGX) == 1711);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SUB_ENDL) == 1721);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.SUB_ENDX) == 1722);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ENH_BEGL) == 1732);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ENH_BEGX) == 1733);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ENH_ENDL) == 1743);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ENH_ENDX) == 1744);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.EMP_BEGL) == 1754);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.EMP_BEGX) == 1755);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.EMP_ENDL) == 1765);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.EMP_ENDX) == 1766);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ITA_BEGL) == 1776);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ITA_BEGX) == 1777);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ITA_ENDL) == 1787);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.ITA_ENDX) == 1788);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.UTLL) == 1798);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.UTLX) == 1799);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.NLQL) == 1809);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.NLQX) == 1810);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.HSDL) == 1820);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.HSDX) == 1821);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.UND_BEGL) == 1831);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.UND_BEGX) == 1832);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.UND_ENDL) == 1842);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.UND_ENDX) == 1843);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.CHR1L) == 1853);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.CHR1X) == 1854);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.CHR2L) == 1864);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.CHR2X) == 1865);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.CHR3L) == 1875);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.CHR3X) == 1876);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.CHR4L) == 1886);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.CHR4X) == 1887);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR1_BEGL) == 1897);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR1_BEGX) == 1898);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR1_ENDL) == 1908);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR1_ENDX) == 1909);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR2_BEGL) == 1919);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR2_BEGX) == 1920);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR2_ENDL) == 1930);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR2_ENDX) == 1931);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR3_BEGL) == 1941);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR3_BEGX) == 1942);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR3_ENDL) == 1952);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR3_ENDX) == 1953);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR4_BEGL) == 1963);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR4_BEGX) == 1964);
// The last pair: 1974 + 1 + 10 = 1985, the end of the record.
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR4_ENDL) == 1974);
static_assert(offsetof(Vu3pntrRecord, HEX_GRP.USR4_ENDX) == 1975);

// The group entry stands before its members and covers the same bytes. FieldText gives no text for
// a group, so RecordText shows the bytes once, through the members. Names are searched across the
// whole list and the first match wins, so a group member must not share its name with another
// field. The X members use DK_GROUP_BYTES, which marks them as bytes and not text; the L members
// are plain numbers.
inline constexpr FieldDecl kVu3pntrFields[] = {
    DK_FIELD(Vu3pntrRecord, ID),
    DK_FIELD(Vu3pntrRecord, SETUP),
    DK_FIELD(Vu3pntrRecord, FINISHUP),
    DK_FIELD(Vu3pntrRecord, PICA),
    DK_FIELD(Vu3pntrRecord, ELITE),
    DK_FIELD(Vu3pntrRecord, COND_BEG),
    DK_FIELD(Vu3pntrRecord, COND_END),
    DK_FIELD(Vu3pntrRecord, DBW_BEG),
    DK_FIELD(Vu3pntrRecord, DBW_END),
    DK_FIELD(Vu3pntrRecord, SUPER_BEG),
    DK_FIELD(Vu3pntrRecord, SUPER_END),
    DK_FIELD(Vu3pntrRecord, SUB_BEG),
    DK_FIELD(Vu3pntrRecord, SUB_END),
    DK_FIELD(Vu3pntrRecord, ENH_BEG),
    DK_FIELD(Vu3pntrRecord, ENH_END),
    DK_FIELD(Vu3pntrRecord, EMP_BEG),
    DK_FIELD(Vu3pntrRecord, EMP_END),
    DK_FIELD(Vu3pntrRecord, ITA_BEG),
    DK_FIELD(Vu3pntrRecord, ITA_END),
    DK_FIELD(Vu3pntrRecord, UTL),
    DK_FIELD(Vu3pntrRecord, NLQ),
    DK_FIELD(Vu3pntrRecord, HSD),
    DK_FIELD(Vu3pntrRecord, UND_BEG),
    DK_FIELD(Vu3pntrRecord, UND_END),
    DK_FIELD(Vu3pntrRecord, CHR1),
    DK_FIELD(Vu3pntrRecord, CHR2),
    DK_FIELD(Vu3pntrRecord, CHR3),
    DK_FIELD(Vu3pntrRecord, CHR4),
    DK_FIELD(Vu3pntrRecord, USR1_LBL),
    DK_FIELD(Vu3pntrRecord, USR1_BEG),
    DK_FIELD(Vu3pntrRecord, USR1_END),
    DK_FIELD(Vu3pntrRecord, USR2_LBL),
    DK_FIELD(Vu3pntrRecord, USR2_BEG),
    DK_FIELD(Vu3pntrRecord, USR2_END),
    DK_FIELD(Vu3pntrRecord, USR3_LBL),
    DK_FIELD(Vu3pntrRecord, USR3_BEG),
    DK_FIELD(Vu3pntrRecord, USR3_END),
    DK_FIELD(Vu3pntrRecord, USR4_LBL),
    DK_FIELD(Vu3pntrRecord, USR4_BEG),
    DK_FIELD(Vu3pntrRecord, USR4_END),
    DK_GROUP(Vu3pntrRecord, HEX_GRP),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, SETUPL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, SETUPX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, FINISHUPL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, FINISHUPX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, PICAL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, PICAX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, ELITEL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, ELITEX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, COND_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, COND_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, COND_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, COND_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, DBW_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, DBW_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, DBW_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, DBW_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, SUPER_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, SUPER_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, SUPER_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, SUPER_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, SUB_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, SUB_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, SUB_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, SUB_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, ENH_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, ENH_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, ENH_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, ENH_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, EMP_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, EMP_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, EMP_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, EMP_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, ITA_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, ITA_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, ITA_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, ITA_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, UTLL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, UTLX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, NLQL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, NLQX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, HSDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, HSDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, UND_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, UND_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, UND_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, UND_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, CHR1L),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, CHR1X),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, CHR2L),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, CHR2X),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, CHR3L),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, CHR3X),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, CHR4L),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, CHR4X),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, USR1_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, USR1_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, USR1_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, USR1_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, USR2_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, USR2_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, USR2_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, USR2_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, USR3_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, USR3_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, USR3_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, USR3_ENDX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, USR4_BEGL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, USR4_BEGX),
    DK_GROUP_FIELD(Vu3pntrRecord, HEX_GRP, USR4_ENDL),
    DK_GROUP_BYTES(Vu3pntrRecord, HEX_GRP, USR4_ENDX),
};

// clang-format off
inline constexpr KeyDecl kVu3pntrKeys[] = {
    {.name = "PNTR_KEY", .kind = KeyKind::kKey, .unique = true,
     .components = {"ID"}, .length = 20},
};
// clang-format on

inline constexpr FileDecl kVu3pntrDecl{
    .file_name = "VU3PNTR.DAT",
    .prefix = "PRN",
    .label = "VU3PNTR: ",
    .record_size = 1985,
    .fields = kVu3pntrFields,
    .keys = kVu3pntrKeys,
    .memo = {},
};
constexpr const FileDecl& Vu3pntrRecord::decl() { return kVu3pntrDecl; }

namespace PRN {
// Defines PRN::PNTR_KEY, resolved while compiling in the same way as POR::PORT_KEY.
DK_KEY_REF(kVu3pntrDecl, kVu3pntrKeys, PNTR_KEY);
}  // namespace PRN

// The feature names in code order (code 1 is SETUP): field NAME holds the
// code text, HEX_GRP.NAMEL and HEX_GRP.NAMEX the control string.
inline constexpr std::string_view kPrinterFeatures[] = {
    "SETUP",    "FINISHUP",  "PICA",      "ELITE",    "COND_BEG", "COND_END", "DBW_BEG",
    "DBW_END",  "SUPER_BEG", "SUPER_END", "SUB_BEG",  "SUB_END",  "ENH_BEG",  "ENH_END",
    "EMP_BEG",  "EMP_END",   "ITA_BEG",   "ITA_END",  "UTL",      "NLQ",      "HSD",
    "UND_BEG",  "UND_END",   "CHR1",      "CHR2",     "CHR3",     "CHR4",     "USR1_BEG",
    "USR1_END", "USR2_BEG",  "USR2_END",  "USR3_BEG", "USR3_END", "USR4_BEG", "USR4_END",
};
// Checks the number of names only, not their spelling or order. A new feature needs a text field,
// an L and X pair, a name here and a token in Vu3toknRecord; putting it anywhere but at the end
// renumbers the codes after it and so breaks their match with the stored tokens.
static_assert(std::size(kPrinterFeatures) == 35);

// ---- VU3TOKN.DAT ---------------------------------------------------------------
// One record, record 1, only read: token n (TOKEN[n - 1]) is the printer
// control token of feature code n, the byte 7 followed by the byte n. The
// fields have no names of their own; the declaration calls them TOKEN1 to
// TOKEN35.

struct Vu3toknRecord {
  // The index is one less than the feature code, as in kPrinterFeatures, so the same index serves
  // both arrays: index 2 is PICA, code 3, whose token is the bytes 7 and 3 at offset 4.
  std::array<String<2>, 35> TOKEN;

  static constexpr const FileDecl& decl();
};
// 35 tokens of 2 bytes. The number of tokens has to stay equal to the number of names in
// kPrinterFeatures; no assertion compares the two directly.
static_assert(sizeof(Vu3toknRecord) == 70);
static_assert(offsetof(Vu3toknRecord, TOKEN) == 0);

// DK_FIELD needs a named member and the array elements have none, so names and offsets are written
// by hand: token n lies at 2 * (n - 1), TOKEN35 at 68. No assertion checks these offsets.
// MakeBytes marks the entries as bytes because most codes are not printable. FieldText trims
// trailing blanks, so TOKEN32, the bytes 7 and 32, prints as \x07 alone.
inline constexpr FieldDecl kVu3toknFields[] = {
    MakeBytes<String<2>>("TOKEN1", 0),   MakeBytes<String<2>>("TOKEN2", 2),
    MakeBytes<String<2>>("TOKEN3", 4),   MakeBytes<String<2>>("TOKEN4", 6),
    MakeBytes<String<2>>("TOKEN5", 8),   MakeBytes<String<2>>("TOKEN6", 10),
    MakeBytes<String<2>>("TOKEN7", 12),  MakeBytes<String<2>>("TOKEN8", 14),
    MakeBytes<String<2>>("TOKEN9", 16),  MakeBytes<String<2>>("TOKEN10", 18),
    MakeBytes<String<2>>("TOKEN11", 20), MakeBytes<String<2>>("TOKEN12", 22),
    MakeBytes<String<2>>("TOKEN13", 24), MakeBytes<String<2>>("TOKEN14", 26),
    MakeBytes<String<2>>("TOKEN15", 28), MakeBytes<String<2>>("TOKEN16", 30),
    MakeBytes<String<2>>("TOKEN17", 32), MakeBytes<String<2>>("TOKEN18", 34),
    MakeBytes<String<2>>("TOKEN19", 36), MakeBytes<String<2>>("TOKEN20", 38),
    MakeBytes<String<2>>("TOKEN21", 40), MakeBytes<String<2>>("TOKEN22", 42),
    MakeBytes<String<2>>("TOKEN23", 44), MakeBytes<String<2>>("TOKEN24", 46),
    MakeBytes<String<2>>("TOKEN25", 48), MakeBytes<String<2>>("TOKEN26", 50),
    MakeBytes<String<2>>("TOKEN27", 52), MakeBytes<String<2>>("TOKEN28", 54),
    MakeBytes<String<2>>("TOKEN29", 56), MakeBytes<String<2>>("TOKEN30", 58),
    MakeBytes<String<2>>("TOKEN31", 60), MakeBytes<String<2>>("TOKEN32", 62),
    MakeBytes<String<2>>("TOKEN33", 64), MakeBytes<String<2>>("TOKEN34", 66),
    MakeBytes<String<2>>("TOKEN35", 68),
};

// No key here either, so KeyText does not apply; RecordText does, since it needs only the field
// table.
inline constexpr FileDecl kVu3toknDecl{
    .file_name = "VU3TOKN.DAT",
    .prefix = "TOK",
    .label = "VU3TOKN: ",
    .record_size = 70,
    .fields = kVu3toknFields,
    .keys = {},
    .memo = {},
};
constexpr const FileDecl& Vu3toknRecord::decl() { return kVu3toknDecl; }

}  // namespace dk
