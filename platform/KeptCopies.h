// Where a save written in place keeps the old contents of its file, and the
// copies that saves which never finished left there.
//
// The folder is per user and lasts across a reboot:
// "$XDG_STATE_HOME/Quelm ORSTAVEN/<product title>/kept" (~/.local/state for
// XDG_STATE_HOME when that is unset or not absolute; none without an absolute
// HOME). Beside each copy "<copy>.path" records the full path of the file
// whose old contents the copy holds, a path being longer than a name may be.
// While its save runs, the save holds an OFD lock on its copy, which the
// kernel drops when the process ends however it ends; so a copy with its
// record whose lock can be taken was left by a save that never finished.
// Once reported, its record becomes "<copy>.reported"; copy and record stay
// until the user removes them.
#pragma once

#include "VeskPlatform.h"

#include <string>
#include <vector>

// The folder of the copies as the environment gives it now (it may not exist
// yet); empty when there is no home to put it in.
VESK_API std::string KeptCopiesFolder();

// The record beside `copy`, and what it becomes once its copy was reported.
std::string RecordOf(const std::string& copy);
std::string ReportedRecordOf(const std::string& copy);

// A copy left by a save that never finished, and the file it was saving.
struct UnfinishedSave {
    std::string file;
    std::string copy;
};

// The copies in the folder whose save is no longer running and that were not
// reported yet, in the order of their names; each is marked as reported, so
// that it is returned once (also when two programs look at once).
VESK_API std::vector<UnfinishedSave> ClaimUnfinishedSaves();
