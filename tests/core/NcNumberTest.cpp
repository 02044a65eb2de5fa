// Reading the numbers of NC words: atof's grammar, locale-free, exact.
#include "core/NcNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <random>
#include <string>

namespace {

double Read(const std::string& text)
{
    return ReadNcNumber(text.data(), text.data() + text.size());
}

TEST(NcNumber, GrammarAsAtofReadsIt)
{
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
    EXPECT_TRUE(std::signbit(Read("-0")));
    EXPECT_EQ(Read("1e400"), HUGE_VAL);
    EXPECT_EQ(Read("-1e400"), -HUGE_VAL);
}

TEST(NcNumber, SameDoubleAsStrtodOnRandomDecimals)
{
    std::mt19937_64 random(12345);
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
            text += std::to_string(static_cast<int>(random() % 80) - 40);
        }
        EXPECT_EQ(Read(text), std::strtod(text.c_str(), nullptr)) << text;
    }
}

TEST(NcNumber, CommaLocaleDoesNotChangeThePoint)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"};
    bool comma = false;
    for (const char* name : locales) {
        if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
            comma = true;
            break;
        }
    }
    const double point = Read("10.5");
    const double longText = Read("10.50000000000000000000001");
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(point, 10.5);
    EXPECT_EQ(longText, 10.5);
}

}  // namespace
