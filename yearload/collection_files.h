// The data files the statistics update works on, with their record buffers.
#pragma once

#include "data/cards.h"
#include "data/diskette.h"
#include "data/players.h"
#include "runtime/record/record_file.h"

namespace dk::yearload {

struct CollectionFiles {
  explicit CollectionFiles(DataDir& dir)
      : PLA(kPlayerDecl, dir),
        POS(kPositionDecl, dir),
        STA(kStatsDecl, dir),
        TEA(kTeamsDecl, dir),
        UPT(kUpteamsDecl, dir),
        YST(kYrstatsDecl, dir) {}

  File<PlayerRecord> PLA;
  File<PositionRecord> POS;
  File<StatsRecord> STA;
  File<TeamsRecord> TEA;
  File<UpteamsRecord> UPT;
  File<YrstatsRecord> YST;
};

}  // namespace dk::yearload
