// The screens of the statistics update program: the start-up line, the
// windows for missing files, the processing window and the completion lines.
#pragma once

#include "runtime/screen/screen_layout.h"

namespace dk::yearload {

// MakeAttr takes the foreground first and the background second. This pair dresses all four
// message windows below (missing files, already running, not loaded, no statistics), so a change
// here recolours them together.
inline constexpr Attr kWindowText = MakeAttr(15, 4);        // white on red
inline constexpr Attr kWindowFrame = MakeAttr(14, 4);       // yellow on red
inline constexpr Attr kRebuildColors = MakeAttr(0, 7);      // black on white
inline constexpr Attr kProcessingBase = MakeAttr(7, 0);     // light grey on black
inline constexpr Attr kProcessingBorder = MakeAttr(14, 0);  // yellow
inline constexpr Attr kProcessingText = MakeAttr(6, 0);     // brown

// The whole screen while the files are checked.
inline constexpr TextLayout kVerifyTexts[] = {
    {.row = 15, .text = "VERIFYING THAT THE STATISTICS INFORMATION EXISTS", .centered = true},
};
// Gives no size, position or base colour, so the defaults of ScreenLayout apply. The text gives
// only its row, since centring settles the column.
inline constexpr ScreenLayout kVerifyScreen{.help_id = "YEARLOAD1", .texts = kVerifyTexts};

// Row 25 while the keys of a file are rebuilt: display 1 names the file,
// centred.
inline constexpr int kRebuildDisplay = 1;
// One entry, which is display 1: display numbers count from 1, while the array counts from 0. The
// field is as wide as the screen, so text centred in it is also centred on the screen.
inline constexpr FieldLayout kRebuildValues[] = {
    {.kind = FieldKind::kText, .row = 1, .col = 1, .width = kScreenCols}};
// The block is one row high and sits on the last screen row. Positions inside a layout are
// relative to it, so row 1 of the field lands on screen row 25; the field must stay on row 1
// because the block has no other.
inline constexpr ScreenLayout kRebuildLine{.rows = 1,
                                           .cols = kScreenCols,
                                           .row = kScreenRows,
                                           .col = 1,
                                           .base = kRebuildColors,
                                           .help_id = "YEARLOAD1",
                                           .displays = kRebuildValues};

// A collection file is missing.
inline constexpr BoxLayout kMissingFilesFrame[] = {
    {.rows = 15, .cols = 36, .style = BoxStyle::kDouble, .attr = kWindowFrame}};
// Lines stand on every second row from 3, and the last is two rows above the bottom of the frame,
// so n lines need 2n + 3 rows: 6 lines give 15. The other three message windows follow the same
// rule, so a line added to one of them costs two rows, in both its frame and its ScreenLayout. The
// longest lines here have 27 characters and fill columns 6 to 32, inside the right border at
// column 36.
inline constexpr TextLayout kMissingFilesTexts[] = {
    {.row = 3, .col = 6, .text = "Required files were not"},
    {.row = 5, .col = 6, .text = "found in this subdirectory."},
    {.row = 7, .col = 6, .text = "Exit and run the Grandstand"},
    {.row = 9, .col = 6, .text = "Dugout Keeper"},
    {.row = 11, .col = 6, .text = "program first."},
    {.row = 13, .col = 9, .text = "PRESS ANY KEY TO EXIT", .attr = kWindowFrame},
};
// Rows and columns repeat those of the frame, so that the border runs along the window's edge;
// change both together. The position is left to the defaults of ScreenLayout.
inline constexpr ScreenLayout kMissingFilesWindow{.rows = 15,
                                                .cols = 36,
                                                .base = kWindowText,
                                                .help_id = "YEARLOAD1",
                                                .boxes = kMissingFilesFrame,
                                                .texts = kMissingFilesTexts};

// Another statistics update holds the collection's lock.
inline constexpr BoxLayout kAlreadyRunningFrame[] = {
    {.rows = 11, .cols = 46, .style = BoxStyle::kDouble, .attr = kWindowFrame}};
// The second line has 39 characters and fills columns 5 to 43, which is why this window is 46
// columns wide and not 36. The 21-character prompt starts at column 13, leaving 12 columns on its
// left and 13 on its right.
inline constexpr TextLayout kAlreadyRunningTexts[] = {
    {.row = 3, .col = 5, .text = "A STATISTICS UPDATE IS ALREADY RUNNING"},
    {.row = 5, .col = 5, .text = "on this collection. Let it finish, then"},
    {.row = 7, .col = 5, .text = "run this program again if need be."},
    {.row = 9, .col = 13, .text = "PRESS ANY KEY TO EXIT", .attr = kWindowFrame},
};
inline constexpr ScreenLayout kAlreadyRunningWindow{.rows = 11,
                                                  .cols = 46,
                                                  .base = kWindowText,
                                                  .help_id = "YEARLOAD1",
                                                  .boxes = kAlreadyRunningFrame,
                                                  .texts = kAlreadyRunningTexts};

// UPTEAMS.DAT is missing: the diskette was not installed.
inline constexpr BoxLayout kNotLoadedFrame[] = {
    {.rows = 19, .cols = 36, .style = BoxStyle::kDouble, .attr = kWindowFrame}};
// Eight lines, hence 2 * 8 + 3 = 19 rows. Only the prompt overrides the window's base colour,
// taking the yellow of the frame.
inline constexpr TextLayout kNotLoadedTexts[] = {
    {.row = 3, .col = 6, .text = "It appears that the"},
    {.row = 5, .col = 6, .text = "statistics of a season"},
    {.row = 7, .col = 6, .text = "have not been made yet."},
    {.row = 9, .col = 6, .text = "Exit out of this program,"},
    {.row = 11, .col = 6, .text = "make them with statdisk"},
    {.row = 13, .col = 6, .text = "(see statdisk --help) and"},
    {.row = 15, .col = 6, .text = "rerun this program."},
    {.row = 17, .col = 9, .text = "PRESS ANY KEY TO EXIT", .attr = kWindowFrame},
};
inline constexpr ScreenLayout kNotLoadedWindow{.rows = 19,
                                             .cols = 36,
                                             .base = kWindowText,
                                             .help_id = "YEARLOAD1",
                                             .boxes = kNotLoadedFrame,
                                             .texts = kNotLoadedTexts};

// YRSTATS.DAT is missing.
inline constexpr BoxLayout kNoStatisticsFrame[] = {
    {.rows = 17, .cols = 36, .style = BoxStyle::kDouble, .attr = kWindowFrame}};
// The prompt here has 25 characters, not 21, so it starts at column 6 instead of 9 to stay near
// the middle: it ends at column 30 of 36.
inline constexpr TextLayout kNoStatisticsTexts[] = {
    {.row = 3, .col = 6, .text = "There was no statistics"},
    {.row = 5, .col = 6, .text = "file found.  You need to"},
    {.row = 7, .col = 6, .text = "purchase the disk and"},
    {.row = 9, .col = 6, .text = "follow the installation"},
    {.row = 11, .col = 6, .text = "instructions before running"},
    {.row = 13, .col = 6, .text = "this option."},
    {.row = 15, .col = 6, .text = "PRESS ANY KEY TO CONTINUE", .attr = kWindowFrame},
};
inline constexpr ScreenLayout kNoStatisticsWindow{.rows = 17,
                                                .cols = 36,
                                                .base = kWindowText,
                                                .help_id = "YEARLOAD1",
                                                .boxes = kNoStatisticsFrame,
                                                .texts = kNoStatisticsTexts};

// The processing window; the year and the player's name (displays 1 and 2)
// are shown in it as the merge goes on.
inline constexpr int kYearRow = 8, kYearCol = 11, kYearWidth = 4;
// The name fills columns 11 to 40 of a 42-column window, leaving one blank before the border at
// column 42. A width above 31 would overwrite that border.
inline constexpr int kNameRow = 10, kNameCol = 11, kNameWidth = 30;
// These numbers are positions in kProcessingValues, counted from 1, so they must change if its
// entries are reordered.
inline constexpr int kYearDisplay = 1, kNameDisplay = 2;
inline constexpr BoxLayout kProcessingFrame[] = {
    {.rows = 12, .cols = 42, .style = BoxStyle::kDouble, .attr = kProcessingBorder}};
// The labels end just before the values: "YEAR: " fills columns 5 to 10 and "PLAYER: " columns 3
// to 10, both trailing blanks included, and both values start at column 11. The label rows 8 and
// 10 are written out here, so moving kYearRow or kNameRow means moving them too.
inline constexpr TextLayout kProcessingTexts[] = {
    {.row = 3, .col = 8, .text = "STATSITICS PROCESSING SCREEN", .attr = kProcessingText},
    {.row = 6, .col = 10, .text = "   CURRENTLY PROCESSING", .attr = kProcessingText},
    {.row = 8, .col = 5, .text = "YEAR: ", .attr = kProcessingText},
    {.row = 10, .col = 3, .text = "PLAYER: ", .attr = kProcessingText},
};
inline constexpr FieldLayout kProcessingValues[] = {
    {.kind = FieldKind::kText, .row = kYearRow, .col = kYearCol, .width = kYearWidth},
    {.kind = FieldKind::kText, .row = kNameRow, .col = kNameCol, .width = kNameWidth},
};
// This window and the completion lines share a help id that differs from the one used by the
// screens above.
inline constexpr ScreenLayout kProcessingWindow{.rows = 12,
                                              .cols = 42,
                                              .base = kProcessingBase,
                                              .help_id = "VELD100",
                                              .boxes = kProcessingFrame,
                                              .texts = kProcessingTexts,
                                              .displays = kProcessingValues};

// Rows 22 to 24 of the screen once the merge is done; row 1 (screen row
// 22) shows how many repeated diskette lines were skipped, centred in
// display 1.
inline constexpr TextLayout kCompleteTexts[] = {
    {.row = 2, .text = "UPDATING STATISTICS IS COMPLETE", .centered = true},
    {.row = 3, .text = " PRESS ANY KEY TO EXIT TO MENU", .centered = true},
};
// Display numbers start afresh in each layout, so this 1 does not clash with kYearDisplay or
// kRebuildDisplay; each is valid only with its own layout.
inline constexpr int kRepeatsDisplay = 1;
inline constexpr FieldLayout kCompleteValues[] = {
    {.kind = FieldKind::kText, .row = 1, .col = 1, .width = kScreenCols}};
// Three rows from 22 end at 24, so the block stays clear of row 25, where kRebuildLine is shown.
// It has no frame and takes its base colour from the defaults of ScreenLayout.
inline constexpr ScreenLayout kCompleteLines{.rows = 3,
                                             .cols = kScreenCols,
                                             .row = 22,
                                             .col = 1,
                                             .help_id = "VELD100",
                                             .texts = kCompleteTexts,
                                             .displays = kCompleteValues};

}  // namespace dk::yearload
