// Text in the 3D view, drawn as OpenGL bitmaps: each line is rasterised into
// a one-bit image and handed to glBitmap, and the result is compiled into a
// display list at the first draw after a change. The font and the list are
// made lazily in the view's context and forgotten with it.
#pragma once

#include "GlDisplayList.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class QImage;

// One line of text as glBitmap data: rows bottom-up, most significant bit
// first, `width` a multiple of 32 so that a row is width / 8 bytes.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
};

class COGLJText {
public:
    // The face every text object starts with; fontconfig substitutes an
    // installed Japanese Gothic font for it.
    static const QString& DefaultFaceName();
    static constexpr int kMaxFaceNameLength = 31;  // UTF-16 units kept of a face name
    static constexpr int kMaxTextLength = 4095;    // UTF-16 units kept of a text

    // Alignment 0 and 1 hang the lines below the raster position, 2 and 3 stack
    // them above it; 1 and 3 put the right edges at it. Any other value acts as 0.
    COGLJText(const QString& faceName, float size, int alignment);
    virtual ~COGLJText();
    COGLJText(const COGLJText&) = delete;
    COGLJText& operator=(const COGLJText&) = delete;

    // Stores the text literally (never a format), cut to kMaxTextLength. An
    // equal text keeps the display list; another one drops it (the font stays).
    void SetText(const QString& text);
    // An equal face changes nothing; otherwise list and font are dropped and
    // the face (empty: the default face) is stored, cut to kMaxFaceNameLength.
    void SetFaceName(const QString& faceName);
    // Another size drops the list and the font.
    void SetSize(float size);

    // Draws at the current raster position in the colour current when it was
    // set; compiles the display list on the first draw after a change.
    void Draw();

    const std::optional<QString>& GetText() const { return m_text; }
    const QString& GetFaceName() const { return m_faceName; }
    float GetSize() const { return m_size; }
    int GetAlignment() const { return m_alignment; }
    GLuint GetDisplayList() const { return m_list.Name(); }
    bool HasFont() const;

    // The lines of a text: split at each line feed, one carriage return that
    // ends a line removed, no empty line after a final line feed; the empty
    // text is one empty line.
    static QStringList SplitTextLines(const QString& text);
    // Packs a rasterised line (text pixels bright) into glBitmap data.
    static TextBitmap PackTextBitmap(const QImage& image);
    // The cell height in pixels of a font of `points` (cut to whole points) at
    // `dpi`, negative for a negative size; a size or height beyond the int
    // range gives -1, as the 32-bit conversion and MulDiv did on Windows.
    static int FontPixelHeight(float points, int dpi);

private:
    void DropFont();
    void MakeFont();
    void DrawLine(const QString& line, int index, int count);

    QString m_faceName;             // at most kMaxFaceNameLength units, never empty
    float m_size;                   // points
    int m_alignment;                // 0..3 as above
    std::optional<QFont> m_font;    // made at the first draw
    unsigned m_fontGeneration = 0;  // context generation the font was made in
    CGlDisplayList m_list;
    std::optional<QString> m_text;  // nothing until a text is set
};
