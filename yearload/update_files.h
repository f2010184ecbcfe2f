// The data files the statistics update works on, with their record buffers:
// the collection's players, positions, seasons and teams, and the two files
// of the yearly statistics file set.
#pragma once

#include "data/cards.h"
#include "data/diskette.h"
#include "data/players.h"
#include "data/values.h"
#include "runtime/record/record_file.h"

namespace dk::yearload {

struct UpdateFiles {
  explicit UpdateFiles(DataDir& dir)
      : PLA(kPlayerDecl, dir),
        POS(kPositionDecl, dir),
        STA(kStatsDecl, dir),
        TEA(kTeamsDecl, dir),
        UPT(kUpteamsDecl, dir),
        YST(kYrstatsDecl, dir),
        CDS(kCardsoldDecl, dir) {}

  File<PlayerRecord> PLA;
  File<PositionRecord> POS;
  File<StatsRecord> STA;
  File<TeamsRecord> TEA;
  File<UpteamsRecord> UPT;
  File<YrstatsRecord> YST;
  // Read only for the player numbers that sales keep.
  File<CardsoldRecord> CDS;
};

}  // namespace dk::yearload
