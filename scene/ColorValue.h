// The 32-bit colour value of the interfaces and the profile:
// red | green << 8 | blue << 16 (not QRgb, whose byte order is the reverse).
#pragma once

#include <cstdint>

using ColorValue = std::uint32_t;

constexpr ColorValue MakeColorValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return ColorValue(red) | ColorValue(green) << 8 | ColorValue(blue) << 16;
}

constexpr ColorValue ColorValueOf(const std::uint8_t rgb[3])
{
    return MakeColorValue(rgb[0], rgb[1], rgb[2]);
}

// Splits a colour value into red, green and blue bytes.
constexpr void SplitColorValue(ColorValue color, std::uint8_t rgb[3])
{
    rgb[0] = static_cast<std::uint8_t>(color & 0xFF);
    rgb[1] = static_cast<std::uint8_t>(color >> 8 & 0xFF);
    rgb[2] = static_cast<std::uint8_t>(color >> 16 & 0xFF);
}

// Stores the bytes of `color` in `rgb`; true when any of them changed.
constexpr bool AssignColorValue(ColorValue color, std::uint8_t rgb[3])
{
    std::uint8_t bytes[3] = {};
    SplitColorValue(color, bytes);
    if (bytes[0] == rgb[0] && bytes[1] == rgb[1] && bytes[2] == rgb[2])
        return false;
    rgb[0] = bytes[0];
    rgb[1] = bytes[1];
    rgb[2] = bytes[2];
    return true;
}

// A float channel as a byte: the integer part of channel x 255 + 0.5, low
// eight bits kept.
constexpr std::uint8_t ChannelToByte(float channel)
{
    return static_cast<std::uint8_t>(static_cast<int>(channel * 255 + 0.5) & 0xFF);
}

// A byte as a float channel, computed in double.
constexpr float ByteToChannel(std::uint8_t byte)
{
    return static_cast<float>(byte / 255.0);
}
