// A model load watched from its progress dialog, and a model file large
// enough that its read and its conversion each report progress several times.
#pragma once

#include "app/DialogProgress.h"

#include <QApplication>
#include <QDataStream>
#include <QEvent>
#include <QFile>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

// A binary STL of `count` separate facets at `path`, large enough that its
// conversion reports progress several times.
inline void WriteFacetsStl(const QString& path, std::uint32_t count)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out.writeRawData(QByteArray(80, '\0').constData(), 80);
    out << count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto x = static_cast<float>(i);
        out << 0.0f << 0.0f << 1.0f << x << 0.0f << 0.0f << x + 1 << 0.0f << 0.0f << x << 1.0f << 0.0f
            << quint16(0);
    }
    ASSERT_EQ(out.status(), QDataStream::Ok);
}

// The positions the bar of every progress dialog takes while it lives. A
// model's load moves it twice: through the read, then back and through the
// conversion; `atConversionStart` runs as the bar goes back, and
// `atConversionEnd` as it reaches 100 after that.
class ProgressBarWatch : public QObject {
public:
    ProgressBarWatch() { qApp->installEventFilter(this); }
    ~ProgressBarWatch() override { qApp->removeEventFilter(this); }

    std::function<void()> atConversionStart;
    std::function<void()> atConversionEnd;
    bool SawConversion() const { return m_conversion; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* dialog = qobject_cast<CDialogProgress*>(watched); dialog && event->type() == QEvent::Show)
            if (auto* bar = dialog->findChild<QProgressBar*>())
                connect(bar, &QProgressBar::valueChanged, this, &ProgressBarWatch::Moved, Qt::UniqueConnection);
        return false;
    }

private:
    void Moved(int position)
    {
        const bool back = position < m_last;
        m_last = position;
        if (back && !m_conversion) {
            m_conversion = true;
            if (atConversionStart)
                atConversionStart();
        } else if (m_conversion && position == 100 && atConversionEnd) {
            atConversionEnd();
        }
    }

    int m_last = 0;
    bool m_conversion = false;
};
