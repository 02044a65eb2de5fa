// Where a save written in place keeps the old contents of its file, and the
// copies that saves which never finished left there.
//
// The folder is per user and lasts across a reboot:
// "$XDG_STATE_HOME/Quelm ORSTAVEN/<product title>/kept" (~/.local/state for
// XDG_STATE_HOME when that is unset or not absolute; none without an absolute
// HOME). Beside each copy a record holds the full path of the file whose old
// contents the copy holds, a path being longer than a name may be: named
// "<copy>.untouched" while the file is as it was, "<copy>.path" from just
// before the save first changes it. While its save runs, the save holds an
// OFD lock on its copy, taken before the record is made, which the kernel
// drops when the process ends however it ends; so a copy with a record whose
// lock can be taken was left by a save that never finished. One whose file
// was never touched is of no use and is removed; the others are reported
// once (the record then becomes "<copy>.reported") and stay until the user
// removes them.
#pragma once

#include "VeskPlatform.h"

#include <string>
#include <vector>

// The folder of the copies as the environment gives it now (it may not exist
// yet); empty when there is no home to put it in.
VESK_API std::string KeptCopiesFolder();

// The record beside `copy` while its file is untouched, once it is touched,
// and once the copy was reported.
std::string UntouchedRecordOf(const std::string& copy);
std::string RecordOf(const std::string& copy);
std::string ReportedRecordOf(const std::string& copy);

// A copy left by a save that never finished, and the file it was saving.
struct UnfinishedSave {
    std::string file;
    std::string copy;
};

// The copies in the folder whose save is no longer running and that were not
// reported yet, in the order of their names; each is marked as reported, so
// that it is returned once (also when two programs look at once). Copies
// whose save ended before it touched its file are removed with their records.
VESK_API std::vector<UnfinishedSave> ClaimUnfinishedSaves();
