// Buffered reading of a model file, shared by the text and binary readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Opens `path` for reading; anything but a regular file (a FIFO, a
    // device, a folder) is refused without blocking on it.
    bool Open(const char* path);
    // Back to the first byte; false when the file cannot be re-read.
    bool Rewind();

    // The file's size in bytes when it was opened.
    std::uint64_t Size() const { return size_; }
    // Bytes consumed so far.
    std::uint64_t Position() const { return position_; }
    std::uint64_t Remaining() const { return size_ > position_ ? size_ - position_ : 0; }

    // Copies up to `count` bytes; the number copied (fewer only at the end).
    std::size_t Read(void* out, std::size_t count);
    // Skips `count` bytes; false (nothing skipped) when fewer remain.
    bool Skip(std::uint64_t count);

    // The bytes buffered ahead, after making at least `wanted` of them
    // available when the file still has them.
    std::string_view Peek(std::size_t wanted);
    // The bytes buffered ahead, without reading: a line reader's fast path.
    std::string_view Buffered() const { return {buffer_ + begin_, end_ - begin_}; }
    // Drops `count` of the peeked bytes.
    void Consume(std::size_t count)
    {
        begin_ += count;
        position_ += count;
    }

private:
    bool Fill(std::size_t wanted);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    // buffer_[begin_, end_) holds the next unread bytes of the file.
    char* buffer_ = nullptr;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atEnd_ = false;
};
