/*
 * Reads a regular file through one large buffer. The bytes from begin_ to end_ are read but not
 * yet consumed; Peek shows them, calling Fill when too few are there, and Read copies out of that
 * view. The descriptor therefore usually stands ahead of position_, which Skip and Rewind have to
 * account for when they seek.
 */
#include "InputFile.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

}  // namespace

InputFile::~InputFile()
{
    if (fd_ >= 0)
        close(fd_);
    delete[] buffer_;
}

bool InputFile::Open(const char* path)
{
    struct stat info {};
    fd_ = OpenRegularFile(path, &info);
    if (fd_ < 0)
        return false;
    size_ = static_cast<std::uint64_t>(info.st_size);
    buffer_ = new char[kBufferSize];
    return true;
}

bool InputFile::Rewind()
{
    if (lseek(fd_, 0, SEEK_SET) != 0)
        return false;
    position_ = 0;
    begin_ = end_ = 0;
    // Without this, Peek would not refill after a pass that reached the end.
    atEnd_ = false;
    return true;
}

// Moves the unread bytes to the front to make room, so views from earlier Peek calls no longer
// hold. `wanted` must not exceed kBufferSize, which Peek ensures. A read error ends the data just
// as the end of the file does.
bool InputFile::Fill(std::size_t wanted)
{
    if (begin_ > 0) {
        std::memmove(buffer_, buffer_ + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    while (end_ < wanted && !atEnd_) {
        ssize_t got = read(fd_, buffer_ + end_, kBufferSize - end_);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            atEnd_ = true;
            break;
        }
        end_ += static_cast<std::size_t>(got);
    }
    return end_ >= wanted;
}

std::string_view InputFile::Peek(std::size_t wanted)
{
    wanted = std::min(wanted, kBufferSize);
    if (end_ - begin_ < wanted && !atEnd_)
        Fill(wanted);
    return {buffer_ + begin_, end_ - begin_};
}

std::size_t InputFile::Read(void* out, std::size_t count)
{
    auto* target = static_cast<char*>(out);
    std::size_t copied = 0;
    while (copied < count) {
        std::string_view ahead = Peek(std::min(count - copied, kBufferSize));
        if (ahead.empty())
            break;
        std::size_t n = std::min(ahead.size(), count - copied);
        std::memcpy(target + copied, ahead.data(), n);
        Consume(n);
        copied += n;
    }
    return copied;
}

bool InputFile::Skip(std::uint64_t count)
{
    // Checked here because lseek itself accepts offsets past the end.
    if (count > Remaining())
        return false;
    std::size_t buffered = end_ - begin_;
    if (count <= buffered) {
        Consume(static_cast<std::size_t>(count));
        return true;
    }
    // The descriptor is already past the buffered bytes: skipping 250 with 100 buffered seeks only
    // 150 further, while position_ moves by 250.
    if (lseek(fd_, static_cast<off_t>(count - buffered), SEEK_CUR) < 0)
        return false;
    position_ += count;
    begin_ = end_ = 0;
    return true;
}
