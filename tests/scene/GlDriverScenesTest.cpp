// Only the software driver that keeps frame bins is made to drop them.
#include "scene/GlDriverScenes.h"

#include <gtest/gtest.h>

// The Radeon row also contains "LLVM 15.0.6", so matching on LLVM alone would fail here. An empty
// or null renderer must give false.
TEST(GlDriverScenes, OnlyLlvmpipeKeepsSceneBins)
{
    const struct {
        const char* renderer;
        bool keeps;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"llvmpipe (LLVM 11.0.1, 128 bits)", true},
                 {"softpipe", false},
                 {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
                 {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                 {"", false},
                 {nullptr, false}};
    // Streaming a null char pointer is undefined, hence the "(none)" in the message.
    for (const auto& c : cases)
        EXPECT_EQ(DriverKeepsSceneBins(c.renderer), c.keeps) << (c.renderer ? c.renderer : "(none)");
}
