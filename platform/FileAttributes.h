// Making a new file carry what an old one carries besides its contents: its
// owner, group, permission bits and extended attributes (the ACLs among them,
// system.posix_acl_access). A replacement through a new file keeps these or
// is not made.
#pragma once

struct stat;

// Gives the open file `to` the owner, group and mode of `old` and exactly the
// extended attributes of the file that `from` names (attributes `to` got
// by itself, such as an ACL inherited from its folder, are removed). True
// only when `to` then carries all of them: where any cannot be given (a user
// may not give a file away, nor a group that is not theirs; the kernel or the
// file system refuses an attribute), false.
bool GiveAttributesOf(const char* from, const struct stat& old, int to);
