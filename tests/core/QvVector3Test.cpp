/*
 * Checks length, Normalize and the cross product; a zero vector must stay zero, where dividing by
 * its length would give NaN.
 */
#include "core/QvVector3.h"

#include <gtest/gtest.h>

TEST(QvVector3, LengthAndNormalizeKeepZeroVectorZero)
{
    EXPECT_FLOAT_EQ(TQvVector3f(3, 4, 12).Length(), 13.0f);
    TQvVector3f v(0, 0, 2);
    v.Normalize();
    EXPECT_EQ(v, TQvVector3f(0, 0, 1));
    TQvVector3f zero;
    zero.Normalize();
    EXPECT_EQ(zero, TQvVector3f(0, 0, 0));
    EXPECT_EQ(Cross(TQvVector3f(1, 0, 0), TQvVector3f(0, 1, 0)), TQvVector3f(0, 0, 1));
}
