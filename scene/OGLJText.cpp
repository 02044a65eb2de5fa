#include "OGLJText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

// Logical vertical resolution of the screen the view is on (the device's
// LOGPIXELSY); 96 where no screen is known.
int LogicalDpiY()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

// Rounded a * b / c, as the Win32 MulDiv does for the font height: -1 when
// the result leaves the int range.
int MulDiv(int a, int b, int c)
{
    const double result = std::round(static_cast<double>(a) * b / c);
    if (!(result >= std::numeric_limits<int>::min() && result <= std::numeric_limits<int>::max()))
        return -1;
    return static_cast<int>(result);
}

// A float cut to an int as x86 code does it: a value outside the int range,
// or not a number, becomes INT_MIN (the converter's one out-of-range value).
int CutToInt(float value)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

QString Truncated(const QString& text, int length)
{
    return text.size() > length ? text.left(length) : text;
}

// The raster-position offsets of line `index` of `count`: x moves the
// right-aligned lines left of the raster position, y hangs or stacks them.
void LineOrigin(int alignment, int index, int count, const TextBitmap& bitmap, float& xorig, float& yorig)
{
    const bool rightAligned = alignment == 1 || alignment == 3;
    const bool stacked = alignment == 2 || alignment == 3;
    xorig = rightAligned ? static_cast<float>(bitmap.width) : 0.0f;
    yorig = static_cast<float>((stacked ? index + 1 - count : index + 1) * bitmap.height);
}

}  // namespace

const QString& COGLJText::DefaultFaceName()
{
    static const QString face = QString::fromUtf8("ＭＳ ゴシック");
    return face;
}

COGLJText::COGLJText(const QString& faceName, float size, int alignment)
    : m_faceName(faceName.isEmpty() ? DefaultFaceName() : Truncated(faceName, kMaxFaceNameLength)),
      m_size(size),
      m_alignment(alignment)
{
}

COGLJText::~COGLJText() = default;

void COGLJText::SetText(const QString& text)
{
    const QString cut = Truncated(text, kMaxTextLength);
    if (m_text && *m_text == cut)
        return;
    m_text = cut;
    m_list.Drop();
}

void COGLJText::SetFaceName(const QString& faceName)
{
    if (!faceName.isNull() && faceName == m_faceName)
        return;
    m_list.Drop();
    DropFont();
    m_faceName = faceName.isEmpty() ? DefaultFaceName() : Truncated(faceName, kMaxFaceNameLength);
}

void COGLJText::SetSize(float size)
{
    if (size == m_size)
        return;
    m_list.Drop();
    DropFont();
    m_size = size;
}

bool COGLJText::HasFont() const
{
    return m_font.has_value() && m_fontGeneration == CGlDisplayList::ContextGeneration();
}

void COGLJText::DropFont()
{
    m_font.reset();
}

void COGLJText::MakeFont()
{
    QFont font(m_faceName);
    // The cell height of a Win32 font of `size` points (the size cut to whole
    // points) on this screen.
    const int pixels = FontPixelHeight(m_size, LogicalDpiY());
    if (pixels != 0)
        font.setPixelSize(std::abs(pixels));
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    m_font = font;
    m_fontGeneration = CGlDisplayList::ContextGeneration();
}

void COGLJText::Draw()
{
    if (m_list.Exists()) {
        glCallList(m_list.Name());
        return;
    }
    if (!m_text)
        return;
    if (!HasFont())
        MakeFont();
    const QStringList lines = SplitTextLines(*m_text);
    glNewList(m_list.Generate(), GL_COMPILE_AND_EXECUTE);
    for (int i = 0; i < lines.size(); ++i)
        DrawLine(lines[i], i, static_cast<int>(lines.size()));
    glEndList();
}

void COGLJText::DrawLine(const QString& line, int index, int count)
{
    if (line.isEmpty())
        return;  // keeps its place
    const QFontMetrics metrics(*m_font);
    const int width = metrics.horizontalAdvance(line);
    const int height = metrics.height();
    if (width <= 0 || height <= 0)
        return;
    QImage image(width, height, QImage::Format_Grayscale8);
    if (image.isNull())
        return;  // no memory for the line: its place stays empty
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setFont(*m_font);
        painter.setPen(Qt::white);
        painter.drawText(0, metrics.ascent(), line);
    }
    const TextBitmap bitmap = PackTextBitmap(image);
    float xorig = 0.0f;
    float yorig = 0.0f;
    LineOrigin(m_alignment, index, count, bitmap, xorig, yorig);
    // Pixel storage is client state, not compiled into the list: the bitmap is
    // unpacked now, so the caller's unpack settings are restored right after.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glBitmap(bitmap.width, bitmap.height, xorig, yorig, 0.0f, 0.0f, bitmap.bits.data());
    glPopClientAttrib();
}

int COGLJText::FontPixelHeight(float points, int dpi)
{
    return MulDiv(CutToInt(points), dpi, 72);
}

QStringList COGLJText::SplitTextLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

TextBitmap COGLJText::PackTextBitmap(const QImage& image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    TextBitmap bitmap;
    bitmap.width = (gray.width() + 31) / 32 * 32;
    bitmap.height = gray.height();
    const int rowBytes = bitmap.width / 8;
    bitmap.bits.assign(static_cast<std::size_t>(rowBytes) * bitmap.height, 0);
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* source = gray.constScanLine(y);
        // glBitmap rows run bottom-up.
        std::uint8_t* row = bitmap.bits.data() + static_cast<std::size_t>(gray.height() - 1 - y) * rowBytes;
        for (int x = 0; x < gray.width(); ++x) {
            if (source[x] >= 128)
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return bitmap;
}
