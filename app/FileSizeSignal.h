// A write beyond the file-size limit (RLIMIT_FSIZE, as `ulimit -f` or
// `prlimit --fsize` set it) fails with EFBIG, as a full disk fails it,
// instead of ending the program with SIGXFSZ: a save then gives the old file
// back and says so, and the settings or Qt's caches are not written.
#pragma once

// Catches SIGXFSZ with a handler that does nothing. Not SIG_IGN: an ignored
// signal stays ignored across exec, in the tools the program starts, while a
// caught one is back to its default there.
void CatchFileSizeSignal();
