// The "NcFileFilter" text: written from the NC extension list, read back into it.
#include "app/NcFileFilter.h"

#include <gtest/gtest.h>

TEST(NcFileFilter, WritesStarredExtensionsJoinedBySemicolons)
{
    EXPECT_EQ(FormatNcFileFilter({".nc", ".ncd"}), QStringLiteral("*.nc;*.ncd"));
    EXPECT_EQ(FormatNcFileFilter({".tap"}), QStringLiteral("*.tap"));
    EXPECT_EQ(FormatNcFileFilter({}), QString());
}

TEST(NcFileFilter, ReadsTheBareTokensAsTheyAre)
{
    // A leading star and outer blanks are dropped, letter case is kept, and a token left empty
    // gives no entry. The last text has 255 + 1 + 4 = 260 characters and is read up to 259, so its
    // final "c" is lost.
    const std::pair<QString, QStringList> cases[] = {
        {"*.nc;*.ncd", {".nc", ".ncd"}},
        {" *.NC ; *.ncd", {".NC", ".ncd"}},
        {";;*.a;;", {".a"}},
        {"nc", {"nc"}},
        {"", {}},
        {" * ; ", {}},
        {QString(255, u'x') + QStringLiteral(";*.nc"), {QString(255, u'x'), QStringLiteral(".n")}},
    };
    for (const auto& [text, extensions] : cases)
        EXPECT_EQ(ParseNcFileFilter(text), extensions) << text.toStdString();
}

// The mixed-case entry shows that neither direction folds case.
TEST(NcFileFilter, WhatIsWrittenReadsBackEqual)
{
    const QStringList extensions = {".nc", ".NCD", ".tap"};
    EXPECT_EQ(ParseNcFileFilter(FormatNcFileFilter(extensions)), extensions);
}
