#include "FileAttributes.h"

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Attributes = std::map<std::string, std::string>;  // name -> value

// Reads a list or a value whose size may change between the two calls:
// `read(buffer, size)` as listxattr or getxattr answer.
template <typename Read>
std::optional<std::string> ReadSized(Read read)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        if (size == 0)
            return std::string();  // asking again with no room would only ask the size again
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = read(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// Every attribute of a file, read through `list` and `get`; none where the
// file system has no attributes; nothing when one cannot be read.
template <typename List, typename Get>
std::optional<Attributes> ReadAttributes(List list, Get get)
{
    std::optional<std::string> names = ReadSized(list);
    if (!names)
        return errno == ENOTSUP ? std::optional(Attributes{}) : std::nullopt;
    Attributes attributes;
    for (std::size_t at = 0; at < names->size();) {
        const std::string name(names->c_str() + at);
        at += name.size() + 1;
        std::optional<std::string> value =
            ReadSized([&](char* buffer, std::size_t size) { return get(name.c_str(), buffer, size); });
        if (!value)
            return std::nullopt;
        attributes.emplace(name, std::move(*value));
    }
    return attributes;
}

std::optional<Attributes> AttributesOf(const char* path)
{
    return ReadAttributes([&](char* names, std::size_t size) { return ::listxattr(path, names, size); },
                          [&](const char* name, char* value, std::size_t size) {
                              return ::getxattr(path, name, value, size);
                          });
}

std::optional<Attributes> AttributesOf(int fd)
{
    return ReadAttributes([&](char* names, std::size_t size) { return ::flistxattr(fd, names, size); },
                          [&](const char* name, char* value, std::size_t size) {
                              return ::fgetxattr(fd, name, value, size);
                          });
}

bool GiveAttributes(const Attributes& wanted, int to)
{
    const std::optional<Attributes> own = AttributesOf(to);
    if (!own)
        return false;
    for (const auto& [name, value] : *own)
        if (!wanted.count(name) && ::fremovexattr(to, name.c_str()) != 0)
            return false;
    for (const auto& [name, value] : wanted)
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    return true;
}

}  // namespace

bool GiveAttributesOf(const char* from, const struct stat& old, int to)
{
    const std::optional<Attributes> wanted = AttributesOf(from);
    // The owner first: a change of owner drops the set-id bits and file
    // capabilities, which the attributes and the mode then give back.
    if (!wanted || ::fchown(to, old.st_uid, old.st_gid) != 0 || !GiveAttributes(*wanted, to) ||
        ::fchmod(to, old.st_mode & 07777) != 0)
        return false;
    struct stat now {};
    return ::fstat(to, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777) && AttributesOf(to) == wanted;
}
