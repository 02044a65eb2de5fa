// Report numbers as the C runtime prints them, where Qt's own formatting differs.
#include "scene/PrintfText.h"

#include <gtest/gtest.h>

#include <string>

TEST(PrintfText, PrintsAsTheCRuntime)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {-0.0, "  -0.0000"},     // the sign of a negative zero is kept
        {0.03125, "   0.0312"},  // an exact tie rounds to even
        {-0.00001, "  -0.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintfText("%9.4lf", c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(PrintfText, LongTextsAndUtf8Arguments)
{
    const std::string name(1000, 'x');
    EXPECT_EQ(PrintfText("%s:%d", name.c_str(), 7), QString::fromStdString(name + ":7"));
    EXPECT_EQ(PrintfText("(%s : %9.4lf)", "G01", 2.5), QStringLiteral("(G01 :    2.5000)"));
    EXPECT_EQ(PrintfText("%s", "工具"), QStringLiteral("工具"));
}
