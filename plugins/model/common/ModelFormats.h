// The filter texts and extensions of the model file formats (UTF-8, the
// system code page here), shared by each format's reader and writer.
#pragma once

#include "PluginExports.h"

inline constexpr ModelFormat kObjFormat{"OBJ ファイル (*.obj)", "*.obj", ".obj"};
inline constexpr ModelFormat kDxfFormat{"DXF ファイル (*.dxf)", "*.dxf", ".dxf"};
inline constexpr ModelFormat kStlFormat{"STL ファイル (*.stl)", "*.stl", ".stl"};
inline constexpr ModelFormat kGtsFormat{"GTS ファイル (*.gts)", "*.gts", ".gts"};
inline constexpr ModelFormat k3dsFormat{"3DS ファイル (*.3ds)", "*.3ds", ".3ds"};
