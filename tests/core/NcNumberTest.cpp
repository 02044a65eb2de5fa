// Reading the numbers of NC words: atof's grammar, locale-free, exact.
#include "core/NcNumber.h"
#include "core/NcReader.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// The number is passed as a begin and end pointer, so the tests fix the end of the text by length
// and not by a terminator.
double Read(const std::string& text)
{
    return ReadNcNumber(text.data(), text.data() + text.size());
}

TEST(NcNumber, GrammarAsAtofReadsIt)
{
    // A number is the longest prefix that fits, and the rest is ignored: "2e+" gives 2 because an
    // exponent without digits is not taken, "3.2.1" stops at the second point, and "0x1a" stops at
    // the x after reading 0. Text with no digits at the start, such as "inf" or "- 5", gives 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0},         {"5", 5.0},         {"+5", 5.0},        {"-.5", -0.5},       {"12.", 12.0},
        {"1.5e3", 1500.0}, {"1.5E-3", 0.0015}, {"2e", 2.0},        {"2e+", 2.0},        {"\v\f7", 7.0},
        {"0x1a", 0.0},     {"inf", 0.0},       {"nan", 0.0},       {".", 0.0},          {"-", 0.0},
        {"3.2.1", 3.2},    {"12abc", 12.0},    {"00012.50", 12.5}, {"1,5", 1.0},        {"- 5", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.text), c.value) << '"' << c.text << '"';
    // -0.0 compares equal to 0.0, so the kept sign needs a check of its own.
    EXPECT_TRUE(std::signbit(Read("-0")));
    // Overflow gives a signed infinity at this level; ParseNcBlock is what reads a non-finite
    // value as 0.
    EXPECT_EQ(Read("1e400"), HUGE_VAL);
    EXPECT_EQ(Read("-1e400"), -HUGE_VAL);
}

TEST(NcNumber, SameDoubleAsStrtodOnRandomDecimals)
{
    // The fixed seed makes a failing text come back on the next run.
    std::mt19937_64 random(12345);
    // A count of 0 appends nothing, so texts without a digit, such as "-" or ".", are compared
    // too.
    auto appendDigits = [&](std::string& s, int count) {
        for (int i = 0; i < count; ++i)
            s += static_cast<char>('0' + random() % 10);
    };
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        if (random() % 2)
            text += '-';
        // Every 50th text has more digits than the exact fast path takes.
        appendDigits(text, static_cast<int>(i % 50 == 0 ? 20 + random() % 10 : random() % 12));
        if (random() % 4) {
            text += '.';
            appendDigits(text, static_cast<int>(random() % 12));
        }
        if (random() % 8 == 0) {
            text += 'e';
            // The exponent runs from -40 to 39, and to_string writes a sign only for the negative
            // ones.
            text += std::to_string(static_cast<int>(random() % 80) - 40);
        }
        // The comparison is exact, with no tolerance. strtod follows LC_NUMERIC, so this holds
        // only while the locale's decimal point is a point.
        EXPECT_EQ(Read(text), std::strtod(text.c_str(), nullptr)) << text;
    }
}

// Switches LC_NUMERIC to a locale whose decimal point is a comma: an
// installed one, else one built with localedef into a scratch folder.
class CommaLocale {
public:
    // A null name only queries the locale. The answer is copied because a later setlocale may
    // overwrite the returned text.
    CommaLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr))
    {
        // With an installed locale m_folder stays empty, which tells the destructor that there is
        // nothing to remove.
        if (TryLocales())
            return;
        m_folder = std::filesystem::temp_directory_path() / ("vesk-locale-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + (m_folder / "de_DE.UTF-8").string() +
                                    "' >/dev/null 2>&1";
        // localedef reports warnings through its exit status: look at the result.
        if (std::system(command.c_str()) != -1) {
            // The C library looks in LOCPATH when setlocale runs, so it must be set before the
            // names are tried again.
            setenv("LOCPATH", m_folder.c_str(), 1);
            TryLocales();
        }
    }
    ~CommaLocale()
    {
        std::setlocale(LC_NUMERIC, m_previous.c_str());
        if (!m_folder.empty()) {
            unsetenv("LOCPATH");
            std::filesystem::remove_all(m_folder);
        }
    }
    bool Active() const { return m_active; }

private:
    bool TryLocales()
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            // A locale may load and still use a point, so the character itself decides.
            if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',')
                return m_active = true;
        }
        return false;
    }

    std::string m_previous;
    std::filesystem::path m_folder;
    bool m_active = false;
};

TEST(NcNumber, CommaLocaleDoesNotChangeThePoint)
{
    // The object must live to the end of the test, as its destructor puts the old locale back.
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be made";
    EXPECT_EQ(Read("10.5"), 10.5);
    // Long enough for the C library's conversion.
    EXPECT_EQ(Read("10.50000000000000000000001"), 10.5);
    std::uint32_t modal = 0, words = 0;
    TQvVector3f position, ijk;
    float feed = 0;
    ASSERT_TRUE(ParseNcBlock("G01 X10.5 F1.5e3", modal, words, position, ijk, feed, 0.001f));
    EXPECT_EQ(position.x, 10.5f);
    EXPECT_EQ(feed, 1500.0f);
}

}  // namespace
