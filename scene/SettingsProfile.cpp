#include "SettingsProfile.h"

#include "PrintfText.h"
#include "core/ProductEdition.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <sys/stat.h>

namespace {

// atof in the C locale, whatever locale the process runs in.
double CLocaleAtof(const QByteArray& text)
{
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", nullptr);
    return strtod_l(text.constData(), nullptr, cLocale);
}

// The file QSettings keeps the organisation's application in for this user,
// worked out once, as QSettings does.
const QString& SettingsFilePath()
{
    static const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                QStringLiteral("/Quelm ORSTAVEN/") + QString::fromUtf8(ProductTitle()) +
                                QStringLiteral(".conf");
    return path;
}

// QSettings opens its file itself, and an open waits for ever on a FIFO:
// only a regular file, or none yet, is handed to it.
bool IsRegularFileOrNone(const QString& path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

// Anything else at the settings file's path (a FIFO, a folder) leaves every
// value at its default and the writes go nowhere: below /dev/null no file is
// found and none can be made.
std::unique_ptr<QSettings> OpenProfile()
{
    const QString& path = SettingsFilePath();
    return std::make_unique<QSettings>(IsRegularFileOrNone(path) ? path : QStringLiteral("/dev/null/settings.conf"),
                                       QSettings::IniFormat);
}

// The open batch: its settings and how many batches are open (the
// settings exist exactly while the depth is above 0).
std::unique_ptr<QSettings> g_batchSettings;
int g_batchDepth = 0;

}  // namespace

CSettingsProfileBatch::CSettingsProfileBatch()
{
    if (g_batchDepth++ == 0)
        g_batchSettings = OpenProfile();
}

CSettingsProfileBatch::~CSettingsProfileBatch()
{
    if (--g_batchDepth == 0)
        g_batchSettings.reset();  // the one write
}

QSettings* CSettingsProfileBatch::Current() { return g_batchSettings.get(); }

CSettingsProfile::CSettingsProfile(const QString& section)
    : m_section(section),
      m_own(CSettingsProfileBatch::Current() ? nullptr : OpenProfile()),
      m_settings(m_own ? m_own.get() : CSettingsProfileBatch::Current())
{
}

CSettingsProfile::~CSettingsProfile() = default;

QString CSettingsProfile::KeyOf(const QString& name) const
{
    QString key = name;
    key.replace(QLatin1Char('%'), QLatin1String("%25"));
    key.replace(QLatin1Char('/'), QLatin1String("%2F"));
    key.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return m_section + u'/' + key;
}

std::uint32_t CSettingsProfile::GetInt(const QString& name, std::uint32_t current) const
{
    const QVariant stored = m_settings->value(KeyOf(name));
    if (!stored.isValid())
        return current;
    const QString text = stored.toString().trimmed();
    bool ok = false;
    const qulonglong asUnsigned = text.toULongLong(&ok);
    if (ok && asUnsigned <= 0xFFFFFFFFull)
        return static_cast<std::uint32_t>(asUnsigned);
    const qlonglong asSigned = text.toLongLong(&ok);
    if (ok && asSigned >= INT32_MIN && asSigned < 0)
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(asSigned));
    return current;
}

void CSettingsProfile::WriteInt(const QString& name, std::uint32_t value)
{
    m_settings->setValue(KeyOf(name), QString::number(value));
}

QString CSettingsProfile::GetString(const QString& name) const
{
    return m_settings->value(KeyOf(name)).toString();
}

void CSettingsProfile::WriteString(const QString& name, const QString& value)
{
    m_settings->setValue(KeyOf(name), value);
}

std::optional<double> CSettingsProfile::GetReal(const QString& name) const
{
    const QString text = GetString(name);
    if (text.isEmpty())
        return std::nullopt;
    const double value = CLocaleAtof(text.toUtf8());
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<float> CSettingsProfile::GetFloat(const QString& name) const
{
    const std::optional<double> value = GetReal(name);
    if (!value)
        return std::nullopt;
    const float narrowed = static_cast<float>(*value);
    if (!std::isfinite(narrowed))
        return std::nullopt;
    return narrowed;
}

void CSettingsProfile::WriteReal(const QString& name, double value)
{
    WriteString(name, PrintfText("%f", value));
}

void CSettingsProfile::ExchangeReal(bool save, const QString& name, float& field)
{
    if (save) {
        WriteReal(name, field);
    } else if (const std::optional<float> value = GetFloat(name)) {
        field = *value;
    }
}

void CSettingsProfile::ExchangeReal(bool save, const QString& name, double& field)
{
    if (save) {
        WriteReal(name, field);
    } else if (const std::optional<double> value = GetReal(name)) {
        field = *value;
    }
}

void CSettingsProfile::ExchangeInt(bool save, const QString& name, std::int32_t& field)
{
    if (save)
        WriteInt(name, static_cast<std::uint32_t>(field));
    else
        field = static_cast<std::int32_t>(GetInt(name, static_cast<std::uint32_t>(field)));
}

void CSettingsProfile::ExchangeByte(bool save, const QString& name, std::uint8_t& field)
{
    if (save)
        WriteInt(name, field);
    else
        field = static_cast<std::uint8_t>(GetInt(name, field));
}

void CSettingsProfile::ExchangeFlag(bool save, const QString& name, std::uint8_t& field)
{
    if (save)
        WriteInt(name, field != 0 ? 1u : 0u);
    else
        field = GetInt(name, field) != 0 ? 1 : 0;
}
