/*
 * Gathers a model file's text and binary fields in one 1 MiB buffer and passes them to the
 * replacement file in large chunks. Open has to succeed first, since it creates that buffer. Text
 * is split wherever the buffer fills, while binary fields ask Reserve for contiguous room; number
 * formatting ends in Text or U32. Commit and CommitBoth flush the remainder before they ask the
 * replacement file to take the target's place.
 */
#include "OutputFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

}  // namespace

OutputFile::~OutputFile()
{
    delete[] buffer_;
}

bool OutputFile::Open(const char* path)
{
    if (!file_.Create(path))
        return false;
    buffer_ = new char[kBufferSize];
    return true;
}

bool OutputFile::Commit()
{
    Flush();
    return file_.Commit();
}

bool OutputFile::CommitBoth(OutputFile& first, OutputFile& second)
{
    // Both buffers are emptied before either file is committed, so the joint step works on
    // complete contents.
    first.Flush();
    second.Flush();
    return ReplacementFile::CommitBoth(first.file_, second.file_);
}

void OutputFile::Flush()
{
    file_.Write(buffer_, used_);
    // The buffer restarts empty whatever became of the write, so writers go on without checking.
    used_ = 0;
}

// `bytes` may not exceed kBufferSize; the caller advances used_ itself.
char* OutputFile::Reserve(std::size_t bytes)
{
    if (kBufferSize - used_ < bytes)
        Flush();
    return buffer_ + used_;
}

OutputFile& OutputFile::Text(std::string_view text)
{
    while (!text.empty()) {
        // After a binary field the buffer can be exactly full: n is then 0 and the flush below
        // makes room, so the loop still ends.
        std::size_t n = std::min(text.size(), kBufferSize - used_);
        std::memcpy(buffer_ + used_, text.data(), n);
        used_ += n;
        text.remove_prefix(n);
        if (used_ == kBufferSize)
            Flush();
    }
    return *this;
}

OutputFile& OutputFile::Name(std::string_view name)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\r' || name[i] == '\n') {
            // CR and LF are replaced one by one, so "a\r\nb" becomes "a__b".
            Text(name.substr(start, i - start)).Text("_");
            start = i + 1;
        }
    }
    return Text(name.substr(start));
}

namespace {

// "%lf" of a value that is exactly a float below 10^12 in size (what the
// writers print): round(|value| · 10^6) from the float's exact binary form
// m · 2^e with integers, ties to even as printf rounds them. False for
// any other value.
bool FixedOfFloat(double value, std::uint64_t& micros)
{
    auto single = static_cast<float>(value);
    // Written as a negation so that NaN is turned away too.
    if (!(std::fabs(value) < 1e12) || static_cast<double>(single) != value)
        return false;
    std::uint32_t bits;
    std::memcpy(&bits, &single, sizeof bits);
    int biased = static_cast<int>((bits >> 23) & 0xFF);
    // Zero and subnormals have no implied top bit, and they share the exponent of biased 1.
    std::uint64_t mantissa = (bits & 0x7FFFFF) | (biased ? 0x800000u : 0u);
    int exponent = (biased ? biased : 1) - 150;
    std::uint64_t scaled = mantissa * 1000000;  // below 2^44
    if (exponent >= 0) {
        micros = scaled << exponent;  // below 10^18: the value is below 10^12
        return true;
    }
    int shift = -exponent;
    if (shift >= 64) {
        micros = 0;  // below 2^-20
        return true;
    }
    micros = scaled >> shift;
    std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    std::uint64_t half = std::uint64_t{1} << (shift - 1);
    // 0.0078125 scales to 7812.5, a tie, and stays at the even 7812; 0.0234375 gives 23437.5 and
    // goes up to 23438.
    if (rest > half || (rest == half && (micros & 1)))
        ++micros;
    return true;
}

}  // namespace

OutputFile& OutputFile::Fixed(double value)
{
    char text[400];  // "%lf" of the largest double has 316 characters
    char* end = text;
    std::uint64_t micros;
    if (FixedOfFloat(value, micros)) {
        // signbit also sees -0.0, which comes out as "-0.000000" like printf's.
        if (std::signbit(value))
            *end++ = '-';
        end = std::to_chars(end, text + sizeof text, micros / 1000000).ptr;
        *end++ = '.';
        std::uint64_t fraction = micros % 1000000;
        // Filled from the right to keep leading zeros: 2.0625 has the fraction 62500, written
        // 062500.
        for (int digit = 5; digit >= 0; --digit, fraction /= 10)
            end[digit] = static_cast<char>('0' + fraction % 10);
        end += 6;
    } else {
        end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
    }
    return Text(std::string_view(text, static_cast<std::size_t>(end - text)));
}

OutputFile& OutputFile::Integer(std::int64_t value)
{
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, value).ptr;
    return Text(std::string_view(text, static_cast<std::size_t>(end - text)));
}

OutputFile& OutputFile::U16(std::uint16_t value)
{
    char* out = Reserve(2);
    out[0] = static_cast<char>(value & 0xFF);
    out[1] = static_cast<char>(value >> 8);
    used_ += 2;
    return *this;
}

OutputFile& OutputFile::U32(std::uint32_t value)
{
    char* out = Reserve(4);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    used_ += 4;
    return *this;
}

OutputFile& OutputFile::F32(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

OutputFile& OutputFile::ZeroTerminated(std::string_view text)
{
    Text(text);
    char* out = Reserve(1);
    *out = '\0';
    ++used_;
    return *this;
}
